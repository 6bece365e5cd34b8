// Tools: the located outside programs and the user programs.
//
// A located program's path is the Hint of its Locate item (R, SPSS, Excel, the web
// browser), kept in the settings file. The user programs are the 25 slots EP11 .. EP251
// (UserPrograms()), each a path with a parameter text and a name; a used slot is a visible
// menu item "s. name", and the slots 1 to 9 answer Ctrl+F1 .. Ctrl+F9. The main window's
// list box (ProgramList()) lists them for Edit Parameters and Remove Program.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// The Locate items: their component names and the dialog that sets their Hint.
inline constexpr std::string_view kLocateItems[] = {"LocateRGui1", "LocateSPSS1", "LocateExcel1",
                                                    "WebBrowser1"};
// The open dialog (all files), starting at the item's current path; a chosen file's full
// name becomes the Hint. False on Cancel (the Hint stays).
bool LocateProgram(std::string_view item);

// Add Program: the first hidden slot gets a chosen program, its parameters and its name and
// becomes visible. All slots used: "Maximum 25 programs can be added". A Cancel after the
// program was chosen leaves the slot hidden, to be offered again.
bool AddProgram();

// Starts the program of slot s (1..25) when the slot is used: the parameter text as its one
// argument unless it is empty or a single blank, working folder NetDir. A program that does
// not start: "Cannot run the program.".
bool RunUserProgram(int slot);

// The main window's list box as the list of user programs.
struct ProgramListModel {
  enum Purpose { Edit = 1, Remove = 2 };
  int tag = 0;           // what a double click does
  std::string hint;      // the list box's hint
  bool visible = false;
  std::vector<std::string> lines;
  std::vector<int> slotOf;  // the slot of each line
  // Called after every change, so that the window shows the model again.
  std::function<void()> changed;
};
ProgramListModel& ProgramList();

// Fills the list with one line per used slot, in slot order: the caption cut to 29 and
// padded to 30 characters, the first 59 characters of the path padded to 60, then the
// parameters. True when a line was added.
bool ShowProgramList();
// Edit Parameters and Remove Program: the list is shown for that purpose when a slot is used.
void EditProgramParameters();
void RemoveProgram();
// A double click on line index (from 0): Edit renames the slot and asks its parameters,
// Remove asks "Do you want to remove program " + name + "?" and hides the slot. The list is
// hidden afterwards.
void ProgramListDoubleClick(int index);
// Escape in the list hides it.
void HideProgramList();

}  // namespace omrex
