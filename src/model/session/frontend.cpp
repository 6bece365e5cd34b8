#include "model/session/frontend.h"

#include <cstdio>
#include <cstdlib>

#include "model/text/text_routines.h"

namespace omrex {

namespace {
HeadlessFrontend& BuiltIn() {
  static HeadlessFrontend f;
  return f;
}
Frontend* installed = nullptr;
}  // namespace

Frontend& UI() { return installed ? *installed : BuiltIn(); }
void InstallFrontend(Frontend* f) { installed = f; }

bool HeadlessFrontend::Next(const std::string& question, std::string& answer) {
  questions.push_back(question);
  if (script.empty()) {
    ++unexpected;
    if (failOnUnexpected) {
      std::fprintf(stderr, "HeadlessFrontend: unexpected question: %s\n", question.c_str());
    } else if (echoToStderr) {
      std::fprintf(stderr, "Question (answered Cancel): %s\n", question.c_str());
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
  if (!Next(text, a)) return false;
  return a == "yes" || a == "y" || a == "Yes";
}

bool HeadlessFrontend::AskYesNoShown(const std::string& text, bool shown) {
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
    for (size_t k = 0; k < prompts.size(); ++k)
      shown += '\n' + (k < values.size() ? values[k] : std::string());
    if (shown == lastShownAnswer_) {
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
  if (end == a.c_str() || v < 0 || v >= static_cast<long>(items.size())) return -1;
  return static_cast<int>(v);
}

std::string HeadlessFrontend::ChooseOpenFile(const std::string& caption, const std::string& filter,
                                             const std::string& directory) {
  std::string a;
  if (!Next(caption, a)) return {};
  return a;
}

std::string HeadlessFrontend::ChooseSaveFile(const std::string& caption, const std::string& filter,
                                             const std::string& directory,
                                             const std::string& defaultExt) {
  std::string a;
  if (!Next(caption, a)) return {};
  return a;
}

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
