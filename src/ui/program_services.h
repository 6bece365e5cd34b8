// Wires the program's layers together at start-up, the same way for the windowed and the
// batch program: macro replay and its services (InstallMacroWiring), the handlers of the
// Options menu and the resets of the shell's and the macro run's state in ResetSession. The
// EXIT keyword is installed by the caller (InstallMacroExit).
#pragma once

namespace omrex {

// Installs the services; safe to call again.
void InstallProgramServices();

}  // namespace omrex
