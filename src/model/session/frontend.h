// The Frontend: every dialog, message, report-window and selector action of the program
// goes through this interface. QtFrontend (src/qt) shows real windows; HeadlessFrontend
// answers from a script and records everything, for tests and batch runs.
//
// The dialog logic itself (re-asking on bad numbers, ranges, vertex lookup by label) is
// toolkit-free and lives in dialogs.h; a Frontend only supplies the primitive boxes.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// Object kinds, for selector refresh notifications.
enum class ObjectKind { Network, Partition, Permutation, Vector, Cluster, Hierarchy };

// Answer of the candidate box shown while searching a vertex by label.
enum class CandidateAnswer { Ok, Cancel, Retry, All };

// An open or save file dialog. filter lists its file types as "Text|patterns|Text|
// patterns..." (patterns separated by ";"); filterIndex (from 1) is the type shown first
// and, after OK, the type chosen. With a default extension (without its "."), a name typed
// without an extension gets the extension of the chosen type, or the default one when that
// type names none (as "*.*" does).
struct FileDialogRequest {
  bool save = false;
  std::string caption;
  std::string filter;
  std::string directory;
  int filterIndex = 1;
  std::string defaultExt;
};

// One file type of a dialog's filter: its text and its patterns ("*.net", "*.log;*.mcr").
struct FileFilterEntry {
  std::string text;
  std::string patterns;
};
// The file types of a filter "Text|patterns|...", in order; a trailing text without
// patterns is a type of its own.
std::vector<FileFilterEntry> FileFilterEntries(const std::string& filter);
// The extension (without ".") that the dialog adds to a name typed without one: empty
// without a default extension; else the chosen type's, when its patterns are one "*.ext"
// without wildcards in ext, or the default extension.
std::string DialogDefaultSuffix(const FileDialogRequest& request);
// name with "." + suffix appended when suffix is not empty and the name's last path
// component has no "." (so "out" becomes "out.kin", while "out.x" and "out." stay).
std::string WithDialogSuffix(const std::string& name, const std::string& suffix);

// The warning that refuses a file name which the session log could not quote, the log
// writing a name in double quotes on one line: the name (ShownFileName) + " not accepted." +
// line break + "A file name may not hold a line break." for a name with an LF or a CR,
// which would split its line, "A file name may not hold a double quote." for one with a
// double quote, which would end the name early, or "A file name must be valid UTF-8." for
// one whose bytes are not UTF-8 text: the log is UTF-8 text, and a log that holds bytes
// that are not is read back as Windows-1252 (textfile.h), so that such a name would
// replay as another file's. Empty for any other name. Every way a name comes in refuses
// such a name with it, before anything is read or written: the file dialogs
// (Frontend::ChooseFile), the command line, a drop and a recent file (FileNameAccepted,
// dialogs.h), a replayed line (MacroLine::FileName, and the macro loop's own lines).
std::string FileNameRefusal(std::string_view fileName);
// A file name as a message shows it: the name itself when it is UTF-8 text; otherwise
// each byte that no UTF-8 character holds is written "\x" + its two hexadecimal digits
// (as a shell's $'...' writes it), the rest as it stands.
std::string ShownFileName(std::string_view fileName);

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Modal boxes.
  virtual void ShowWarning(const std::string& text) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& text) = 0;
  // A Yes/No question whose answer was recorded (a macro's command asking again): the box
  // offers that answer as its default button.
  virtual bool AskYesNoShown(const std::string& text, bool shown) { return AskYesNo(text); }
  // A Yes/No question with the warning icon (disposal confirmations).
  virtual bool AskYesNoWarning(const std::string& text) { return AskYesNo(text); }
  // A confirmation with the question icon and the buttons OK and Cancel; true on OK.
  virtual bool AskOkCancel(const std::string& text) { return AskYesNo(text); }

  // The multi-field input dialog: on OK copies the edited texts into values and returns
  // true; on Cancel leaves values unchanged and returns false.
  virtual bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                          std::vector<std::string>& values) = 0;

  // The candidate box of the vertex search (OK, Cancel, Retry, All).
  virtual CandidateAnswer AskCandidate(const std::string& text) = 0;

  // Chooses one of several texts (list dialogs); -1 on Cancel.
  virtual int ChooseItem(const std::string& caption, const std::vector<std::string>& items,
                         int preselected) = 0;

  // The open or save file dialog of the request: the name chosen, with the extension the
  // request adds (DialogDefaultSuffix); empty on Cancel. On OK request.filterIndex holds the
  // file type chosen; on Cancel it is left as it was. A name that the session log could not
  // quote is refused with its warning (FileNameRefusal) and the dialog asks again, so no
  // dialog of the program hands one on.
  std::string ChooseFile(FileDialogRequest& request);
  // The same dialog where the chosen file type does not matter.
  std::string ChooseOpenFile(const std::string& caption, const std::string& filter,
                             const std::string& directory);
  std::string ChooseSaveFile(const std::string& caption, const std::string& filter,
                             const std::string& directory, const std::string& defaultExt);

  // Report window. The text itself lives in the ReportModel (report.h); these calls tell
  // the window what changed.
  virtual void ShowReportWindow() {}
  virtual void ReportAppended(const std::string& line) {}   // a line was appended
  virtual void ReportLastLineReplaced(const std::string& line) {}  // the last line changed
  virtual void ReportCleared() {}
  virtual void SetReportCaption(const std::string& caption) {}
  virtual void SetCommandRunning(bool running) {}            // disables the other windows
  // Lets pending window events run; the report protocol calls it at most every 50 ms.
  virtual void ProcessEvents() {}
  // The system's beep (a command that has nothing to do).
  virtual void Beep() {}

  // Long runs (repetitions, series of pictures): whether one asks, once it has run a
  // minute, whether to go on. The windows ask; a batch run has no one to answer and does
  // all the work it was asked for, so that its result never depends on the machine's speed.
  virtual bool AsksToGoOn() const { return true; }
  // A progress line of a long run, also written to the report: a batch run, whose report
  // no window shows, prints it on standard error.
  virtual void ShowProgress(const std::string& line) {}

  // Selector refresh (the SelectorModels of that kind changed, selectors.h) and redraw
  // requests.
  virtual void RefreshSelector(ObjectKind kind) {}
  virtual void RequestRedraw() {}
  // The command that asked the last questions is done: its line went to the session log,
  // or its frame ended (whatever its result).
  virtual void CommandDone() {}

 protected:
  // The dialog itself, shown once, as ChooseFile describes it: the name as chosen.
  virtual std::string ShowFileDialog(FileDialogRequest& request) = 0;
};

