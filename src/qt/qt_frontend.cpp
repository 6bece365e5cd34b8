/*
 * Puts the session's questions, notices, file choices and report output on the screen with Qt
 * widgets. The question methods run a modal dialog, return after it closes and turn the button,
 * row or text into a plain value, a cancelled dialog counting as the negative answer. Report calls
 * go on to the one ReportWindow made in the constructor, and the look set here serves that window
 * and later input dialogs. Windows and selector bindings are held as QPointer lists without owning
 * them, so entries can turn null at any time and are swept out or tested before use.
 */
#include "qt/qt_frontend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "model/session/options.h"
#include "qt/input_query_dialog.h"
#include "qt/local_files.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/selector_binding.h"
#include "qt/window_place.h"

namespace omrex {

namespace {

// Each character of separators splits by itself, and empty pieces are dropped: ";*.a;;*.b" split
// on ";" gives "*.a" and "*.b".
std::vector<std::string> SplitOn(const std::string& s, const std::string& separators) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (separators.find(c) != std::string::npos) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The pattern set a filter entry names, for comparing "(*.a, *.b)" with "*.a;*.b".
std::set<std::string> PatternSet(const std::string& s) {
  // The set ignores order and duplicates, so "*.b, *.a" equals "*.a;*.b". Case still counts: "*.A"
  // and "*.a" differ.
  const std::vector<std::string> parts = SplitOn(s, " ,;");
  return {parts.begin(), parts.end()};
}

// Builds one entry of Qt's filter list, with spaces between the patterns: "Logs" with
// "*.txt;*.log" gives "Logs (*.txt *.log)". Without patterns the description stands alone.
std::string NameFilter(std::string description, const std::string& patterns) {
  const std::vector<std::string> list = SplitOn(patterns, ";");
  std::string joined;
  for (const std::string& p : list) joined += (joined.empty() ? "" : " ") + p;
  if (joined.empty()) return description;
  // The last "(" is taken, so earlier parentheses in the description do not matter. In "Text
  // (*.txt)", 12 characters long, open is 5 and the substring starts at 6 with length 12 - 5 - 2 =
  // 5, which is "*.txt".
  const size_t open = description.rfind('(');
  if (!description.empty() && description.back() == ')' && open != std::string::npos &&
      PatternSet(description.substr(open + 1, description.size() - open - 2)) ==
          PatternSet(patterns)) {
    return description;
  }
  while (!description.empty() && description.back() == ' ') description.pop_back();
  return description + " (" + joined + ")";
}

// Runs one modal box and returns the button that closed it. Escape or the title bar's close button
// counts as No in a Yes/No box and as Cancel in an Ok/Cancel box, so callers need to compare with
// the positive button alone.
QMessageBox::StandardButton RunBox(QMessageBox::Icon icon, const QString& title,
                                   const std::string& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, Qs(text), buttons);
  box.setDefaultButton(defaultButton);
  // For standard buttons exec() returns the StandardButton value itself, which makes the cast
  // valid.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Read anew for each file dialog, so a change of UseOldStyleDialogs takes effect with the next
// one.
QFileDialog::Options DialogOptions() {
  QFileDialog::Options o;
  if (Options().UseOldStyleDialogs) o |= QFileDialog::DontUseNativeDialog;
  return o;
}

// An empty string stands for a cancelled dialog as well as for an empty selection, so the caller
// has a single case to test.
std::string FirstSelected(QFileDialog& dlg) {
  if (dlg.exec() != QDialog::Accepted) return {};
  // As URLs: a platform's dialog that hands its choice as a URL keeps the bytes of a name
  // that are not UTF-8 (LocalFileName), which the names as text have lost.
  const QList<QUrl> files = dlg.selectedUrls();
  return files.isEmpty() ? std::string() : LocalFileName(files.front());
}

}  // namespace

std::string QtNameFilters(const std::string& filter) {
  if (filter.find('|') == std::string::npos) return filter;
  std::string out;
  // Entries are joined by ";;", Qt's separator between file types: "A|*.a|B|*.b;*.c" becomes "A
  // (*.a);;B (*.b *.c)".
  for (const FileFilterEntry& e : FileFilterEntries(filter))
    out += (out.empty() ? "" : ";;") + NameFilter(e.text, e.patterns);
  return out;
}

QtFrontend::QtFrontend(QObject* parent) : QObject(parent), report_(new ReportWindow) {
  report_->SetLook(look_);
  // The report may hold lines from before this window existed. They are loaded here in one go,
  // since later changes arrive one by one.
  report_->ShowModelText();
}

// Defined here, where ReportWindow is a complete type. The header only declares that class, and
// unique_ptr needs the full type to delete it.
QtFrontend::~QtFrontend() = default;

// Null and repeated windows are ignored. The order of registration matters, because AskingWindow
// falls back to the first visible entry.
void QtFrontend::RegisterWindow(QWidget* window) {
  if (window == nullptr) return;
  for (const auto& w : windows_) {
    if (w == window) return;
  }
  windows_.emplace_back(window);
}

// Entries of windows already deleted go in the same pass, and a window that was never registered
// changes nothing.
void QtFrontend::UnregisterWindow(QWidget* window) {
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; }),
                 windows_.end());
}

