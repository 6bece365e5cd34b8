/*
 * Holds the runner through which programs are started and documents opened, and shapes the start
 * requests for terminals and SPSS. Programs gives the runner installed last or a built-in one that
 * refuses everything, so callers need no null test. InTerminal and SpssStart only build a
 * ProgramStart; nothing runs until it is passed to Start.
 */
#include "ui/tools_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace omrex {
namespace {

// Not owned: nothing here deletes it, so a runner must outlive its installation.
ProgramRunner* gRunner = nullptr;

// Starts nothing and opens nothing.
class NoProgramRunner : public ProgramRunner {
 public:
  bool Start(const ProgramStart&) override { return false; }
  bool OpenDocument(const std::string&) override { return false; }
};

ProgramRunner& BuiltInRunner() {
  static NoProgramRunner runner;
  return runner;
}

}  // namespace

ProgramRunner& Programs() { return gRunner ? *gRunner : BuiltInRunner(); }

void InstallProgramRunner(ProgramRunner* runner) { gRunner = runner; }

bool IsConsoleProgram(std::string_view path) {
  std::string name = std::filesystem::path(path).filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A file named just ".exe" keeps its name; "Rterm.exe" becomes "rterm".
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  return name == "r" || name == "rterm" || name == "pspp";
}

ProgramStart InTerminal(const ProgramStart& start, const std::string& terminal) {
  ProgramStart wrapped{terminal, {"-e"}, start.workingDirectory, {}};
  if (!start.environment.empty()) {
    wrapped.arguments.push_back("env");
    for (const auto& [name, value] : start.environment)
      wrapped.arguments.push_back(name + "=" + value);
  }
  wrapped.arguments.push_back(start.program);
  wrapped.arguments.insert(wrapped.arguments.end(), start.arguments.begin(),
                           start.arguments.end());
  return wrapped;
}

ProgramStart SpssStart(const std::string& path, const std::string& syntaxFile) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  if (p.filename() != "pspp") return {path, {syntaxFile}, "", {}};
  const fs::path gui = p.parent_path() / "psppire";
  std::error_code ec;
  // The file must also be executable for this process, otherwise pspp itself is used.
  if (fs::is_regular_file(gui, ec) && ::access(gui.c_str(), X_OK) == 0)
    return {gui.string(), {syntaxFile}, "", {}};
  return {path, {syntaxFile, "-"}, "", {}};
}

}  // namespace omrex
