#include "ui/program_services.h"

#include "macro/macro_run.h"
#include "model/session/session.h"
#include "ui/macro_wiring.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex {

void InstallProgramServices() {
  AddSessionReset(ClearMacroExitRequest);
  AddSessionReset(ResetShellState);
  InstallMacroWiring();
  // The menu is built, bound and checked at start-up.
  MainMenu();
}

}  // namespace omrex
