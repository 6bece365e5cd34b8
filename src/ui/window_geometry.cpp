/*
 * Reads window positions from settings lines and computes where windows should go on a screen. The
 * parsing half sends each line through ParseLine and returns the assignments for the caller to
 * apply in order. The placing half works on plain rectangles and keeps no state: each function
 * first brings the wanted rectangle onto the screen, then tries a limited set of positions taken
 * from the edges of the screen and the other rectangles, and falls back in steps when none is
 * free. PlaceApart is the strictest and ends in PlaceClear when its own rules cannot be met. Edges
 * are mostly added in 64 bits, so that extreme coordinates do not overflow.
 */
#include "ui/window_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

struct KeyName {
  const char* suffix;
  GeometryKey key;
};
constexpr KeyName kKeys[] = {
    {".Left", GeometryKey::Left},
    {".Top", GeometryKey::Top},
    {".Height", GeometryKey::Height},
    {".Width", GeometryKey::Width},
    {".ClientHeight", GeometryKey::ClientHeight},
    {".ClientWidth", GeometryKey::ClientWidth},
};

// Appends at most one assignment. The comparison at the start of the line is a cheap filter before
// the line is split into tokens; it also drops lines that do not begin with the window's name at
// their first character.
void ParseLine(std::string_view line, std::string_view windowName,
               std::vector<GeometryAssignment>& out) {
  if (line.size() <= windowName.size() || line.substr(0, windowName.size()) != windowName) return;
  size_t pos = 0;
  std::string key;
  NextTokenPunct(line, pos, key);
  if (key.size() <= windowName.size() || key.compare(0, windowName.size(), windowName) != 0) return;
  const std::string_view suffix = std::string_view(key).substr(windowName.size());
  for (const KeyName& k : kKeys) {
    // The whole rest of the key must match, dot included. For a window "Main" the key
    // "MainForm.Left" leaves "Form.Left", which matches nothing, so another window's keys are not
    // taken up.
    if (suffix == k.suffix) {
      std::string value;
      NextFieldNum(line, pos, value);
      out.push_back({k.key, ValInt(value)});
      return;
    }
  }
}

}  // namespace

std::vector<GeometryAssignment> ParseWindowGeometry(const std::vector<std::string>& lines,
                                                    std::string_view windowName) {
  std::vector<GeometryAssignment> out;
  for (const std::string& line : lines) ParseLine(line, windowName, out);
  return out;
}

std::vector<GeometryAssignment> ReadWindowGeometry(const std::string& fileName,
                                                   std::string_view windowName) {
  std::vector<GeometryAssignment> out;
  TextFileReader in;
  try {
    // A file that does not open gives an empty list with no warning from here, unlike a read that
    // fails midway.
    if (!in.open(fileName)) return out;
    std::string_view line;
    while (in.getLine(line)) ParseLine(line, windowName, out);
  } catch (const TextFileReadError& e) {
    // Nothing of a file read in part: the window keeps its place.
    ShowWarning(e.what());
    return {};
  }
  in.close();
  return out;
}

// Right and bottom edges are exclusive, so of two screens side by side, 1920 wide, a left of 1920
// belongs to the second. Where screens overlap, the first in the list wins. The result points into
// screens and must not outlive it.
const ScreenRect* ScreenOf(const ScreenRect& rect, const std::vector<ScreenRect>& screens) {
  for (const ScreenRect& s : screens)
    if (rect.left >= s.left && rect.left < int64_t{s.left} + s.width && rect.top >= s.top &&
        rect.top < int64_t{s.top} + s.height)
      return &s;
  return screens.empty() ? nullptr : &screens.front();
}

bool RoomRightOf(const ScreenRect& anchor, int32_t width, const std::vector<ScreenRect>& screens) {
  const ScreenRect* s = ScreenOf(anchor, screens);
  if (s == nullptr) return true;
  // An exact fit counts: an anchor at 100, 800 wide, leaves a start at 912, and a width of 1008
  // still fits a screen ending at 1920.
  return int64_t{anchor.left} + anchor.width + PlacementGap + width <= int64_t{s->left} + s->width;
}

