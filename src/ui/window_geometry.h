// Window placement read from a settings file, without any toolkit.
//
// A window reads the keys <window>.Left, .Top, .Height, .Width, .ClientHeight and
// .ClientWidth (integers in pixels) and applies them in the order they occur in the file,
// so a later line of the same key wins. Negative positions keep their sign (a window on a
// screen left of the primary one); a window that would end up on no screen is moved onto
// one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

enum class GeometryKey { Left, Top, Height, Width, ClientHeight, ClientWidth };

struct GeometryAssignment {
  GeometryKey key = GeometryKey::Left;
  int32_t value = 0;
};

// The assignments of windowName's keys among the lines, in line order. The key is the
// first token of a line (NextTokenPunct), the value the next field (NextFieldNum, so "-8"
// stays negative); a value that is not a number gives 0. Other lines are ignored.
std::vector<GeometryAssignment> ParseWindowGeometry(const std::vector<std::string>& lines,
                                                    std::string_view windowName);
// The same over a settings file; an empty list when it cannot be read (a read that fails
// midway is shown).
std::vector<GeometryAssignment> ReadWindowGeometry(const std::string& fileName,
                                                   std::string_view windowName);

// A rectangle in screen pixels.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const ScreenRect&) const = default;
};

// The gap between a window and the one it is placed beside.
inline constexpr int32_t PlacementGap = 12;

// The screen that holds the top left corner of rect (else the first one); nullptr without
// screens.
const ScreenRect* ScreenOf(const ScreenRect& rect, const std::vector<ScreenRect>& screens);
// True when a window width pixels wide fits on anchor's screen to the right of anchor.
bool RoomRightOf(const ScreenRect& anchor, int32_t width, const std::vector<ScreenRect>& screens);
// A window of width x height beside anchor, down pixels below its top, on anchor's screen:
// to the right of anchor when it fits there, else to its left. When neither side has the
// room, the window goes to the side with more room, narrowed to that room but never below
// half its width, and as near to anchor as the screen allows; so anchor stays in sight as
// far as the screen lets it. The window is kept within the screen's height. Without
// screens: to the right of anchor.
ScreenRect PlaceBeside(const ScreenRect& anchor, int32_t width, int32_t height, int32_t down,
                       const std::vector<ScreenRect>& screens);

// rect moved (and, when larger, shrunk) to lie wholly inside screen; rect itself when it
// does.
ScreenRect FitInside(const ScreenRect& rect, const ScreenRect& screen);

// Where a window goes when it should stand at want but clear of every rectangle of
// keepClear (the title and menu bars of the other windows), wholly inside screen. want is
// first fitted inside the screen; when it then meets one of keepClear, the nearest place
// that meets none is taken, trying the screen's edges and the edges of each rectangle to
// keep clear (a window may move past a rectangle, above or below it, or to either side);
// when no place of the full height is clear, the window may lose height down to
// minHeight, starting just below one of the rectangles. When nothing is clear, the place of
// that size wholly inside the screen that covers the fewest pixels of the rectangles (the
// nearest to want of equal ones): a window taller than the room below the bars covers as
// little of them as it must. Cost: O(k^2) places tried for k rectangles, each checked
// against all (O(k^3) each where nothing is clear).
ScreenRect PlaceClear(const ScreenRect& want, const ScreenRect& screen,
                      const std::vector<ScreenRect>& keepClear, int32_t minHeight);

// What a window the program places keeps apart from: the other windows' title and menu
// bars, which its frame stays off, and their frames, from under which its own bars (the top
// ownBars pixels of its frame; 0 when it keeps none) stay out, so that neither hides the
// other's menus whichever stands in front. The window may shrink to two thirds of its
// size, never below minWidth by minHeight, to find such a place.
struct ApartFrom {
  std::vector<ScreenRect> bars;
  std::vector<ScreenRect> frames;
  int32_t ownBars = 0;
  int32_t minWidth = 1;
  int32_t minHeight = 1;
};

// True when a window at r is apart from the others: its frame off their bars and its own
// bars out from under their frames.
bool Apart(const ScreenRect& r, const ApartFrom& others);

// Where a window the program places goes: want fitted inside screen when it is apart from
// the others there; else the nearest place at that size that is; else, shrunk, the largest
// place that is (the nearest of equal ones). When the screen has no such room: at want's
// size (fitted), clear of the others' bars, where the fewest pixels of its own bars stand
// under the others' frames (the nearest of equal ones); failing that, or when the window
// keeps no bars of its own apart, PlaceClear(want, screen, others.bars, others.minHeight),
// which keeps only the other windows' bars clear. Cost: O(k^4) places tried for k other
// windows, each checked against all.
ScreenRect PlaceApart(const ScreenRect& want, const ScreenRect& screen, const ApartFrom& others);

}  // namespace omrex
