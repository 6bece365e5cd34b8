// Wires the program's layers together at start-up, the same way for the windowed and the
// batch program: macro replay and its services (InstallMacroWiring) and the handlers of the
// Options menu. The EXIT keyword is installed by the caller (InstallMacroExit).
#pragma once

namespace omrex {

// Installs the services; safe to call again.
void InstallProgramServices();

}  // namespace omrex
