/*
 * Keeps the paths of the located outside programs and lets the user add, start, edit and remove
 * programs of their own. A located path lives in the command memory as the hint of its menu item,
 * while user programs live in a fixed array of slots numbered from 1, where the visible flag
 * decides whether a slot is in use. Editing and removing share one list model: it is filled from
 * the used slots and tagged with a purpose, and a later double click reads that tag, changes the
 * slot and hides the list. The window follows the model through its changed callback.
 */
#include "ui/tools_programs.h"

#include <cstdlib>
#include <filesystem>

#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/text/text_routines.h"
#include "ui/shell_state.h"
#include "ui/tools_runner.h"

namespace omrex {
namespace {

constexpr const char* kAllFiles = "All files (*)|*";

const char* LocateCaption(std::string_view item) {
  if (item == "LocateRGui1") return "Locate R";
  if (item == "LocateSPSS1") return "Locate SPSS";
  if (item == "LocateExcel1") return "Locate Excel";
  return "Web Browser";
}

// Where the open dialog of a Locate item starts: the located file itself (the dialog then
// selects it), else its folder when that exists, else the home folder.
std::string StartOf(const std::string& path) {
  namespace fs = std::filesystem;
  // The error_code overloads answer false for a missing path instead of throwing, so a stale path
  // falls through to the next choice.
  std::error_code ec;
  if (!path.empty() && fs::path(path).is_absolute()) {
    if (fs::is_regular_file(path, ec)) return path;
    const fs::path folder = fs::path(path).parent_path();
    if (fs::is_directory(folder, ec)) return folder.string();
  }
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

// Slots count from 1 and the array from 0: slot 3 reads element 2, so a program named Plot gives
// "3. Plot".
std::string SlotCaption(int slot) {
  return IntStr(slot) + ". " + UserPrograms()[static_cast<size_t>(slot - 1)].name;
}

void Changed() {
  if (ProgramList().changed) ProgramList().changed();
}

void ShowFor(int tag, const std::string& hint) {
  ProgramListModel& list = ProgramList();
  list.tag = tag;
  list.hint = hint;
  if (ShowProgramList()) list.visible = true;
  Changed();
}

}  // namespace

bool LocateProgram(std::string_view item) {
  const std::string chosen =
      UI().ChooseOpenFile(LocateCaption(item), kAllFiles, StartOf(CommandMemory().Hint(item)));
  if (chosen.empty()) return false;
  CommandMemory().SetHint(item, chosen);
  return true;
}

bool AddProgram() {
  UserProgramSlots& slots = UserPrograms();
  int s = 0;
  // The search stops at the lowest hidden slot: with 1 and 2 used, s becomes 3. A 0 after the loop
  // means that no slot is free.
  for (int i = 1; i <= UserProgramSlotCount && s == 0; ++i)
    if (!slots[static_cast<size_t>(i - 1)].visible) s = i;
  if (s == 0) {
    return WarnAndFail("Maximum " + CommandMemory().Hint("Tools1") + " programs can be added");
  }
  const std::string chosen = UI().ChooseOpenFile("Add Program", kAllFiles, StartOf(""));
  if (chosen.empty()) return false;
  // A record of the settings file holds the path on one line.
  if (chosen.find_first_of("\r\n") != std::string::npos) return false;
  UserProgram& slot = slots[static_cast<size_t>(s - 1)];
  // Path and cleared parameters are stored before the two questions, so a Cancel leaves them in a
  // slot that is still hidden. Setting visible last is what puts the slot in use.
  slot.path = chosen;
  slot.parameters.clear();
  std::string parameters;
  if (!InputQuery1Single(chosen, "Type input parameters for the program", parameters))
    return false;
  std::string name = chosen;
  if (!InputQuery1Single(chosen, "Name of the option", name)) return false;
  slot.parameters = parameters;
  slot.name = name;
  slot.visible = true;
  return true;
}

bool RunUserProgram(int slot) {
  if (slot < 1 || slot > UserProgramSlotCount) return false;
  const UserProgram& p = UserPrograms()[static_cast<size_t>(slot - 1)];
  if (!p.visible) return false;
  ProgramStart start{p.path, {}, NetDir, {}};
  if (!p.parameters.empty() && p.parameters != " ") start.arguments.push_back(p.parameters);
  if (Programs().Start(start)) return true;
  return WarnAndFail("Cannot run the program.");
}

ProgramListModel& ProgramList() {
  static ProgramListModel list;
  return list;
}

bool ShowProgramList() {
  ProgramListModel& list = ProgramList();
  list.lines.clear();
  list.slotOf.clear();
  for (int s = 1; s <= UserProgramSlotCount; ++s) {
    const UserProgram& p = UserPrograms()[static_cast<size_t>(s - 1)];
    if (!p.visible) continue;
    // Cutting to 29 before padding to 30 leaves at least one blank between the columns; the path
    // column does the same with 59 and 60.
    list.lines.push_back(PadRight(CodePointPrefix(SlotCaption(s), 29), 30) +
                         PadRight(CodePointPrefix(p.path, 59), 60) + p.parameters);
    list.slotOf.push_back(s);
  }
  return !list.lines.empty();
}

void EditProgramParameters() {
  ShowFor(ProgramListModel::Edit,
          "Double click to edit.\nClick + Escape to return to Main Omrex window.");
}

void RemoveProgram() {
  ShowFor(ProgramListModel::Remove,
          "Double click to remove\nClick + Escape to return to Main Omrex window");
}

void ProgramListDoubleClick(int index) {
  ProgramListModel& list = ProgramList();
  if (index < 0 || static_cast<size_t>(index) >= list.slotOf.size()) return;
  const int s = list.slotOf[static_cast<size_t>(index)];
  UserProgram& p = UserPrograms()[static_cast<size_t>(s - 1)];
  if (list.tag == ProgramListModel::Edit) {
    std::string name = p.name;
    // The two questions are independent: a Cancel here keeps the old name and still asks for the
    // parameters.
    if (InputQuery1Single("Rename option", p.name + " to", name)) p.name = name;
    std::string parameters = p.parameters;
    if (InputQuery1Single("Type parameters for", p.name, parameters)) p.parameters = parameters;
  } else if (list.tag == ProgramListModel::Remove) {
    // Only the flag is cleared; the path, name and parameters stay in the slot until AddProgram
    // takes it again.
    if (AskYesNo("Do you want to remove program " + p.name + "?")) p.visible = false;
  }
  HideProgramList();
}

void HideProgramList() {
  ProgramListModel& list = ProgramList();
  list.visible = false;
  list.lines.clear();
  list.slotOf.clear();
  Changed();
}

}  // namespace omrex
