#include "ui/program_services.h"

#include "ui/macro_wiring.h"
#include "ui/menu_table.h"
#include "ui/options_handlers.h"

namespace omrex {

void InstallProgramServices() {
  InstallMacroWiring();
  BindOptionsMenuHandlers(MainMenu());
}

}  // namespace omrex
