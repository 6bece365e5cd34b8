// Wires macro replay into the program shell: the services replay calls back (project
// files, settings files, the network open dialog, the selector refresh, the memory report,
// storing reported constants) and the shell's replay of opened logs and macro files
// (OpenFileByExtension, drops, recent files, the start-up log omrex.log).
#pragma once

#include <functional>

namespace omrex {

// Installs Shell() from this layer; installs
// Shell().refreshObjectSelectors only when no window has installed its own. The
// EXIT hook is left as it is (see InstallMacroExit). Safe to call again.
void InstallMacroWiring();

// Installs what the macro keyword EXIT does: end the program at once, without the exit
// question and without writing the settings. The windowed program passes its quit, the
// batch program one that ends with the code of the run's outcome (RunOutcome, run_outcome.h).
void InstallMacroExit(std::function<void()> quit);

}  // namespace omrex