ScreenRect PlaceBeside(const ScreenRect& anchor, int32_t width, int32_t height, int32_t down,
                       const std::vector<ScreenRect>& screens) {
  const int64_t right = int64_t{anchor.left} + anchor.width + PlacementGap;
  ScreenRect r{static_cast<int32_t>(right), anchor.top + down, width, height};
  const ScreenRect* s = ScreenOf(anchor, screens);
  if (s == nullptr) return r;
  const int64_t screenLeft = s->left, screenRight = int64_t{s->left} + s->width;
  const int64_t roomRight = screenRight - right;
  const int64_t roomLeft = int64_t{anchor.left} - PlacementGap - screenLeft;
  // Never wider than the screen, so that the fallback below can always bring the window wholly
  // onto it.
  int64_t w = std::min<int64_t>(width, s->width);
  int64_t left = 0;
  if (roomRight >= w) {
    left = right;
  } else if (roomLeft >= w) {
    left = int64_t{anchor.left} - PlacementGap - w;
  } else {
    // Neither side has room. On a screen from 0 to 1000 with an anchor at 200, 500 wide, there is
    // 288 on the right and 188 on the left; a window of 600 gets its half, 300, and starts at 700
    // instead of 712 to stay on the screen.
    w = std::min<int64_t>(std::max<int64_t>(std::max(roomRight, roomLeft), width / 2), w);
    left = roomRight >= roomLeft ? std::min(right, screenRight - w)
                                 : std::max(int64_t{anchor.left} - PlacementGap - w, screenLeft);
  }
  // The height is cut to the screen's before the clamp, since std::clamp needs its lower bound not
  // to exceed the upper one.
  const int64_t h = std::min<int64_t>(height, s->height);
  const int64_t top = std::clamp<int64_t>(int64_t{anchor.top} + down, s->top,
                                          int64_t{s->top} + s->height - h);
  return ScreenRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(w),
                    static_cast<int32_t>(h)};
}

ScreenRect FitInside(const ScreenRect& rect, const ScreenRect& screen) {
  ScreenRect r = rect;
  // Size comes before position, because the furthest left and top allowed depend on the final
  // size. On a screen from 0 to 1000, a window 300 wide at 900 moves to 700, and one at -50 to 0.
  r.width = std::clamp(r.width, 1, std::max(screen.width, 1));
  r.height = std::clamp(r.height, 1, std::max(screen.height, 1));
  r.left = static_cast<int32_t>(
      std::clamp<int64_t>(r.left, screen.left, int64_t{screen.left} + screen.width - r.width));
  r.top = static_cast<int32_t>(
      std::clamp<int64_t>(r.top, screen.top, int64_t{screen.top} + screen.height - r.height));
  return r;
}

namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet: 0 to 100 and 100
// to 200 are clear of each other. The placements rely on this when they put a window flush against
// a bar.
bool Meets(const ScreenRect& a, const ScreenRect& b) {
  return int64_t{a.left} < int64_t{b.left} + b.width && int64_t{b.left} < int64_t{a.left} + a.width &&
         int64_t{a.top} < int64_t{b.top} + b.height && int64_t{b.top} < int64_t{a.top} + a.height;
}

bool MeetsAny(const ScreenRect& r, const std::vector<ScreenRect>& rects) {
  return std::any_of(rects.begin(), rects.end(), [&r](const ScreenRect& k) { return Meets(r, k); });
}

