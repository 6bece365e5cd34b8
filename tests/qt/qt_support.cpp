#include "qt_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "qt/input_query_dialog.h"
#include "qt/qt_text.h"

namespace omrex::test {

namespace {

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
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    previousHandler = qInstallMessageHandler(QuietHandler);
  }
  void TearDown() override {
    qInstallMessageHandler(previousHandler);
    app_.reset();
  }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

constexpr const char* kAnswered = "omrexAnswered";

}  // namespace

DialogDriver::DialogDriver() : alive_(std::make_shared<bool>(true)) { Arm(); }

DialogDriver::~DialogDriver() { *alive_ = false; }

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
    for (const QLabel* label : query->findChildren<QLabel*>()) q += " | " + Ss(label->text());
    questions.push_back(q);
  } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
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
  dialog->setProperty(kAnswered, true);
  Record(dialog);
  if (actions_.empty()) {
    ++unexpected;
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
    return;
  }
  Action action = std::move(actions_.front());
  actions_.pop_front();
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

void QtFrontendTest::SetUp() {
  OmrexTest::SetUp();
  qt = std::make_unique<QtFrontend>();
  InstallFrontend(qt.get());
}

void QtFrontendTest::TearDown() {
  InstallFrontend(nullptr);
  qt.reset();
  OmrexTest::TearDown();
}

}  // namespace omrex::test
