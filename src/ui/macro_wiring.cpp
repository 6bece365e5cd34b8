#include "ui/macro_wiring.h"

#include <string>

#include "blockmodel/signed_commands.h"
#include "blockmodel/signed_panel.h"
#include "clustering/hierarchical_commands.h"
#include "clustering/relational_constraint_commands.h"
#include "clustering/fragments_commands.h"
#include "draw/draw_options.h"
#include "model/replay/command_record.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "macro/macro_run.h"
#include "model/core/program_state.h"
#include "ui/file_menu.h"
#include "ui/memory_report.h"
#include "ui/menu_table.h"
#include "ui/options_window_handlers.h"
#include "ui/project_file.h"
#include "ui/repeat_command.h"
#include "ui/settings.h"
#include "ui/tools_commands.h"

namespace omrex {

void InstallMacroWiring() {
  ShellInterface& hooks = Shell();
  hooks.openNetworkDialog = [] { return OpenNetworkFileDialog(); };
  hooks.readProjectFile = [](const std::string& fileName) { return ReadProjectFile(fileName); };
  hooks.chooseAndReadProjectFile = [] { return ChooseAndReadProjectFile(); };
  hooks.writeProjectFile = [](const std::string& fileName) { return WriteProjectFile(fileName); };
  // LOADINI and SAVEINI log their own line; these write none.
  hooks.loadSettingsFile = [](const std::string& fileName) { return LoadIniFile(fileName, false); };
  hooks.saveSettingsFile = [](const std::string& fileName) {
    return WriteSettingsFile(fileName, true);
  };
  hooks.storeReportedScalars = [] { RepeatLastCommand(RepeatMode::StoreScalars); };
  hooks.setGivenZ = [](bool on) { DrawWindowOptions().Givenz1 = on; };
  InstallMemoryReport();
  InstallRepeatCommandButtons();
  InstallToolsServices();
  // The signed panel: its run, its grid's buttons and the .sml files dropped on the window.
  OptionsButtonHandler("Button6") = RunSignedPartitioning;
  OptionsButtonHandler("SpeedButton1") = FillSignedGrid;
  OptionsButtonHandler("SpeedButton2") = LoadSignedModelDialog;
  OptionsButtonHandler("SpeedButton3") = SaveSignedModelDialog;
  hooks.loadSignedModel = [](const std::string& fileName) { return LoadSignedModel(fileName); };
  // The Find button of the "Type of Fragment" group runs the fragment search inside the
  // command frame; the search puts its results in the selectors.
  OptionsButtonHandler("Button7") = [] {
    const bool ok = InCommandFrame([] { return SearchFragments(); },
                                   "Not enough memory to search for fragments.");
    RefreshObjectSelectorsNow();
    return ok;
  };
  // The RUN button of the hierarchical clustering panel, inside the command frame.
  OptionsButtonHandler("Button8") = [] {
    const bool ok = InCommandFrame(RunHierarchicalClustering, "Not enough memory!");
    RefreshObjectSelectorsNow();
    return ok;
  };
  // The RUN button of the constrained clustering panel.
  OptionsButtonHandler("Button9") = [] {
    const bool ok = InCommandFrame(RunRelationalConstraintPanel, "Not enough memory!");
    RefreshObjectSelectorsNow();
    return ok;
  };
}

void InstallMacroExit(std::function<void()> quit) { Shell().exitProgram = std::move(quit); }

}  // namespace omrex
