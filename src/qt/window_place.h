// Placing windows on the screens Qt knows: the screens' free areas, a window's frame, and
// dialogs centred on the window that asked.
#pragma once

#include <vector>

#include "qt/window_geometry.h"

class QWidget;

namespace omrex {

// The available area of every screen (without panels and docks), the primary one first.
std::vector<ScreenRect> AvailableScreens();
// The window's frame on the screen; its geometry while the frame is not known yet.
ScreenRect FrameRect(const QWidget& window);
// Moves and sizes window so that its frame takes rect, as far as its frame is known.
void PlaceFrame(QWidget& window, const ScreenRect& rect);
// Centres dialog, at the size it asks for, on owner (on the screen when owner is nullptr or
// hidden), kept on owner's screen.
void CentreOn(QWidget& dialog, const QWidget* owner);

}  // namespace omrex
