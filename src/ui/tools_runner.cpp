#include "ui/tools_runner.h"

namespace omrex {
namespace {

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

}  // namespace omrex