QWidget* QtFrontend::AskingWindow() const {
  // The window the user works in, also while a dialog just closed has left none active yet.
  QWidget* working = WorkingWindow();
  if (working != nullptr && working->isVisible()) return working;
  for (const auto& w : windows_)
    if (!w.isNull() && w->isVisible()) return w;
  return nullptr;
}

// The binding stays its owner's; once deleted, its entry turns null and RefreshSelector removes
// it.
void QtFrontend::AddSelectorBinding(SelectorBinding* binding) {
  if (binding != nullptr) bindings_.emplace_back(binding);
}

void QtFrontend::SetLook(const MainWindowLook& look) {
  // The copy is kept for input dialogs made later, while the Report window takes the new look at
  // once.
  look_ = look;
  report_->SetLook(look_);
}

// ---------------------------------------------------------------- boxes

void QtFrontend::ShowWarning(const std::string& text) {
  RunBox(QMessageBox::Warning, "Warning", text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtFrontend::ShowMessage(const std::string& text) {
  RunBox(QMessageBox::Information, "Information", text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtFrontend::AskYesNo(const std::string& text) {
  return RunBox(QMessageBox::Information, "Information", text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

// shown only picks the default button: with false, Enter answers No. The result is still whether
// Yes was chosen, not whether the answer differs from shown.
bool QtFrontend::AskYesNoShown(const std::string& text, bool shown) {
  return RunBox(QMessageBox::Information, "Information", text,
                QMessageBox::Yes | QMessageBox::No,
                shown ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

bool QtFrontend::AskYesNoWarning(const std::string& text) {
  return RunBox(QMessageBox::Warning, "Warning", text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtFrontend::AskOkCancel(const std::string& text) {
  return RunBox(QMessageBox::Question, "Confirmation", text, QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtFrontend::InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                            std::vector<std::string>& values) {
  if (prompts.empty()) return false;
  // values goes in as the initial texts and comes back as the answers. Three prompts with one
  // value get two empty strings added, and this growth stays even when the dialog is cancelled.
  if (values.size() < prompts.size()) values.resize(prompts.size());
  InputQueryDialog dlg(caption, prompts, values, look_);
  CentreOn(dlg, AskingWindow());
  if (dlg.exec() != QDialog::Accepted) return false;
  const std::vector<std::string> answers = dlg.Values();
  // Writes over the front of values without growing it, so there must not be more answers than
  // values has room for after the resize above.
  std::copy(answers.begin(), answers.end(), values.begin());
  return true;
}

CandidateAnswer QtFrontend::AskCandidate(const std::string& text) {
  QMessageBox box(QMessageBox::Question, "Confirmation", Qs(text),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Retry |
                      QMessageBox::YesToAll);
  // YesToAll is borrowed for its standard button value, which the switch below can test, and is
  // shown under another label.
  box.button(QMessageBox::YesToAll)->setText("All");
  box.setDefaultButton(QMessageBox::Ok);
  // Escape and closing the box count as Cancel, which the default case below turns into
  // CandidateAnswer::Cancel.
  box.setEscapeButton(QMessageBox::Cancel);
  // At the top left corner of the screen's free area, by its frame, so that a title bar
  // added around it stays on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    box.adjustSize();
    PlaceStored(box, area.left(), area.top());
  }
  switch (box.exec()) {
    case QMessageBox::Ok:
      return CandidateAnswer::Ok;
    case QMessageBox::Retry:
      return CandidateAnswer::Retry;
    case QMessageBox::YesToAll:
      return CandidateAnswer::All;
    default:
      return CandidateAnswer::Cancel;
  }
}

// Returns the chosen row counted from 0, or -1 on cancel. OK on an empty list gives -1 too, since
// there is no current row.
int QtFrontend::ChooseItem(const std::string& caption, const std::vector<std::string>& items,
                           int preselected) {
  QDialog dlg;
  dlg.setObjectName("ChooseItemDialog");
  dlg.setWindowTitle(Qs(caption));
  auto* list = new QListWidget(&dlg);
  list->setObjectName("ItemList");
  list->addItems(QsList(items));
  // An index out of range, such as 3 for three items, is ignored.
  if (preselected >= 0 && preselected < list->count()) list->setCurrentRow(preselected);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  auto* layout = new QVBoxLayout(&dlg);
  layout->addWidget(list);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // A double click confirms like OK, the row clicked being the current one by then.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
  CentreOn(dlg, AskingWindow());
  if (dlg.exec() != QDialog::Accepted) return -1;
  return list->currentRow();
}

// The file dialog: the request's file types (the type at filterIndex shown first) in the
// start directory; after OK the type chosen goes back into the request. A save dialog with
// a default extension adds the chosen type's extension to a name typed without one.
std::string QtFrontend::ShowFileDialog(FileDialogRequest& request) {
  const QStringList types = Qs(QtNameFilters(request.filter)).split(";;", Qt::SkipEmptyParts);
  // The request as the dialog shows it: the type shown, which follows the user's choice.
  FileDialogRequest shown = request;
  // filterIndex counts from 1: with three types, 0 or 4 becomes 1. Without types it becomes 1 as
  // well, which is why the list is tested before it is indexed below.
  if (shown.filterIndex < 1 || shown.filterIndex > types.size()) shown.filterIndex = 1;
  QFileDialog dlg(nullptr, Qs(request.caption), Qs(request.directory));
  // Qt wants the options set before the dialog's other properties, above all the one that turns
  // the native dialog off.
  dlg.setOptions(DialogOptions());
  dlg.setNameFilters(types);
  dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!types.isEmpty()) dlg.selectNameFilter(types[shown.filterIndex - 1]);
  // Turns a type's text into its 1-based index and derives the default suffix from it. A text not
  // in the list leaves the index as it was.
  const auto useType = [&](const QString& type) {
    const qsizetype k = types.indexOf(type);
    if (k >= 0) shown.filterIndex = static_cast<int>(k) + 1;
    dlg.setDefaultSuffix(Qs(DialogDefaultSuffix(shown)));
  };
  // Called once by hand, as filterSelected comes only with a change; otherwise a user who keeps
  // the first type would get no suffix.
  useType(dlg.selectedNameFilter());
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, useType);
  const std::string chosen = FirstSelected(dlg);
  // On cancel the request stays untouched, because the choices so far were noted in shown alone.
  if (chosen.empty()) return chosen;
  // Read once more after closing, so that the index written back rests on the final selection and
  // not on the signal alone.
  useType(dlg.selectedNameFilter());
  request.filterIndex = shown.filterIndex;
  return chosen;
}

// ---------------------------------------------------------------- report window

void QtFrontend::ShowReportWindow() {
  // A report comes in front of every window but the one the user works in, which stays the
  // top one and keeps the keyboard (the Report shows without taking it); with none shown it
  // is the window the user works in from now on.
  QWidget* working = WorkingWindow();
  if (working == nullptr) {
    ShowInFront(*report_);
    return;
  }
  if (!report_->isVisible()) report_->show();
  RaiseWindow(*report_);
  // Raised second, the working window ends up above the report. When it is the report itself, one
  // raise is enough.
  if (working != report_.get()) RaiseWindow(*working);
}

void QtFrontend::ReportAppended(const std::string& line) { report_->AppendLine(line); }

void QtFrontend::ReportLastLineReplaced(const std::string& line) { report_->ReplaceLastLine(line); }

void QtFrontend::ReportCleared() { report_->ClearText(); }

void QtFrontend::SetReportCaption(const std::string& caption) { report_->setWindowTitle(Qs(caption)); }

void QtFrontend::SetCommandRunning(bool running) {
  // Deleted windows must go first, as the loop below uses each pointer without a test.
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [](const QPointer<QWidget>& w) { return w.isNull(); }),
                 windows_.end());
  for (const auto& w : windows_) w->setEnabled(!running);
  // The Report window is told of the state rather than disabled, which keeps its stop command
  // within reach.
  report_->SetCommandRunning(running);
}

// User input is handled too, so slots may run while the caller is still in the middle of its work.
// Disabling the registered windows through SetCommandRunning keeps clicks and keys from them
// meanwhile.
void QtFrontend::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtFrontend::Beep() { QApplication::beep(); }

// ---------------------------------------------------------------- selectors, drawing

void QtFrontend::RefreshSelector(ObjectKind kind) {
  bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                 [](const QPointer<SelectorBinding>& b) { return b.isNull(); }),
                  bindings_.end());
  // Refresh must not add or remove bindings, since changing the vector would invalidate this loop.
  for (const auto& b : bindings_) {
    if (b->Kind() == kind) b->Refresh();
  }
  // Sent after the loop, so receivers find the bindings refreshed, and sent even when no binding
  // has this kind.
  emit selectorRefreshed(kind);
}

void QtFrontend::RequestRedraw() { emit redrawRequested(); }

}  // namespace omrex
