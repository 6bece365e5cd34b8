/*
 * Resets the shell by calling each owner's reset in turn, and fills two Shell() hooks with lambdas
 * that forward to RecentFiles() and RelabelCurrentVector.
 */
#include "ui/shell_reset.h"

#include "blockmodel/blockmodel_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/line_editor.h"
#include "draw/mouse_handler.h"
#include "model/session/command_memory.h"
#include "model/session/shell.h"
#include "model/windows/vector_window.h"
#include "ui/colour_panels.h"
#include "ui/file_menu.h"
#include "ui/shell_state.h"

namespace omrex {

void ResetShellState() {
  CommandMemory().Reset();
  // This erases the map entries, so a reference obtained from Geometry() earlier must not be used
  // afterwards.
  ClearGeometries();
  RecentFiles().Clear();
  UserPrograms() = UserProgramSlots{};
  MainCaption() = "Omrex";
  SettingsFileUnread() = false;
  ResetDrawState();
  ResetDrawOptions();
  ResetMoveOptions();
  ResetLineEditor();
  ResetColourPanels();
  ResetBlockmodelWindows();
}

void InstallShellHooks() {
  Shell().updateRecentFiles = [](const std::string& path) { RecentFiles().Update(path); };
  Shell().setVectorLabel = [](const std::string& text) { RelabelCurrentVector(text); };
}

}  // namespace omrex
