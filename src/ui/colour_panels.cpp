/*
 * Keeps the colour form's state and edits the three colour orders held in the session options.
 * ShowColourForm chooses the table and its texts, then installs the button handlers and opens the
 * panel group. A later click goes through those handlers to ColourPanelClick or ColourTableButton,
 * which change the table picked by ColourPanels().table. ColourPanelAt then answers from the same
 * table what a panel looks like.
 */
#include "ui/colour_panels.h"

#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "ui/options_window_handlers.h"

namespace omrex {
namespace {

// The list must not be longer than the table. A shorter one leaves zeros in the remaining entries.
ColourOrder Order(std::initializer_list<int> entries) {
  ColourOrder o{};
  size_t k = 0;
  for (int e : entries) o[k++] = static_cast<uint8_t>(e);
  return o;
}

// The colours whose panels write their numbers in white.
bool DarkColour(int number) {
  switch (number) {
    case 4: case 8: case 9: case 12: case 13: case 14: case 18: case 33: case 35: case 37:
    case 39: return true;
    default: return false;
  }
}

}  // namespace

ColourPanelForm& ColourPanels() {
  static ColourPanelForm form;
  return form;
}
void ResetColourPanels() { ColourPanels() = ColourPanelForm{}; }

// The reference points into Options(), so an assignment or swap through it changes the session's
// colours at once.
ColourOrder& EditedColourTable() {
  OptionsModel& o = Options();
  switch (ColourPanels().table) {
    case 1: return o.PartitionColors;
    case 2: return o.PartitionColors2;
    default: return o.RelationColors;
  }
}

ColourPanelLook ColourPanelAt(int k) {
  ColourPanelLook look;
  if (k < 0 || k >= PaletteRows) return look;
  const int number = EditedColourTable()[static_cast<size_t>(k)];
  if (number >= PaletteRows) return look;  // a damaged table (the settings reader refuses it)
  const tipbarva& row = PaletteRow(number);
  look.colour = row.i;
  look.hint = std::string(row.s);
  look.whiteText = DarkColour(number);
  return look;
}

// Each of the 40 palette numbers occurs once. Class 0 gets palette row 32, class 1 row 13 and
// class 5 row 0.
ColourOrder GreyScaleColourOrder1() {
  return Order({32, 13, 34, 6, 39, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 15, 16, 17,
                18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 12, 33, 35, 36, 37, 38});
}

ColourOrder GreyScaleColourOrder2() {
  return Order({6, 36, 32, 38, 34, 12, 33, 39, 35, 37, 13, 0, 1, 2, 3, 4, 5, 7, 8, 9,
                10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
}

bool ColourPanelClick(int k) {
  if (k < 0 || k >= PaletteRows) return false;
  int32_t j = k;
  do {
    if (!InputInteger("Input cluster number between 0 and 39  ",
                      "Selected color should represent cluster ", j))
      return false;
  } while (j < 0 || j > 39);
  ColourOrder& table = EditedColourTable();
  // Exchanging entries, not overwriting one, keeps every colour in the table. Choosing j equal to
  // k changes nothing.
  std::swap(table[static_cast<size_t>(k)], table[static_cast<size_t>(j)]);
  ColourPanels().flashed = j;
  return true;
}

void ColourTableButton(int button) {
  OptionsModel& o = Options();
  ColourOrder& table = EditedColourTable();
  const int which = ColourPanels().table;
  switch (button) {
    case 1:
      table = which == 1 ? IdentityColourOrder()
              : which == 2 ? SecondPartitionColourOrder()
                           : RelationColourOrder();
      break;
    case 2: table = GreyScaleColourOrder1(); break;
    case 3: table = GreyScaleColourOrder2(); break;
    case 5:
      // Vertex colours are copied from the relations; both other tables copy the vertex colours,
      // as the button5 texts say.
      table = which == 1 ? o.RelationColors : o.PartitionColors;
      break;
    // An unknown button leaves the table and the flashed panel as they were.
    default: return;
  }
  ColourPanels().flashed = -1;
}

// The handlers look up the edited table when clicked, so one set serves all three tables and
// installing it again just assigns the same actions.
void InstallColourPanelHandlers() {
  for (int k = 0; k < PaletteRows; ++k)
    OptionsButtonHandler("Panel" + IntStr(k)) = [k] { return ColourPanelClick(k); };
  for (int b : {1, 2, 3, 5})
    OptionsButtonHandler("Button" + IntStr(b)) = [b] {
      ColourTableButton(b);
      return true;
    };
}

void ShowColourForm(int table) {
  ColourPanelForm& f = ColourPanels();
  f.table = table;
  f.flashed = -1;
  switch (table) {
    case 1:
      f.caption = "Vertices Partition Colors";
      f.button1 = "Default Vertex Colors";
      f.button5 = "Vertex Colors <- Relation Colors";
      break;
    case 2:
      f.caption = "Symbols / Font Partition Colors";
      f.button1 = "Default Symbols / Font Colors";
      f.button5 = "Font Colors <- Vertex Colors";
      break;
    default:
      f.caption = "Relation Colors";
      f.button1 = "Default Relation Colors";
      f.button5 = "Relation Colors <- Vertex Colors";
      break;
  }
  InstallColourPanelHandlers();
  ShowOptionsPanel("GroupBox3", f.caption);
}

}  // namespace omrex
