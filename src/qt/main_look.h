// The colours and list font style the user chose for the main window. The input dialog
// and the Report window take theirs from it; the main window fills it in. Invalid colours
// mean "keep the toolkit's own".
#pragma once

#include <QColor>

namespace omrex {

struct MainWindowLook {
  QColor selectorBackground;  // the object selectors (network selector `Relations`)
  QColor selectorText;        // their font colour
  QColor listBackground;      // the main window's list box `ListBox1`
  bool listBold = true;       // its font style (bold at start)
  bool listItalic = false;
};

}  // namespace omrex