// The installed frontend (a HeadlessFrontend until another is installed).
Frontend& UI();
void InstallFrontend(Frontend* f);  // nullptr restores the built-in headless one

// Answers questions from a script; an exhausted script answers Cancel (or No).
// Every warning, message, question and report line is recorded. In batch mode (the
// program run without a display) warnings and messages also go to standard error, and
// with echoReport the report lines go to standard output; an input dialog left without a
// scripted answer is then answered with the values it shows, as a user pressing Enter
// would (so a macro whose commands ask their parameters again replays with the recorded
// values); a yes/no question takes the recorded answer it offers, and any other is
// answered No; file choosers are cancelled; a long run does all its work without asking
// to go on and prints its progress lines on standard error.
class HeadlessFrontend : public Frontend {
 public:
  // Script: one entry per question, consumed in order. For InputQuery an entry holds the
  // field texts separated by '\n' (or the word "<cancel>"); for yes/no questions "yes" or
  // "no"; for the candidate box "ok", "cancel", "retry" or "all"; for ChooseItem the index;
  // for file dialogs the file name (empty = Cancel), which takes the file type shown, or
  // an entry of AnswerFile, which chooses a type.
  std::deque<std::string> script;
  bool failOnUnexpected = false;   // a question with an empty script fails the test
  bool echoToStderr = false;       // batch runs print warnings, messages and questions
  bool echoReport = false;         // print every report line to standard output
  // An input dialog without a scripted answer takes the values it shows (OK) instead of
  // Cancel, and a yes/no question that offers a recorded answer takes it. The same dialog
  // asked again with the same values within one command, before its line was logged (its
  // answer was refused), is cancelled, so that no dialog asks forever.
  bool acceptShownValues = false;
  // No one is there: a long run never asks whether to go on, and its progress lines go to
  // standard error.
  bool unattended = false;

  std::vector<std::string> warnings;
  std::vector<std::string> messages;
  std::vector<std::string> questions;   // every question asked, with its caption/prompt
  std::vector<std::string> reportLines; // every report line appended
  std::vector<ObjectKind> refreshed;
  std::vector<FileDialogRequest> fileDialogs;  // every file dialog as it was shown
  int unexpected = 0;
  int reportShown = 0;             // ShowReportWindow calls
  int beeps = 0;                   // Beep calls
  std::string reportCaption;
  bool commandRunning = false;     // the other windows are disabled

  void Answer(const std::string& a) { script.push_back(a); }
  // The answer of a file dialog: file type filterIndex (from 1) chosen and the name typed.
  // A type the dialog does not list leaves the type shown.
  void AnswerFile(const std::string& name, int filterIndex);
  // Batch mode: warnings, messages, unanswered questions and the progress of long runs are
  // printed to standard error, input dialogs without a scripted answer take the values they
  // show, and long runs do all their work.
  void SetBatchMode(bool on) { echoToStderr = acceptShownValues = unattended = on; }

  void ShowWarning(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskYesNoShown(const std::string& text, bool shown) override;
  bool AskOkCancel(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                  std::vector<std::string>& values) override;
  CandidateAnswer AskCandidate(const std::string& text) override;
  int ChooseItem(const std::string& caption, const std::vector<std::string>& items,
                 int preselected) override;
  void ShowReportWindow() override { ++reportShown; }
  void ReportAppended(const std::string& line) override;
  void ReportLastLineReplaced(const std::string& line) override;
  void ReportCleared() override { reportLines.clear(); }
  void SetReportCaption(const std::string& caption) override { reportCaption = caption; }
  void SetCommandRunning(bool running) override { commandRunning = running; }
  void RefreshSelector(ObjectKind kind) override { refreshed.push_back(kind); }
  void CommandDone() override { lastShownAnswer_.clear(); }
  void Beep() override { ++beeps; }
  bool AsksToGoOn() const override { return !unattended; }
  void ShowProgress(const std::string& line) override;

  void Clear();

 protected:
  std::string ShowFileDialog(FileDialogRequest& request) override;

 private:
  // The next scripted answer; false when there is none, the question then being refused
  // with the button named by refusal ("Cancel", or "No" for a yes/no question).
  bool Next(const std::string& question, std::string& answer, const char* refusal = "Cancel");
  // The last input dialog answered with the values it showed (caption, prompts and
  // values); cleared when the command that asked it is done.
  std::string lastShownAnswer_;
};

}  // namespace omrex
