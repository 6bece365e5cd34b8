#!/usr/bin/python3
"""Reads networks written by our network writer with networkx and igraph.

usage: check_net_interop.py DRIVER

DRIVER is net_interop_driver; it writes the networks (UTF-8 without byte-order mark) and,
for each, NAME.json with the network as it was in memory. Each file is read with the tools
that understand its form, and vertex labels, coordinates, directedness, the line sets and
values are compared with the JSON.

What the tools read (networkx 2.8/3.x, python-igraph 0.10):
  networkx  *Vertices and one *Arcs or *Edges section (a file mixing them gives a directed
            multigraph, so arc and edge files are checked apart); vertices are keyed by
            label; z arrives as the string attribute "shape"; labels in any quote that
            shlex knows ("..." or '...'). No lists, matrices, 2-mode header or relations.
  igraph    *Vertices n [n1] (2-mode as the vertex attribute "type"), *Arcs, *Edges,
            *Arcslist, *Edgeslist and *Matrix; labels only in double quotes; the graph is
            undirected when any edge section is present; no relation headers, no mark.
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) when neither tool is
installed.
"""
import collections
import json
import math
import os
import subprocess
import sys
import tempfile

try:
    import networkx
except ImportError:
    networkx = None
# networkx's reader of the .net format: the only one of its readers whose name starts
# with "read_p".
NETWORKX_NET_READER = None
if networkx is not None:
    readers = [name for name in dir(networkx) if name.startswith("read_p")]
    NETWORKX_NET_READER = getattr(networkx, readers[0]) if len(readers) == 1 else None
    if NETWORKX_NET_READER is None:
        networkx = None

try:
    import igraph
except ImportError:
    igraph = None

# Files each tool reads (see the docstring for why the others are left out).
NETWORKX_FILES = ["arcs", "edges", "quoted"]
IGRAPH_FILES = ["arcs", "edges", "arcslist", "edgeslist", "minimal", "matrix", "binary",
                "twomode"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def close(a, b, tolerance):
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=tolerance)


def written_value(expect, value):
    """The value of a line as the file holds it."""
    code = expect["code"]
    if code in (1, 3):        # lists: no values
        return 1.0
    if code == 4:             # valued matrix: 3 decimals
        return round(value, 3)
    if code == 5:             # binary matrix
        return 1.0 if value != 0 else 0.0
    return value


def expected_lines(expect):
    """(from, to, value) of the lines in the file, ends 1-based, edges smaller end first."""
    out = []
    for line in expect["lines"]:
        a, b = line["from"], line["to"]
        if line["edge"] and a > b:
            a, b = b, a
        out.append((a, b, written_value(expect, line["value"])))
    return out


def same_lines(name, tool, expected, got, directed, with_values):
    """Compares two lists of (from, to, value) as multisets."""
    def key(item):
        a, b, value = item
        if not directed and a > b:
            a, b = b, a
        return (a, b)
    want = collections.defaultdict(list)
    for item in expected:
        want[key(item)].append(item[2])
    have = collections.defaultdict(list)
    for item in got:
        have[key(item)].append(item[2])
    if not check(sorted(want) == sorted(have),
                 f"{name} ({tool}): lines {sorted(have)} instead of {sorted(want)}"):
        return
    if with_values:
        for pair in want:
            a, b = sorted(want[pair]), sorted(have[pair])
            check(len(a) == len(b) and all(close(x, y, 1e-12) for x, y in zip(a, b)),
                  f"{name} ({tool}): values {b} of {pair} instead of {a}")


