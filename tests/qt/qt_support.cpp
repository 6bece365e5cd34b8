/*
 * Lets tests work Qt windows with no user present, by supplying the application object, answers to
 * modal dialogs, key presses and file drops. A test queues actions on a DialogDriver and then
 * makes the call that blocks in a dialog; a repeating timer, run by that dialog's own event loop,
 * hands the active modal widget to the next action. Each dialog is recorded before it is answered,
 * so its texts can be checked after it has closed. The menu functions walk a window's actions to
 * compare captions and accelerator keys. The fixture creates and installs a new frontend around
 * each test.
 */
#include "qt_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <cstdlib>

#include "qt/canvas_bands.h"
#include "qt/input_query_dialog.h"
#include "qt/qt_text.h"

namespace omrex::test {

namespace {

// Filled from the return value of qInstallMessageHandler, so it is still null for a message that
// arrives during the installation; QuietHandler then prints to stderr itself.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform reports every window operation it cannot do; those notes are
// dropped, everything else goes on.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("This plugin does not support")) return;
  if (previousHandler != nullptr) {
    previousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

// The application object, made before the first test and deleted after the last.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication picks its platform while it is constructed, so the variable has to be set
    // before that. A platform chosen by the caller is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so they are
    // static and not locals of SetUp.
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    EndHelpersWithApplication();
    previousHandler = qInstallMessageHandler(QuietHandler);
  }
  void TearDown() override {
    // The former handler comes back first, so messages sent while the application is being
    // destroyed are no longer filtered.
    qInstallMessageHandler(previousHandler);
    app_.reset();
  }

 private:
  std::unique_ptr<QApplication> app_;
};

// The initializer registers the environment before main starts the tests. Googletest owns the
// object from then on, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// Name of the dynamic property that marks a dialog as handled. The mark goes away with the widget,
// so a new dialog at the same address is not taken for an answered one, but one object shown twice
// is answered only once.
constexpr const char* kAnswered = "omrexAnswered";

}  // namespace

DialogDriver::DialogDriver() : alive_(std::make_shared<bool>(true)) { Arm(); }

DialogDriver::~DialogDriver() { *alive_ = false; }

// The timer has no context object, so a pending shot outlives the driver; the weak pointer is
// tested before "this" is touched. The next shot is armed only after Tick returns, so an action
// that itself blocks in a second dialog gets no answer from this driver.
void DialogDriver::Arm() {
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(5, [this, alive] {
    const auto a = alive.lock();
    if (!a || !*a) return;
    Tick();
    Arm();
  });
}

void DialogDriver::Record(QWidget* dialog) {
  if (auto* query = qobject_cast<InputQueryDialog*>(dialog)) {
    std::string q = Ss(query->windowTitle());
    // Joins the caption and the labels: "Pick" with the prompts "From" and "To" is recorded as
    // "Pick | From | To".
    for (const QLabel* label : query->findChildren<QLabel*>()) q += " | " + Ss(label->text());
    questions.push_back(q);
  } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    // A box whose sole button is OK asks nothing, so its icon decides between warning and message.
    // With other buttons it counts as a question, even under a warning icon. Other kinds of dialog
    // leave no record.
    const bool onlyOk = box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr;
    if (onlyOk && box->icon() == QMessageBox::Warning) {
      warnings.push_back(Ss(box->text()));
    } else if (onlyOk) {
      messages.push_back(Ss(box->text()));
    } else {
      questions.push_back(Ss(box->text()));
    }
  }
}

void DialogDriver::Tick() {
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog == nullptr || dialog->property(kAnswered).toBool() || !dialog->isVisible()) return;
  // Marked before the action runs, so a dialog that stays open is not given the next dialog's
  // action on a later tick.
  dialog->setProperty(kAnswered, true);
  Record(dialog);
  if (actions_.empty()) {
    ++unexpected;
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
    return;
  }
  // Taken out of the queue before it runs, so an action may queue further ones, and Done() is
  // already true while the last one runs.
  Action action = std::move(actions_.front());
  actions_.pop_front();
  // A dialog run by exec() is still a valid object afterwards, even if the action closed it:
  // exec() lies further down the stack and cannot return before this callback does.
  action(dialog);
  // An action that failed leaves its dialog open: close it so the test goes on.
  if (dialog->isVisible()) {
    ++unexpected;
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
  }
}

