// The colour panels of the Options window (its group box GroupBox3): one of the three
// colour orders of partitions and relations (Options().PartitionColors, PartitionColors2,
// RelationColors) shown as 40 panels, panel k in the colour that class (or relation) k
// gets. Clicking a panel exchanges two classes' colours; the buttons restore the table's
// default order, set one of the two grey-scale orders or copy another table. The Draw
// window opens the panels for the table it names (ShowColourForm).
#pragma once

#include <string>

#include "draw/colours.h"
#include "model/session/options.h"

namespace omrex {

// The form shown: which table is edited (PartitionColors1 Tag: 1 vertex colours,
// 2 symbol and font colours, any other relation colours) and the texts that go with it.
struct ColourPanelForm {
  int table = 1;
  std::string caption = "Vertices Partition Colors";
  std::string button1 = "Default Vertex Colors";
  std::string button5 = "Vertex Colors <- Relation Colors";
  int flashed = -1;  // the panel whose colour came last from an exchange (-1: none)
};
ColourPanelForm& ColourPanels();
void ResetColourPanels();

// The edited table.
ColourOrder& EditedColourTable();

// What panel k shows (SetColorPanel): its colour, its hint (the colour's name) and whether
// its number is written in white (the dark colours) or black.
struct ColourPanelLook {
  TColor colour = 0;
  std::string hint;
  bool whiteText = false;
};
ColourPanelLook ColourPanelAt(int k);

// The grey-scale orders of the buttons Default GreyScale 1 and 2.
ColourOrder GreyScaleColourOrder1();
ColourOrder GreyScaleColourOrder2();

// Panel k clicked (HandleColorPanelClick, SwapClusterColor): asks the class j (0..39) that
// is to take k's colour, asked again outside that range, and exchanges entries k and j.
// False on Cancel.
bool ColourPanelClick(int k);
// Button1 (the table's default), Button2 and Button3 (grey scales), Button5 (copy).
void ColourTableButton(int button);

// Shows the panels for a table (the Draw window's Vertices2 1, Font2 2, RelationColors1 0)
// in the Options window, with its caption and button texts; installs the panels' handlers.
void ShowColourForm(int table);
// The handlers of Panel0..Panel39 and Button1, 2, 3, 5 of the Options window.
void InstallColourPanelHandlers();

}  // namespace omrex
