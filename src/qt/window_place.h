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
// The available area of the screen that holds the middle of rect (else the nearest one,
// else the primary one).
ScreenRect AvailableScreenOf(const ScreenRect& rect);
// Makes the window in the window system: from then on its position is its client area's,
// as for every window made (one not made yet takes a move as its frame's, a frame it does
// not know), and its frame is known as far as the window system tells it before it shows.
// From the first window made on, the program follows which window was active last
// (BringToFront).
void MakeWindow(QWidget& window);
// The window's frame on the screen. While the window system has not told the frame yet,
// its geometry grown by the frame of another shown window of the program (a window
// manager frames them alike).
ScreenRect FrameRect(const QWidget& window);
// The window's frame as far as the window system told it: its geometry while it has not.
// The settings keep this one, so that they do not depend on the other windows shown.
ScreenRect KnownFrameRect(const QWidget& window);
// Moves and sizes window so that its frame takes rect. When the frame is not known yet,
// the place is taken again once the window system tells it, so that a title bar added
// around the window lands where the frame was meant to be.
void PlaceFrame(QWidget& window, const ScreenRect& rect);
// The strip of window's frame from its top down to the bottom of its menu bar, or of its
// title bar when it has none.
ScreenRect TopStrip(const QWidget& window);
// The title and menu bars of the program's other windows, shown or shown by the program
// by itself (CountWhileHidden): for each, the strip of its frame from the top down to its
// menu bar's bottom, or its title bar's when it has no menu bar.
std::vector<ScreenRect> MenuStrips(const QWidget* except);
// The frames of the program's other windows shown, and of those it shows by itself.
std::vector<ScreenRect> OtherFrames(const QWidget* except);
// What window, placed by the program, keeps apart from (PlaceApart): the other windows' bars
// and frames, its own bars when ownBarsApart and it has a menu bar (else it keeps only the
// others' bars clear), and its least size by its frame.
ApartFrom ApartFromOthers(const QWidget& window, bool ownBarsApart);
// The other windows keep apart from window's place even while it is hidden: for a window
// the program shows by itself there (the Report, with every report).
void CountWhileHidden(QWidget& window);
// Brings window to the front without hiding another window's title and menu bars: each
// window whose bars it covers comes before it again when that one leaves window's own bars
// in sight, with the windows that stood before that one (those the user worked in after
// it, in their order), and the window the user works in before those: the active window,
// or, while a dialog just closed has left none active yet, the one that was active last.
void BringToFront(QWidget& window);
// The window the user works in: the active window, or the one the program just made active
// (ShowInFront) before the window system tells it, or, while a dialog just closed has left
// none active yet, the one that was active last. Null when none of the program's windows
// is shown. The active window is kept the top one: it comes to the top when it becomes
// active.
QWidget* WorkingWindow();
// Raises window to the top of the program's windows, unless a menu or a drop-down list of the
// program is open: that one stays above them, where the user sees it (without a window
// manager nothing else keeps it there). False when it raised nothing for that reason.
bool RaiseWindow(QWidget& window);
// Shows window (in its normal state when it was minimized), whole on its screen, brings it
// to the top and makes it the active window: a window the user asked for by a menu item, a
// key or a command. (A dialog that asks opens so by itself; and when a window closes and
// leaves none of the program's windows active, the window the user worked in before gets
// the keyboard back, also where no window manager gives it.)
void ShowInFront(QWidget& window);
// Puts the top left corner of window's frame at (left, top), a place kept in the settings,
// at the window's size; moved and shrunk as far as needed to lie wholly inside the screen
// that holds it.
void PlaceStored(QWidget& window, int32_t left, int32_t top);
// Moves (and, when larger than the screen, shrinks) window so that its frame lies wholly
// inside the available area of the screen that holds it.
void KeepInsideScreen(QWidget& window);
// Centres dialog, at the size it asks for, on owner (on the screen when owner is nullptr or
// hidden), kept on owner's screen.
void CentreOn(QWidget& dialog, const QWidget* owner);
// The same at the dialog's present size: a dialog that asks, shown without a place given by
// the program, opens so over the window that opened it.
void CentreFrameOn(QWidget& dialog, const QWidget* owner);

// Moves window (and shortens it where it must) to the nearest place wholly on its screen
// and clear of the other windows' title and menu bars (PlaceClear). A window that grew is
// placed again so, by its new frame.
void KeepClear(QWidget& window);
// Keeps window clear each time it shows (KeepClear), while when says so (always without
// when): for a window placed before the windows it may meet were shown.
void KeepClearWhenShown(QWidget& window, std::function<bool()> when = {});
// Places window each time it shows, while when says so, at its size (cut to the screen),
// never shrunk. On the side of the window owner names that has the room for that size
// (PlaceBeside): apart from the other windows there (PlaceApart: its frame off their title
// and menu bars, its own menus out from under their frames), else off their bars with as
// little of its own menus under their frames as that side allows. Without such a side (or
// an owner in sight): apart from them anywhere on the screen, else as near beside owner
// (where it stands) as the screen allows, off their bars. For the Draw window, whose size
// is the drawing's.
void PlaceApartWhenShown(QWidget& window, std::function<const QWidget*()> owner, std::function<bool()> when);

// Where a window opens: at stored (its frame's top left corner and size) when given, moved
// and shrunk as far as needed to lie wholly inside the screen that holds it; else beside
// owner on the screen that holds owner (PlaceBeside), at the window's own size, clear of
// the other windows' title and menu bars (PlaceClear); else, without an owner in sight,
// centred on the first screen, clear of those bars. A window larger than the screen is
// shrunk to it: a window whose controls may be larger shows them in a scroll area.
void PlaceWindow(QWidget& window, const QWidget* owner, const ScreenRect* stored);

// Places window just before it is first shown: at the place the settings keep under form
// when that place is its own (HasOwnPlace), else beside the window that owner names then.
// From its first showing on, its moves and sizes are kept under form, so the settings file
// writes where it stood. With an empty form the window keeps no place and always starts
// beside its owner; after that first showing it stays where the user leaves it. A window
// whose size is set each time it is shown takes only the place kept, not the size
// (keptSize false).
void PlaceWhenFirstShown(QWidget& window, std::string form, std::function<const QWidget*()> owner,
                         bool keptSize = true);

}  // namespace omrex
