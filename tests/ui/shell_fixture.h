// Fixture of the shell tests: the shared fixture plus the shell's own state (menu memory,
// recent files, user programs, geometry, services) back at its start values.
#pragma once

#include "model/core/hooks.h"
#include "support/fixture.h"
#include "ui/shell_services.h"
#include "ui/shell_state.h"

namespace omrex::test {

class ShellTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetShellState();
    ShowFurtherSelectors();
    ShellServices() = ShellServiceSet{};
    InstallShellHooks();
  }
  void TearDown() override {
    ShellServices() = ShellServiceSet{};
    Hooks().updateRecentFiles = nullptr;
    ResetShellState();
    OmrexTest::TearDown();
  }
};

}  // namespace omrex::test
