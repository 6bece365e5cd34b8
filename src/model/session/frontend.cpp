/*
 * Carries out file dialog requests and answers the program's questions from a script when no
 * window does. UI() hands out the installed frontend or a built-in headless one, and ChooseFile
 * repeats a frontend's ShowFileDialog until FileNameRefusal has no objection to the name. In
 * HeadlessFrontend scripted answers come through Next, which records the question and takes the
 * front entry of script, so entries must be queued in the order the questions will come. With
 * acceptShownValues, an input dialog or a recorded yes/no question that finds the script empty
 * bypasses Next and takes what it shows.
 */
#include "model/session/frontend.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/text/text_routines.h"

namespace omrex {

namespace {
// Built on the first call, so UI() also works while static objects of other files are still being
// constructed.
HeadlessFrontend& BuiltIn() {
  static HeadlessFrontend f;
  return f;
}
// Not owned: whoever installs a frontend keeps it alive until another one, or null, is installed.
Frontend* installed = nullptr;
}  // namespace

Frontend& UI() { return installed ? *installed : BuiltIn(); }
void InstallFrontend(Frontend* f) { installed = f; }

// ---------------------------------------------------------------- file dialogs

std::vector<FileFilterEntry> FileFilterEntries(const std::string& filter) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Empty fields are kept, since the pairing below goes by position: "Net|*.net|Other" gives three
  // fields, and the third becomes a type with empty patterns.
  while (true) {
    const size_t bar = filter.find('|', start);
    fields.push_back(
        filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<FileFilterEntry> entries;
  for (size_t k = 0; k < fields.size(); k += 2) {
    FileFilterEntry e{fields[k], k + 1 < fields.size() ? fields[k + 1] : std::string()};
    // An empty filter splits into one empty field and a closing "|" leaves one at the end; neither
    // counts as a type.
    if (e.text.empty() && e.patterns.empty()) continue;
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string DialogDefaultSuffix(const FileDialogRequest& request) {
  if (request.defaultExt.empty()) return {};
  const std::vector<FileFilterEntry> entries = FileFilterEntries(request.filter);
  if (request.filterIndex >= 1 && request.filterIndex <= static_cast<int>(entries.size())) {
    const std::string& p = entries[request.filterIndex - 1].patterns;
    // "*.net" gives "net". "*.*" fails on its second star, "*.log;*.mcr" on the semicolon and
    // "*.tar.gz" on its second dot, so these fall through to defaultExt.
    if (p.size() > 2 && p.starts_with("*.") && p.find_first_of("*?;. []", 2) == std::string::npos)
      return p.substr(2);
  }
  return request.defaultExt;
}

std::string WithDialogSuffix(const std::string& name, const std::string& suffix) {
  if (suffix.empty() || name.empty()) return name;
  const size_t slash = name.find_last_of('/');
  // The search starts after the last slash, so a dot in a directory does not count: "runs.d/out"
  // with the suffix "kin" becomes "runs.d/out.kin".
  const size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot != std::string::npos || name.back() == '/') return name;
  return name + "." + suffix;
}

std::string ShownFileName(std::string_view fileName) {
  std::string shown;
  shown.reserve(fileName.size());
  for (size_t i = 0; i < fileName.size();) {
    size_t length = 1;
    if (static_cast<unsigned char>(fileName[i]) >= 0x80) {
      length = 0;
      // The shortest valid run is one character, because a cut-off UTF-8 sequence is not valid. A
      // length still 0 afterwards means that no character starts at this byte.
      for (size_t n = 2; n <= 4 && i + n <= fileName.size() && length == 0; ++n)
        if (IsValidUtf8(fileName.substr(i, n))) length = n;
    }
    if (length > 0) {
      shown.append(fileName.substr(i, length));
      i += length;
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Only this one byte is escaped and the scan resumes at the next, so valid characters after it
    // survive. A lone byte 0xE9 becomes "\xE9": the high half 14 picks "E", the low half 9 picks
    // "9".
    const auto byte = static_cast<unsigned char>(fileName[i++]);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
  }
  return shown;
}

std::string FileNameRefusal(std::string_view fileName) {
  const std::string head = ShownFileName(fileName) + " not accepted.\n";
  // The first fault found decides the message, so a name with both a line break and a double quote
  // is refused for the line break.
  if (fileName.find_first_of("\r\n") != std::string_view::npos)
    return head + "A file name may not hold a line break.";
  if (fileName.find('"') != std::string_view::npos)
    return head + "A file name may not hold a double quote.";
  if (!IsValidUtf8(fileName)) return head + "A file name must be valid UTF-8.";
  return {};
}

std::string Frontend::ChooseFile(FileDialogRequest& request) {
  while (true) {
    // An empty name is Cancel and has to pass the refusal check, or the loop would never end. The
    // request is shared by the rounds, so a file type chosen along with a refused name is the one
    // shown next time.
    std::string name = ShowFileDialog(request);
    const std::string refusal = FileNameRefusal(name);
    if (refusal.empty()) return name;
    ShowWarning(refusal);
  }
}

std::string Frontend::ChooseOpenFile(const std::string& caption, const std::string& filter,
                                     const std::string& directory) {
  // The request is local, so the file type chosen is dropped with it.
  FileDialogRequest request{.caption = caption, .filter = filter, .directory = directory};
  return ChooseFile(request);
}

std::string Frontend::ChooseSaveFile(const std::string& caption, const std::string& filter,
                                     const std::string& directory, const std::string& defaultExt) {
  FileDialogRequest request{.save = true,
                            .caption = caption,
                            .filter = filter,
                            .directory = directory,
                            .defaultExt = defaultExt};
  return ChooseFile(request);
}

bool HeadlessFrontend::Next(const std::string& question, std::string& answer, const char* refusal) {
  // Recorded before the script is looked at, so unanswered questions are listed too. When it
  // returns false, answer is left untouched.
  questions.push_back(question);
  if (script.empty()) {
    ++unexpected;
    if (failOnUnexpected) {
      std::fprintf(stderr, "HeadlessFrontend: unexpected question: %s\n", question.c_str());
    } else if (echoToStderr) {
      std::fprintf(stderr, "Question (answered %s): %s\n", refusal, question.c_str());
    }
    return false;
  }
  answer = script.front();
  script.pop_front();
  return true;
}

void HeadlessFrontend::ShowWarning(const std::string& text) {
  warnings.push_back(text);
  if (echoToStderr) std::fprintf(stderr, "Warning: %s\n", text.c_str());
}

void HeadlessFrontend::ShowMessage(const std::string& text) {
  messages.push_back(text);
  if (echoToStderr) std::fprintf(stderr, "%s\n", text.c_str());
}

bool HeadlessFrontend::AskYesNo(const std::string& text) {
  std::string a;
  if (!Next(text, a, "No")) return false;
  // The comparison is exact: any other text, such as "YES" or an empty entry, counts as No.
  return a == "yes" || a == "y" || a == "Yes";
}

bool HeadlessFrontend::AskOkCancel(const std::string& text) {
  std::string a;
  // Takes the same words as AskYesNo; the difference is that an unanswered question is printed as
  // answered Cancel, not No.
  if (!Next(text, a)) return false;
  return a == "yes" || a == "y" || a == "Yes";
}

void HeadlessFrontend::ShowProgress(const std::string& line) {
  if (unattended) std::fprintf(stderr, "%s\n", line.c_str());
}

bool HeadlessFrontend::AskYesNoShown(const std::string& text, bool shown) {
  // A scripted answer goes before the recorded one. Taking the recorded one does not count as
  // unexpected.
  if (!script.empty() || !acceptShownValues) return AskYesNo(text);
  // Enter on the box as shown.
  questions.push_back(text);
  return shown;
}

bool HeadlessFrontend::InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                                  std::vector<std::string>& values) {
  std::string q = caption;
  for (const auto& p : prompts) q += " | " + p;
  if (script.empty() && acceptShownValues) {
    // Enter on the dialog as shown. The same dialog with the same values again within one
    // command, with no command line logged in between, means that its answer was refused
    // (the dialog asks again, or the candidate box of a vertex search was cancelled), and
    // a second Enter would not change that.
    questions.push_back(q);
    std::string shown = q;
    // The values are part of the key, so the same dialog with a changed value counts as a new
    // question and is accepted.
    for (size_t k = 0; k < prompts.size(); ++k)
      shown += '\n' + (k < values.size() ? values[k] : std::string());
    if (shown == lastShownAnswer_) {
      // Forgotten once cancelled, so if the dialog comes a third time with these values it is
      // accepted again.
      lastShownAnswer_.clear();
      ++unexpected;
      if (echoToStderr) std::fprintf(stderr, "Question (answered Cancel): %s\n", q.c_str());
      return false;
    }
    lastShownAnswer_ = std::move(shown);
    if (values.size() < prompts.size()) values.resize(prompts.size());
    return true;
  }
  std::string a;
  if (!Next(q, a) || a == "<cancel>") return false;
  std::vector<std::string> fields;
  size_t start = 0;
  // An answer "3\n5" to three prompts gives "3", "5" and an empty text: a prompt without a field
  // is emptied and does not keep its shown value. Fields beyond the prompts are dropped.
  while (true) {
    size_t nl = a.find('\n', start);
    fields.push_back(a.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  if (values.size() < prompts.size()) values.resize(prompts.size());
  for (size_t k = 0; k < prompts.size(); ++k) {
    // The dialog's fields hold at most 255 characters.
    values[k] = k < fields.size() ? CodePointPrefix(fields[k], 255) : std::string();
  }
  return true;
}

void HeadlessFrontend::ReportAppended(const std::string& line) {
  reportLines.push_back(line);
  if (echoReport) std::printf("%s\n", line.c_str());
}

void HeadlessFrontend::ReportLastLineReplaced(const std::string& line) {
  if (reportLines.empty()) {
    reportLines.push_back(line);
  } else {
    reportLines.back() = line;
  }
  // Printed output cannot be taken back, so the replacement appears as a further line, while
  // reportLines holds just the new text.
  if (echoReport) std::printf("%s\n", line.c_str());
}

CandidateAnswer HeadlessFrontend::AskCandidate(const std::string& text) {
  std::string a;
  if (!Next(text, a)) return CandidateAnswer::Cancel;
  if (a == "ok") return CandidateAnswer::Ok;
  if (a == "retry") return CandidateAnswer::Retry;
  if (a == "all") return CandidateAnswer::All;
  return CandidateAnswer::Cancel;
}

int HeadlessFrontend::ChooseItem(const std::string& caption, const std::vector<std::string>& items,
                                 int preselected) {
  std::string a;
  if (!Next(caption, a)) return -1;
  char* end = nullptr;
  long v = std::strtol(a.c_str(), &end, 10);
  // With three items "2" gives 2, while "3", "-1" and a text without a leading number give -1. The
  // preselected item plays no part.
  if (end == a.c_str() || v < 0 || v >= static_cast<long>(items.size())) return -1;
  return static_cast<int>(v);
}

namespace {
// The script entry of a file dialog answer that chooses a file type: the marker, the
// type's number, ">" and the name.
constexpr std::string_view kFileTypeMarker = "<filter ";
}  // namespace

void HeadlessFrontend::AnswerFile(const std::string& name, int filterIndex) {
  // AnswerFile("out", 2) queues "<filter 2>out", which ShowFileDialog takes apart again; an empty
  // name still means Cancel.
  script.push_back(std::string(kFileTypeMarker) + std::to_string(filterIndex) + ">" + name);
}

std::string HeadlessFrontend::ShowFileDialog(FileDialogRequest& request) {
  // Copied before the answer is read, so the record holds the file type first shown, not the one
  // chosen.
  fileDialogs.push_back(request);
  std::string a;
  if (!Next(request.caption, a)) return {};
  int chosen = request.filterIndex;
  if (a.starts_with(kFileTypeMarker)) {
    const size_t close = a.find('>');
    // In "<filter 2>out" the marker takes 8 characters and ">" is at 9, which leaves "2". The
    // first ">" ends the number, so the name may hold others. Without one, the name becomes empty
    // and the dialog is cancelled.
    const std::string number = a.substr(kFileTypeMarker.size(), close - kFileTypeMarker.size());
    char* end = nullptr;
    const long k = std::strtol(number.c_str(), &end, 10);
    if (close != std::string::npos && end != number.c_str() && *end == '\0' && k >= 1 &&
        k <= static_cast<long>(FileFilterEntries(request.filter).size()))
      chosen = static_cast<int>(k);
    a = close == std::string::npos ? std::string() : a.substr(close + 1);
  }
  if (a.empty()) return {};
  // Set after the Cancel check, which must leave the request as it was, and before
  // DialogDefaultSuffix, which reads the chosen type from it.
  request.filterIndex = chosen;
  return WithDialogSuffix(a, DialogDefaultSuffix(request));
}

// The mode flags, such as echoToStderr and acceptShownValues, keep their settings. Forgetting
// lastShownAnswer_ lets the next input dialog be accepted even if it repeats the last one.
void HeadlessFrontend::Clear() {
  script.clear();
  warnings.clear();
  messages.clear();
  questions.clear();
  reportLines.clear();
  refreshed.clear();
  unexpected = 0;
  lastShownAnswer_.clear();
  reportShown = 0;
  reportCaption.clear();
  commandRunning = false;
}

}  // namespace omrex