void DialogDriver::Fill(std::vector<std::string> texts) {
  Then([texts = std::move(texts)](QWidget* dialog) {
    auto* query = qobject_cast<InputQueryDialog*>(dialog);
    ASSERT_NE(query, nullptr) << "expected the input dialog, got " << Ss(dialog->windowTitle());
    ASSERT_EQ(query->Edits().size(), texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
      QLineEdit* edit = query->Edits()[k];
      edit->setFocus();
      edit->selectAll();
      // The old text is deleted with a key of its own, because typing an empty string sends no
      // keys and would leave the preset in the field.
      QTest::keyClick(edit, Qt::Key_Delete);
      QTest::keyClicks(edit, Qs(texts[k]));
    }
    auto* ok = query->findChild<QPushButton*>("OKButton");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
}

void DialogDriver::Press(QMessageBox::StandardButton button) {
  Then([button](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "expected a message box, got " << Ss(dialog->windowTitle());
    QAbstractButton* b = box->button(button);
    ASSERT_NE(b, nullptr) << "the box has no such button: " << Ss(box->text());
    QTest::mouseClick(b, Qt::LeftButton);
  });
}

std::string UnmarkedText(const QAction* action) {
  const QString text = action->text();
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the mark and takes the next character as it is: "Save && E&xit" gives "Save & Exit".
    // An ampersand at the very end marks nothing and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return Ss(shown);
}

QKeySequence AcceleratorOf(const QAction* action) { return QKeySequence::mnemonic(action->text()); }

std::vector<QMenu*> MenusUnder(const QList<QAction*>& bar) {
  std::vector<QMenu*> menus;
  // Used as a stack, filled in reverse so that the first item is popped first. With File holding
  // Recent, and Edit beside it, the result is File, Recent, Edit.
  std::vector<QAction*> todo(bar.rbegin(), bar.rend());
  while (!todo.empty()) {
    QAction* a = todo.back();
    todo.pop_back();
    if (QMenu* menu = a->menu()) {
      menus.push_back(menu);
      const QList<QAction*> items = menu->actions();
      todo.insert(todo.end(), items.rbegin(), items.rend());
    }
  }
  return menus;
}

std::vector<std::string> CheckAccelerators(
    const QList<QAction*>& bar, const std::function<std::string(const std::string&)>& caption) {
  std::vector<std::string> unmarked;
  std::vector<std::pair<std::string, QList<QAction*>>> menus = {{"the bar", bar}};
  for (QMenu* menu : MenusUnder(bar)) menus.emplace_back(Ss(menu->objectName()), menu->actions());
  for (const auto& [where, items] : menus) {
    // A new set for each menu: a key may come back in another menu, but not within one.
    std::set<int> keys;
    for (const QAction* a : items) {
      if (!a->isVisible() || a->isSeparator()) continue;
      const std::string name = Ss(a->objectName());
      EXPECT_EQ(UnmarkedText(a), caption(name)) << name << " in " << where;
      const QKeySequence key = AcceleratorOf(a);
      if (key.isEmpty()) {
        const std::string shown = UnmarkedText(a);
        // The test c > 0 keeps negative char values away from isalnum, where they are undefined. A
        // caption with only non-ASCII letters is therefore not listed.
        if (std::any_of(shown.begin(), shown.end(), [](char c) { return c > 0 && std::isalnum(c); }))
          unmarked.push_back(where + " > " + name);
        continue;
      }
      // key() drops the Alt modifier and compares the bare key, so "&Save" and "&Sort" in one menu
      // clash on S.
      EXPECT_TRUE(keys.insert(key[0].key()).second)
          << where << ": " << Ss(key.toString()) << " twice, at " << name;
    }
  }
  return unmarked;
}

void Drop(QWidget& target, const std::vector<std::string>& files) {
  QMimeData data;
  QList<QUrl> urls;
  // As a desktop lists them (text/uri-list): each byte of the name beyond ASCII
  // percent-encoded, so a name that is not UTF-8 comes as it is.
  for (const std::string& f : files)
    urls.append(QUrl::fromEncoded("file://" + QByteArray::fromStdString(f).toPercentEncoding("/")));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  // Sent whether or not the widget accepted the drag, so a test that cares about acceptance has to
  // check it separately.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
}

void PressKey(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::activePopupWidget();
  if (target == nullptr) target = QApplication::focusWidget();
  if (target == nullptr) target = QApplication::activeWindow();
  // A failure leaves only this function; the calling test runs on.
  ASSERT_NE(target, nullptr) << "no window takes the keyboard";
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void QtFrontendTest::SetUp() {
  OmrexTest::SetUp();
  qt = std::make_unique<QtFrontend>();
  InstallFrontend(qt.get());
}

void QtFrontendTest::TearDown() {
  // The frontend was installed as a raw pointer, so it is taken out before the object is deleted,
  // and the base fixture is torn down last.
  InstallFrontend(nullptr);
  qt.reset();
  OmrexTest::TearDown();
}

}  // namespace omrex::test
