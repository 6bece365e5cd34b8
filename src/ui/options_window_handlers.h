// The Options window's handlers without the toolkit. The window's controls show
// OptionsModel fields; a click on a value field asks its new value with the dialogs of the
// Frontend, a click on a check box goes through OptionsCheckBoxClick, which keeps the boxes
// that depend on each other consistent. The colour and font dialogs that the Options menu
// (handlers_options.cpp) and the Draw window open are hooks the Qt side installs (not
// installed: Cancel).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_record.h"

namespace omrex {

// ---------------------------------------------------------------- the Options window
// The panels of the Options window (component names) in the order the window holds them.
const std::vector<std::string>& OptionsPanelNames();

// Shows one panel with its window caption (Shell().showOptionsPanel); false when no
// Options window is installed.
bool ShowOptionsPanel(const std::string& panel, const std::string& caption);

// The text a value field shows: MaskEdit2 as Str(x:10:4), MaskEdit1 and MaskEdit3 right-
// aligned in 10 characters, Edit1 and Edit2 as Str(x:18:2), the other fields (Edit3 ...
// Edit15, alpha) their text. Empty for a name that is not a value field.
std::string OptionsFieldText(std::string_view field);
// The value fields in the order of their panels.
const std::vector<std::string>& OptionsFieldNames();

// A click on a value field (MaskEdit1Click, Edit3Click, alphaClick, ...): its dialog,
// pre-filled with the current value; an accepted value in range is stored. True when the
// value changed hands (accepted), false on Cancel, a value out of range or an unknown name.
bool OptionsFieldClick(std::string_view field);

// A check box set to checked by the user (CheckBox1Click ... SaveUnicodeClick, the fragment
// and matrix boxes, the constraints, RelaxedBalance, RelPrespec, withBom, CheckListBox1
// items as "CheckListBox1.<row>"): the model takes the state and its side effects (the
// warning "Coordinates cannot be saved if vertices labels are not saved!" and the boxes it
// unchecks, ProdHier checked with CheckBox13). False for an unknown name.
bool OptionsCheckBoxClick(std::string_view box, bool checked);
// The state of a check box as the model holds it.
bool OptionsCheckBoxState(std::string_view box);
// Whether the box is shown now (withBom only while SaveUnicode, CheckBox14 only while
// CheckBox11, ProdHier only while CheckBox13 is off, CheckBox20 only while CheckBox5 is
// off, the null-block controls only while RelaxedBalance).
bool OptionsControlShown(std::string_view control);
// The check boxes of each panel, in panel order.
const std::vector<std::string>& OptionsCheckBoxNames();

// A radio group (RadioGroup1, RadioGroup2, RadioGroup3, method, Strategy) chose row; the
// model takes it (RadioGroup1 is ShrinkConnectionType). False for an unknown name.
bool OptionsRadioClick(std::string_view group, int row);
int OptionsRadioIndex(std::string_view group);

// The buttons of the Options window that run commands (Button1 ... Button11, the grid's
// SpeedButton1 ... SpeedButton3): their handlers are installed by component name by the
// commands' owners; a button without one does nothing and is shown disabled.
using OptionsButtonHandlerFn = std::function<bool()>;
OptionsButtonHandlerFn& OptionsButtonHandler(std::string_view button);
bool OptionsButtonClick(std::string_view button);

// Files dropped on the Options window: taken only while the signed panel shows its grid
// (gridShown), else the warning "Files can be dropped to this window only when
// partitioning signed networks using prespecifications is active." once; then each file
// whose name ends in "SML" (any case) is loaded, any other gives "Only SML files can be
// dropped to this window.", and a name that the session log could not quote is refused
// as every dropped name is (FileNameAccepted). True when every file was loaded.
bool OptionsFilesDropped(const std::vector<std::string>& files, bool gridShown);

// ---------------------------------------------------------------- colour and font dialogs
// A font chosen in the font dialog.
struct FontChoice {
  std::string name;
  int size = 12;
  bool bold = true;
  bool italic = false;
  int32_t colour = 0;  // 0x00BBGGRR
};

struct AppearanceDialogSet {
  // The colour dialog starting at a colour (0x00BBGGRR); false on Cancel.
  std::function<bool(int32_t& colour)> chooseColour;
  // The font dialog starting at a font; false on Cancel.
  std::function<bool(FontChoice& font)> chooseFont;
  // After the main window's colours or fonts changed (ApplyMainFonts, SetDefaultColours).
  std::function<void()> appearanceChanged;
};
AppearanceDialogSet& AppearanceDialogs();

}  // namespace omrex
