// Every line a test makes the program write to the session log must be one that replay
// reads: a command line whose letter and keyword have a record, or a line the macro loop
// carries out itself. Linked into the test programs that run commands (the record walk
// among them), it collects the lines of each test and fails the test on any other line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/command_catalog.h"
#include "macro/macro_run.h"
#include "model/replay/replay_frame.h"
#include "model/session/report.h"

namespace omrex::test {
namespace {

std::vector<std::string>& Written() {
  static std::vector<std::string> lines;
  return lines;
}

void Collect(const std::string& line) { Written().push_back(line); }

// Why replay would not read the line; empty when it would.
std::string WithoutRecord(const std::string& line) {
  if (IsMacroCommandLine(line)) {
    const MacroLine parsed(line);
    if (FindReplayRecord(parsed.Letter()[0], parsed.Keyword())) return {};
    return "no record replays " + parsed.Letter() + " " + parsed.Keyword();
  }
  if (IsMacroControlLine(line)) return {};
  return "neither a command line nor a line of the macro loop";
}

class SessionLogCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    Written().clear();
    SetSessionLogObserver(Collect);
  }
  // Runs before the result is printed (end events go to the listeners in reverse order),
  // so a failure added here belongs to the test that wrote the line.
  void OnTestEnd(const ::testing::TestInfo&) override {
    SetSessionLogObserver(nullptr);
    for (const std::string& line : Written()) {
      const std::string why = WithoutRecord(line);
      if (!why.empty()) ADD_FAILURE() << "Session log line that replay does not read (" << why
                                      << "): " << line;
    }
    Written().clear();
  }
};

[[maybe_unused]] const bool kInstalled =
    (::testing::UnitTest::GetInstance()->listeners().Append(new SessionLogCheck), true);

}  // namespace
}  // namespace omrex::test
