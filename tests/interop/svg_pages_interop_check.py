#!/usr/bin/python3
"""Opens the HTML pages of the SVG export in headless Chromium, from disk, and works their
check boxes as a reader does.

usage: svg_pages_interop_check.py DRIVER

DRIVER is svg_pages_interop_driver; it writes the picture and page of every SVG kind with
check boxes, in both legend forms, and one picture asked for under the name of its page,
and lists them in pages.json. Each picture is an SVG document of its own, apart from its
HTML page, which holds the picture or embeds its file by name. One Chromium, driven over
its debugging pipe, opens each page on a file:// URL with the browser's default rules for
local files, and clicks with the mouse:
  box         the second check box of the page: its group of the picture is no longer
              displayed; clicked again, it is displayed again. For the nested kinds the
              groups before it are hidden with their boxes cleared and the groups after it
              shown with their boxes checked
  legend      in the pages with the picture's own controls, the filled legend mark of the
              second group hides the group and the hollow one shows it again
  texts       the picture in the page shows the label of vertex 4, whose characters lie
              outside ASCII, as it stands
  errors      no script error on the page
Box K switches the group "K" ("HTML with SVG") or "cK" ("SVG with Controls"), wherever the
page holds the picture: in its own document or in the document of an embedded file.
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without Chromium.
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
if not CHROMIUM:
    sys.exit(77)

failures = []
# The label of vertex 4, with characters of two bytes, three bytes (in the code page and
# beyond it) in UTF-8.
LABEL = "f\u00fc\u20ac\u4e2d"


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


class Browser:
    """Headless Chromium over --remote-debugging-pipe: commands go to its descriptor 3, and
    answers and events come from its descriptor 4, each a JSON text ended by a NUL."""

    def __init__(self, profile):
        to_child, self.out = os.pipe()
        self.inp, from_child = os.pipe()

        def descriptors():
            a, b = os.dup(to_child), os.dup(from_child)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.process = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--hide-scrollbars", "--window-size=1400,1000", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "about:blank"],
            close_fds=False, preexec_fn=descriptors,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child)
        os.close(from_child)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def receive(self):
        while b"\0" not in self.buffer:
            if not select.select([self.inp], [], [], 60)[0]:
                raise RuntimeError("Chromium gave no answer for a minute")
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.receive()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def open_tab(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def navigate(self, url):
        self.events.clear()
        self.call("Page.navigate", {"url": url})
        deadline = time.monotonic() + 20
        while not any(e.get("method") == "Page.loadEventFired" for e in self.events):
            if time.monotonic() > deadline:
                raise RuntimeError("no load event for " + url)
            self.events.append(self.receive())

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"].get("exception", {}).get("description"))
        return result["result"].get("value")

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 1 if kind == "mousePressed" else 0,
                                                   "clickCount": 1})

    def errors(self):
        return [e["params"]["exceptionDetails"].get("exception", {}).get("description",
                                                                         e["params"]["exceptionDetails"]["text"])
                for e in self.events if e.get("method") == "Runtime.exceptionThrown"]

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except RuntimeError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# Helpers in the page: the documents that may hold the picture (the page's and that of an
# embedded file); the picture's group of an id, and its texts; an element's centre on the screen after scrolling it into view; the state
# of every box and group; two animation frames (the picture's own controls take effect on
# the next frame).
HELPERS = r"""
window.__docs = function () {
  const docs = [document];
  for (const e of document.querySelectorAll('embed, object, iframe')) {
    try { const d = e.getSVGDocument ? e.getSVGDocument() : e.contentDocument; if (d) docs.push(d); }
    catch (x) {}
  }
  return docs;
};
window.__group = function (id) {
  for (const d of __docs()) { const g = d.getElementById(String(id)); if (g) return g; }
  return null;
};
window.__texts = function () {
  const out = [];
  for (const d of __docs()) for (const t of d.querySelectorAll('text')) out.push(t.textContent.trim());
  return out;
};
window.__centre = function (e) {
  e.scrollIntoView({block: 'center', inline: 'center'});
  const r = e.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
};
window.__state = function (prefix) {
  const boxes = Array.from(document.querySelectorAll('input[type=checkbox]'));
  return boxes.map(function (b, k) {
    const g = __group(prefix + k);
    return {checked: b.checked,
            group: g ? {attribute: g.getAttribute('display'),
                        display: getComputedStyle(g).display,
                        visibility: getComputedStyle(g).visibility} : null};
  });
};
window.__frames = function () {
  return new Promise(function (done) { requestAnimationFrame(function () { requestAnimationFrame(done); }); });
};
true;
"""


def state(browser, prefix):
    return browser.evaluate(f"__state({json.dumps(prefix)})")


def click_element(browser, expression):
    centre = browser.evaluate(f"(function () {{ const e = {expression}; return e ? __centre(e) : null; }})()")
    if centre is None:
        return False
    browser.click(centre[0], centre[1])
    browser.evaluate("__frames()")
    return True


def shown(entry):
    return entry["group"] is not None and entry["group"]["display"] != "none"


def check_files(page):
    """The picture and its page are two files: the SVG document, and the HTML page that
    holds the picture in its own document or embeds the picture's file by its name, never
    itself."""
    name = os.path.basename(page["page"])
    check(page["svg"] != page["page"], f"{name}: the picture {page['asked']} is written under its page's name")
    if not check(os.path.exists(page["svg"]), f"{name}: no picture {page['svg']}"):
        return
    with open(page["svg"], encoding="utf-8") as f:
        picture = f.read()
    check(picture.startswith("<?xml") and "<svg " in picture, f"{name}: {page['svg']} is no SVG document")
    with open(page["page"], encoding="utf-8") as f:
        html = f.read()
    check(html.startswith("<HTML>"), f"{name}: the page is no HTML page")
    embedded = f'SRC="{os.path.basename(page["svg"])}"'
    check("<svg " in html or embedded in html, f"{name}: the page neither holds the picture nor embeds {embedded}")
    check(f'SRC="{name}"' not in html, f"{name}: the page embeds itself")


def check_page(browser, page):
    name = os.path.basename(page["page"])
    prefix = "c" if page["controls"] else ""
    browser.navigate("file://" + page["page"])
    browser.evaluate(HELPERS)
    texts = browser.evaluate("__texts()")
    check(LABEL in texts, f"{name}: the label {LABEL!r} is not among the picture's texts {texts}")
    before = state(browser, prefix)
    if not check(len(before) >= 2, f"{name}: {len(before)} check boxes"):
        return
    for k, entry in enumerate(before):
        check(entry["checked"] and shown(entry), f"{name}: box {k} before a click: {entry}")
    # The second box, clicked with the mouse: its group goes.
    click_element(browser, "document.querySelectorAll('input[type=checkbox]')[1]")
    after = state(browser, prefix)
    check(not after[1]["checked"], f"{name}: box 1 still checked")
    check(after[1]["group"] is not None and after[1]["group"]["display"] == "none",
          f"{name}: group {prefix}1 after its box was cleared: {after[1]['group']}")
    for k, entry in enumerate(after):
        if k == 1:
            continue
        if page["nested"] and k < 1:
            check(not entry["checked"] and entry["group"] is not None and entry["group"]["display"] == "none",
                  f"{name}: group {k} before the cleared box: {entry}")
        else:
            check(entry["checked"] and shown(entry), f"{name}: group {prefix}{k} beside the cleared box: {entry}")
    # Clicked again: the group is back.
    click_element(browser, "document.querySelectorAll('input[type=checkbox]')[1]")
    again = state(browser, prefix)
    check(again[1]["checked"] and shown(again[1]), f"{name}: group {prefix}1 after its box was checked: {again[1]}")
    if page["controls"]:
        # The picture's own legend: the filled mark hides the group, the hollow one shows it.
        check(click_element(browser, "__group('c1on')"), f"{name}: no legend mark c1on")
        hidden = state(browser, prefix)[1]["group"]
        check(hidden is not None and hidden["visibility"] == "hidden",
              f"{name}: group c1 after its legend mark was clicked: {hidden}")
        check(click_element(browser, "__group('c1off')"), f"{name}: no legend mark c1off")
        visible = state(browser, prefix)[1]["group"]
        check(visible is not None and visible["visibility"] == "visible",
              f"{name}: group c1 after its hollow legend mark was clicked: {visible}")
    for error in browser.errors():
        check(False, f"{name}: script error: {error}")


def main():
    # A browser process that lingers a moment in its profile must not fail the check.
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as work:
        run = subprocess.run([sys.argv[1], work], capture_output=True, text=True)
        if not check(run.returncode == 0, f"driver failed ({run.returncode}): {run.stderr[-2000:]}"):
            return
        with open(os.path.join(work, "pages.json")) as f:
            pages = json.load(f)
        check(len(pages) == 13, f"{len(pages)} pages")
        check(any(p["asked"] == p["page"] for p in pages), "no picture asked for under its page's name")
        for page in pages:
            check_files(page)
        browser = Browser(os.path.join(work, "profile"))
        try:
            browser.open_tab()
            for page in pages:
                check_page(browser, page)
        finally:
            browser.close()


try:
    main()
except RuntimeError as e:
    failures.append(str(e))
for failure in failures:
    print("FAIL:", failure)
print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