// The pixels of r that one or more of rects cover. Cost: O(k^3) for k rectangles.
int64_t CoveredArea(const ScreenRect& r, const std::vector<ScreenRect>& rects) {
  // Cuts r into a grid at the edges of all the rectangles and adds up the covered cells, so that
  // overlaps count once. Two rectangles 20 high, from 0 to 60 and from 40 to 100, cover 2000
  // pixels of r, not 2400. Edges outside r are clamped onto its border.
  const int64_t right = int64_t{r.left} + r.width, bottom = int64_t{r.top} + r.height;
  std::vector<int64_t> xs{r.left, right}, ys{r.top, bottom};
  for (const ScreenRect& k : rects) {
    xs.push_back(std::clamp<int64_t>(k.left, r.left, right));
    xs.push_back(std::clamp<int64_t>(int64_t{k.left} + k.width, r.left, right));
    ys.push_back(std::clamp<int64_t>(k.top, r.top, bottom));
    ys.push_back(std::clamp<int64_t>(int64_t{k.top} + k.height, r.top, bottom));
  }
  for (std::vector<int64_t>* v : {&xs, &ys}) {
    // std::unique drops only neighbouring duplicates, so the sort must come first; the cells also
    // need their cuts in rising order.
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  int64_t area = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      // No rectangle's edge runs through a cell, so the one pixel at its top left corner answers
      // for all of it.
      const ScreenRect cell{static_cast<int32_t>(xs[i]), static_cast<int32_t>(ys[j]), 1, 1};
      if (MeetsAny(cell, rects)) area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
    }
  return area;
}

// The lefts and tops worth trying for a window of fitted's size: where it stands, the
// screen's edges, and just past each side of every rectangle of edges.
struct Starts {
  std::vector<int64_t> lefts, tops;
};
// A window 300 wide beside a rectangle from 400 to 600 gets the lefts 600 and 100, flush on either
// side. Some starts may lie off the screen; the callers drop those. Lefts and tops are combined
// freely, so a place can take its left from one rectangle and its top from another.
Starts StartsNear(const ScreenRect& fitted, const ScreenRect& screen, const std::vector<ScreenRect>& edges) {
  Starts s{{fitted.left, screen.left, int64_t{screen.left} + screen.width - fitted.width},
           {fitted.top, screen.top, int64_t{screen.top} + screen.height - fitted.height}};
  for (const ScreenRect& k : edges) {
    s.lefts.push_back(int64_t{k.left} + k.width);
    s.lefts.push_back(int64_t{k.left} - fitted.width);
    s.tops.push_back(int64_t{k.top} + k.height);
    s.tops.push_back(int64_t{k.top} - fitted.height);
  }
  return s;
}

// Horizontal plus vertical shift of the top left corner; sizes play no part, so a shortened window
// is not penalised for its height.
int64_t Distance(const ScreenRect& r, const ScreenRect& from) {
  return std::abs(int64_t{r.left} - from.left) + std::abs(int64_t{r.top} - from.top);
}

// Of the places of fitted's size wholly inside screen that StartsNear gives, those allowed,
// the one where cost is least, the nearest to fitted of equal ones; none when allowed
// rejects every place.
template <typename Allowed, typename Cost>
std::optional<ScreenRect> LeastCostPlace(const ScreenRect& fitted, const ScreenRect& screen,
                                         const std::vector<ScreenRect>& edges, Allowed allowed, Cost cost) {
  const int64_t screenRight = int64_t{screen.left} + screen.width;
  const int64_t screenBottom = int64_t{screen.top} + screen.height;
  // The first start on each axis is fitted's own, so when fitted lies inside screen and allowed
  // accepts everything, there is always a result.
  const Starts starts = StartsNear(fitted, screen, edges);
  std::optional<ScreenRect> best;
  int64_t bestCost = 0;
  for (const int64_t top : starts.tops) {
    if (top < screen.top || top + fitted.height > screenBottom) continue;
    for (const int64_t left : starts.lefts) {
      if (left < screen.left || left + fitted.width > screenRight) continue;
      const ScreenRect r{static_cast<int32_t>(left), static_cast<int32_t>(top), fitted.width, fitted.height};
      if (!allowed(r)) continue;
      const int64_t c = cost(r);
      // Cost decides first, then distance; on a full tie the place found earlier stays. bestCost
      // means nothing until best is set.
      if (!best || c < bestCost || (c == bestCost && Distance(r, fitted) < Distance(*best, fitted))) {
        best = r;
        bestCost = c;
      }
    }
  }
  return best;
}

}  // namespace

