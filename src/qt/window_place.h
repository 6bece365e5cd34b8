// Placing windows on the screens Qt knows: the screens' free areas, a window's frame,
// dialogs centred on the window that asked, and windows opened beside the window they
// belong to unless the settings keep a place of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/window_geometry.h"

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

// Where a window opens: at stored (its frame's top left corner and size, kept on a visible
// screen) when given; else beside owner on the screen that holds owner (PlaceBeside), at the
// window's own size, and below owner's title and menu bar when the screen leaves no room
// beside it; else, without an owner in sight, centred on the first screen.
void PlaceWindow(QWidget& window, const QWidget* owner, const ScreenRect* stored);

// Places window just before it is first shown: at the place the settings keep under form
// when that place is its own (HasOwnPlace), else beside the window that owner names then.
// From its first showing on, its moves and sizes are kept under form, so the settings file
// writes where it stood. With an empty form the window keeps no place and always starts
// beside its owner; after that first showing it stays where the user leaves it.
void PlaceWhenFirstShown(QWidget& window, std::string form, std::function<const QWidget*()> owner);

}  // namespace omrex
