// The program shell put back to its start, and the hooks by which the layers below reach it.
#pragma once

namespace omrex {

// Puts the menu memory, the geometry, the recent files, the user programs and the caption
// back to their start values (start-up and tests).
void ResetShellState();

// Lets the object readers put their files on the recent-files list (UpdateRecentFiles) and
// the vector window relabel vectors (SetVectorLabel).
void InstallShellHooks();

}  // namespace omrex
