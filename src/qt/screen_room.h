// The room the screen leaves a window whose size follows its contents (a list of commands,
// the rows of a line list): such a window grows with its longest row only as far as the
// free area of its screen, and shows the rest by scrolling.
#pragma once

#include <QSize>

class QComboBox;
class QWidget;

namespace omrex {

// The largest client area window may take so that its frame lies within the free area
// (without panels and docks) of the screen that holds it: the screen's free area less the
// window's frame, as far as the window system told it or as another window's foretells it.
QSize ClientRoom(const QWidget& window);

// Widens box's drop-down list, just shown, to its longest row as far as the free area of
// box's screen allows, and moves it as far left as it must to stay on that screen. Rows
// longer than that show their start.
void WidenListToRows(QComboBox& box);

}  // namespace omrex