ScreenRect PlaceClear(const ScreenRect& want, const ScreenRect& screen,
                      const std::vector<ScreenRect>& keepClear, int32_t minHeight) {
  const ScreenRect fitted = FitInside(want, screen);
  if (!MeetsAny(fitted, keepClear)) return fitted;
  const auto clear = [&keepClear](const ScreenRect& r) { return !MeetsAny(r, keepClear); };
  // A window of the full height clear of every rectangle, nearest to want.
  if (const auto r = LeastCostPlace(fitted, screen, keepClear, clear, [](const ScreenRect&) { return 0; }))
    return *r;
  // No place of the full height: shorter, starting below one of the rectangles.
  const int64_t screenRight = int64_t{screen.left} + screen.width;
  const int64_t screenBottom = int64_t{screen.top} + screen.height;
  const std::vector<int64_t> lefts = StartsNear(fitted, screen, keepClear).lefts;
  // At least one pixel, and no more than the window's own height, so that a window already lower
  // than minHeight is not ruled out by it.
  const int64_t shortest = std::min<int64_t>(std::max(minHeight, 1), fitted.height);
  std::optional<ScreenRect> best;
  for (const ScreenRect& k : keepClear) {
    const int64_t top = int64_t{k.top} + k.height;
    // With a screen bottom at 1000 and a bar ending at 300, a window 900 high is cut to 700. A bar
    // that ends at or below the screen's bottom gives zero or less and is skipped by the next
    // test.
    const int64_t h = std::min<int64_t>(screenBottom - top, fitted.height);
    if (top < screen.top || h < shortest) continue;
    for (const int64_t left : lefts) {
      if (left < screen.left || left + fitted.width > screenRight) continue;
      const ScreenRect r{static_cast<int32_t>(left), static_cast<int32_t>(top), fitted.width,
                         static_cast<int32_t>(h)};
      // The nearest place wins here, not the tallest one.
      if (clear(r) && (!best || Distance(r, fitted) < Distance(*best, fitted))) best = r;
    }
  }
  if (best) return *best;
  // Nothing clear: at its size, over as little of the rectangles as it can.
  return LeastCostPlace(
             fitted, screen, keepClear, [](const ScreenRect&) { return true; },
             [&keepClear](const ScreenRect& r) { return CoveredArea(r, keepClear); })
      .value_or(fitted);
}

// The two tests differ on purpose: the whole of r is held against the others' bars, but only its
// top strip against their frames. The body of the window may therefore overlap another window's
// body.
bool Apart(const ScreenRect& r, const ApartFrom& others) {
  if (MeetsAny(r, others.bars)) return false;
  const ScreenRect ownBars{r.left, r.top, r.width, std::min(r.height, others.ownBars)};
  return !MeetsAny(ownBars, others.frames);
}

