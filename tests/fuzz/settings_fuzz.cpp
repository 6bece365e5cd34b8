// libFuzzer target: every input is loaded as a settings file, headlessly, by every window's
// reader (File > Ini File > Load without its report). Loading must never crash, hang or
// leak, and must leave a state that the file keeps: the file written from it, loaded again
// and written again, is the same file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "model/core/program_state.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "ui/settings.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace {

using namespace omrex;

// A new run of the program, before its settings file is read.
void StartAgain() {
  ResetGlobals();
  ResetReport();
  ResetShellState();
  WorkDir = NetDir = ExportDir = MacroDir = ModelDir = omrex_fuzz::ScratchFolder();
  ShowFurtherSelectors();
}

// Loads a settings file and writes the state it left; the text written, without the
// selectors' font colour: the list font's colour, read after it, is given to the selectors
// too, so the file keeps that colour only while the two are equal.
std::string LoadAndWrite(const std::string& from, const std::string& to) {
  StartAgain();
  if (!LoadIniFile(from, false)) __builtin_trap();
  if (!WriteSettingsFile(to, false)) __builtin_trap();
  std::string text = "\n" + omrex_fuzz::FileText(to);
  const size_t at = text.find("\nForm1.FontColors ");
  if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
  return text.substr(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = omrex_fuzz::ScratchPath("input.ini");
  static const std::string first = omrex_fuzz::ScratchPath("first.ini");
  static const std::string second = omrex_fuzz::ScratchPath("second.ini");
  if (!omrex_fuzz::WriteInput(input, data, size)) return 0;

  HeadlessFrontend ui;
  InstallFrontend(&ui);
  const std::string written = LoadAndWrite(input, first);
  const std::string again = LoadAndWrite(first, second);
  if (again != written) {
    // The first line that differs, as written the first and the second time.
    size_t at = 0;
    while (at < written.size() && at < again.size() && written[at] == again[at]) ++at;
    const size_t line = written.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = line == std::string::npos ? 0 : line + 1;
    auto lineAt = [from](const std::string& text) {
      return text.substr(from, text.find('\n', from) - from);
    };
    std::fprintf(stderr, "settings_fuzz: the file written changed when it was loaded again:\n"
                 "  first:  %s\n  second: %s\n", lineAt(written).c_str(), lineAt(again).c_str());
    __builtin_trap();
  }
  InstallFrontend(nullptr);
  StartAgain();
  return 0;
}
