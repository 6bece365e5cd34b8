// Fixture of the shell tests: the shared fixture plus the shell's own state (menu memory,
// recent files, user programs, geometry, services) back at its start values.
#pragma once

#include "model/session/shell.h"
#include "support/fixture.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex::test {

class ShellTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetShellState();
    ShowFurtherSelectors();
    Shell() = ShellInterface{};
    InstallShellHooks();
  }
  void TearDown() override {
    Shell() = ShellInterface{};
    Shell().updateRecentFiles = nullptr;
    ResetShellState();
    OmrexTest::TearDown();
  }
};

}  // namespace omrex::test