ScreenRect PlaceApart(const ScreenRect& want, const ScreenRect& screen, const ApartFrom& others) {
  // Without bars of its own to keep visible, the others' frames do not matter and only their bars
  // have to stay clear.
  if (others.ownBars <= 0) return PlaceClear(want, screen, others.bars, others.minHeight);
  const ScreenRect fitted = FitInside(want, screen);
  const auto apart = [&others](const ScreenRect& r) { return Apart(r, others); };
  if (apart(fitted)) return fitted;
  // The edges a place may start or end at: the screen's, where the window stands, and
  // those of every rectangle kept apart from.
  const int64_t screenRight = int64_t{screen.left} + screen.width;
  const int64_t screenBottom = int64_t{screen.top} + screen.height;
  // Starts and ends are gathered apart, since a window may begin where a rectangle ends and end
  // where one begins. Pairing them later is what yields the shrunken sizes.
  std::vector<int64_t> lefts{fitted.left, screen.left}, rights{int64_t{fitted.left} + fitted.width, screenRight};
  std::vector<int64_t> tops{fitted.top, screen.top}, bottoms{int64_t{fitted.top} + fitted.height, screenBottom};
  for (const std::vector<ScreenRect>* rects : {&others.bars, &others.frames})
    for (const ScreenRect& k : *rects) {
      lefts.push_back(int64_t{k.left} + k.width);
      rights.push_back(k.left);
      tops.push_back(int64_t{k.top} + k.height);
      bottoms.push_back(k.top);
    }
  for (std::vector<int64_t>* edges : {&lefts, &rights, &tops, &bottoms}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  // The spans [start, end) of one axis: the full length from a start or up to an end, and,
  // shorter, from a start to an end, down to least.
  const auto spans = [](const std::vector<int64_t>& starts, const std::vector<int64_t>& ends, int64_t low,
                        int64_t high, int64_t length, int64_t least) {
    // With starts 0 and 300, ends 500 and 1000, length 600 and least 400, this gives 0 to 600, 300
    // to 900, -100 to 500, 400 to 1000 and the shorter 0 to 500.
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const int64_t s : starts) out.emplace_back(s, s + length);
    for (const int64_t e : ends) out.emplace_back(e - length, e);
    for (const int64_t s : starts)
      for (const int64_t e : ends)
        if (e - s >= least && e - s < length) out.emplace_back(s, e);
    // Spans that leave the screen go here, such as -100 to 500 on a screen from 0, so the search
    // below needs no bounds test.
    std::erase_if(out, [low, high](const auto& p) { return p.first < low || p.second > high; });
    return out;
  };
  // Shrunk by a third at most: a window smaller than that is of little use where it stands.
  const auto least = [](int64_t size, int64_t floor) {
    // Two thirds rounded up: 100 gives 67. A larger floor takes over, but the size itself is the
    // cap, so a window of 100 with a floor of 150 keeps its 100.
    return std::min<int64_t>(std::max<int64_t>(floor, (2 * size + 2) / 3), size);
  };
  const int64_t leastWidth = least(fitted.width, others.minWidth);
  const int64_t leastHeight = least(fitted.height, others.minHeight);
  const auto across = spans(lefts, rights, screen.left, screenRight, fitted.width, leastWidth);
  const auto down = spans(tops, bottoms, screen.top, screenBottom, fitted.height, leastHeight);
  // The whole size first, nearest to want; else the largest, nearest among equals.
  const auto better = [&fitted](const ScreenRect& r, const ScreenRect& than) {
    // No span is longer than the fitted size, so the full size has the largest area possible and
    // comes first without a test of its own.
    const int64_t a = int64_t{r.width} * r.height, b = int64_t{than.width} * than.height;
    return a != b ? a > b : Distance(r, fitted) < Distance(than, fitted);
  };
  std::optional<ScreenRect> best;
  for (const auto& [top, bottom] : down)
    for (const auto& [left, right] : across) {
      const ScreenRect r{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                         static_cast<int32_t>(bottom - top)};
      // The cheap comparison goes first, because apart runs through all the rectangles and there
      // can be very many pairs of spans.
      if ((!best || better(r, *best)) && apart(r)) best = r;
    }
  if (best) return *best;
  // No such room: at its size, clear of the others' bars, with as little of its own bars
  // under their frames as the screen allows.
  std::vector<ScreenRect> edges = others.bars;
  edges.insert(edges.end(), others.frames.begin(), others.frames.end());
  const std::optional<ScreenRect> clear = LeastCostPlace(
      fitted, screen, edges, [&others](const ScreenRect& r) { return !MeetsAny(r, others.bars); },
      [&others](const ScreenRect& r) {
        // The same top strip that Apart tests, now measured instead of refused.
        return CoveredArea({r.left, r.top, r.width, std::min(r.height, others.ownBars)}, others.frames);
      });
  // No result means that every place tried at this size meets one of the bars; PlaceClear may then
  // give up height as well.
  return clear ? *clear : PlaceClear(want, screen, others.bars, others.minHeight);
}

}  // namespace omrex