def check_networkx(name, expect, path):
    graph = NETWORKX_NET_READER(path)
    edges = any(line["edge"] for line in expect["lines"])
    check(graph.is_directed() == (not edges),
          f"{name} (networkx): directed is {graph.is_directed()}")
    vertices = expect["vertices"]
    check(sorted(graph.nodes) == sorted(v["label"] for v in vertices),
          f"{name} (networkx): vertices {sorted(graph.nodes)}")
    number = {}
    for k, v in enumerate(vertices, start=1):
        number[v["label"]] = k
        if v["label"] not in graph.nodes:
            continue
        data = graph.nodes[v["label"]]
        check(data.get("id") == str(k), f"{name} (networkx): vertex {k} has id {data.get('id')}")
        check(close(data.get("x", math.nan), v["x"], 5e-5)
              and close(data.get("y", math.nan), v["y"], 5e-5)
              and close(float(data.get("shape", "nan")), v["z"], 5e-5),
              f"{name} (networkx): coordinates of {v['label']!r}: {data}")
    got = [(number.get(a, 0), number.get(b, 0), d.get("weight", math.nan))
           for a, b, d in graph.edges(data=True)]
    same_lines(name, "networkx", expected_lines(expect), got, graph.is_directed(), True)


def check_igraph(name, expect, path):
    if not path.endswith(".net"):
        # igraph chooses its reader by the extension: give a ".mat" file the ".net" one.
        renamed = os.path.splitext(path)[0] + "_as.net"
        with open(path, "rb") as source, open(renamed, "wb") as target:
            target.write(source.read())
        path = renamed
    graph = igraph.Graph.Read(path)  # the .net extension selects the format
    edges = any(line["edge"] for line in expect["lines"])
    check(graph.is_directed() == (not edges), f"{name} (igraph): directed is {graph.is_directed()}")
    vertices = expect["vertices"]
    if not check(graph.vcount() == len(vertices), f"{name} (igraph): {graph.vcount()} vertices"):
        return
    attributes = graph.vs.attributes()
    coordinates = expect["code"] != 3
    for k, v in enumerate(vertices):
        data = graph.vs[k].attributes()
        check(data.get("id") == v["label"], f"{name} (igraph): vertex {k + 1} label {data.get('id')!r}")
        if coordinates:
            check(all(c in attributes for c in "xyz")
                  and close(data["x"], v["x"], 5e-5) and close(data["y"], v["y"], 5e-5)
                  and close(data["z"], v["z"], 5e-5),
                  f"{name} (igraph): coordinates of vertex {k + 1}: {data}")
        if expect["first_mode"] > 0:
            check(data.get("type") == (k >= expect["first_mode"]),
                  f"{name} (igraph): mode of vertex {k + 1} is {data.get('type')}")
    with_values = expect["code"] not in (1, 3)
    got = [(e.source + 1, e.target + 1, e.attributes().get("weight", 1.0)) for e in graph.es]
    want = [line for line in expected_lines(expect) if line[2] != 0 or expect["code"] not in (4, 5)]
    same_lines(name, "igraph", want, got, graph.is_directed(), with_values)


def run_check(function, name, expect):
    try:
        function(name, expect, expect["file"])
    except Exception as error:  # a file the tool cannot parse is a failure, not a crash
        failures.append(f"{name} ({function.__name__}): {type(error).__name__}: {error}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if networkx is None and igraph is None:
        print("check_net_interop: neither networkx nor igraph is installed; skipped")
        return 77
    with tempfile.TemporaryDirectory(prefix="omrex_interop_") as directory:
        subprocess.run([sys.argv[1], directory], check=True)
        expectations = {}
        for name in sorted(set(NETWORKX_FILES + IGRAPH_FILES)):
            with open(os.path.join(directory, name + ".json"), encoding="utf-8") as f:
                expectations[name] = json.load(f)
        checked = []
        if networkx is not None:
            for name in NETWORKX_FILES:
                run_check(check_networkx, name, expectations[name])
            checked.append(f"networkx {networkx.__version__}")
        else:
            print("check_net_interop: networkx is not installed; its checks are skipped")
        if igraph is not None:
            for name in IGRAPH_FILES:
                run_check(check_igraph, name, expectations[name])
            checked.append(f"igraph {igraph.__version__}")
        else:
            print("check_net_interop: igraph is not installed; its checks are skipped")
    for message in failures:
        print("FAIL:", message)
    print(f"check_net_interop: {len(failures)} failure(s); checked with {', '.join(checked)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
