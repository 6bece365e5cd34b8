// The Options menu: colours and fonts of the main window, two switches, the refresh of
// the selectors and two panels of the Options window.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

constexpr std::array kRows = {
    Sub("", "Options", "Options1"),
    Cmd("Options", "Read - Write", "ReadOptions1"),
    Sub("Options", "Background Colors", "BackgroundColors1"),
    Cmd("Options > Background Colors", "Displaying", "DropDownMenus1"),
    Cmd("Options > Background Colors", "Editing", "BackGroundEdit1"),
    Cmd("Options > Background Colors", "Object Panels", "Panels1"),
    Cmd("Options > Background Colors", "Default Background Colors", "DefaultColors1"),
    Sub("Options", "Font (Typeface, Style, Size, Color)", "FontTypefaceStyleSizeColor1"),
    Cmd("Options > Font (Typeface, Style, Size, Color)", "Proportional Font", "Selectfont1"),
    Cmd("Options > Font (Typeface, Style, Size, Color)",
        "Monospaced Font", "SelectMonospacedFont1"),
    Cmd("Options > Font (Typeface, Style, Size, Color)", "Default Fonts", "UseDefaultFonts1"),
    Cmd("Options", "Blockmodel  - Shrink", "Blockmodel1"),
    Check("Options", "Hide Drawing Icons", "HideDrawingButtons1"),
    Check("Options", "Use Old Style Dialogs", "Windows71"),
    Cmd("Options", "Refresh Objects", "RefreshObjects1"),
};

}  // namespace

std::span<const MenuRow> OptionsMenuRows() { return kRows; }

}  // namespace omrex
