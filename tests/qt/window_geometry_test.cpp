// Toolkit-free pieces of the Qt front end: window placement from settings lines, keeping a
// window on a screen, and file filters.
#include <gtest/gtest.h>

#include "qt/qt_frontend.h"
#include "support/fixture.h"
#include "support/reads_turned_down.h"
#include "ui/window_geometry.h"

namespace omrex {
namespace {

TEST(WindowGeometry, KeysOfTheWindowInFileOrderWithSigns) {
  const std::vector<std::string> lines{
      "Form4.Left -8",    "Form4.Top 20",      "Form1.Left 5",       "Form4.Width abc",
      "Form4.Leftover 3", "Form4.Height 300",  "Form4.ClientHeight 250", "Form4.Left 12",
      "Form4",            "Form4.ClientWidth 400 7"};
  const std::vector<GeometryAssignment> got = ParseWindowGeometry(lines, "Form4");
  const std::vector<std::pair<GeometryKey, int32_t>> want{
      {GeometryKey::Left, -8},          {GeometryKey::Top, 20},   {GeometryKey::Width, 0},
      {GeometryKey::Height, 300},       {GeometryKey::ClientHeight, 250},
      {GeometryKey::Left, 12},          {GeometryKey::ClientWidth, 400}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].key, want[k].first) << k;
    EXPECT_EQ(got[k].value, want[k].second) << k;
  }
  EXPECT_TRUE(ReadWindowGeometry("/nonexistent/omrex.ini", "Form4").empty());
}

// A settings file whose read fails midway gives the window no place from it at all, and
// says why; unhindered, the keys at its end are read too.
class WindowGeometryFile : public test::OmrexTest {};

TEST_F(WindowGeometryFile, AFileWhoseReadFailsMidwayGivesNoPlace) {
  std::string text = "Form4.Left 12\n";
  for (int k = 0; k < 80000; ++k) text += "Something.Else 3\n";
  const std::string path = WriteTemp("omrex.ini", text + "Form4.Top 34\n");
  {
    const test::ReadsTurnedDownAfter monitor(path, 1);
    if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
    EXPECT_TRUE(ReadWindowGeometry(path, "Form4").empty());
  }
  EXPECT_EQ(ui.warnings, std::vector<std::string>{test::TurnedDownWarning(path)});
  const std::vector<GeometryAssignment> whole = ReadWindowGeometry(path, "Form4");
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[1].key, GeometryKey::Top);
  EXPECT_EQ(whole[1].value, 34);
}

bool Intersect(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST(WindowGeometry, WindowsGoBesideTheOneTheyBelongTo) {
  const std::vector<ScreenRect> wide{{0, 0, 1920, 1080}};
  const ScreenRect main{8, 8, 560, 500};
  struct Case {
    const char* what;
    ScreenRect anchor;
    int32_t width, height, down;
    std::vector<ScreenRect> screens;
    ScreenRect want;
  };
  const Case cases[] = {
      {"right of the main window", main, 700, 600, 0, wide, {580, 8, 700, 600}},
      {"a little lower", main, 420, 520, 56, wide, {580, 64, 420, 520}},
      {"left when the right has no room", {1300, 8, 560, 500}, 700, 600, 0, wide, {588, 8, 700, 600}},
      {"no room either side: narrowed on the wider side", main, 700, 600, 0, {{0, 0, 1000, 700}},
       {580, 8, 420, 600}},
      {"never below half its width", main, 700, 600, 0, {{0, 0, 800, 600}}, {450, 0, 350, 600}},
      {"kept within the screen's height", {8, 500, 560, 500}, 420, 520, 0, wide, {580, 500, 420, 520}},
      {"pushed up to end on the screen", {8, 700, 560, 300}, 420, 520, 0, wide, {580, 560, 420, 520}},
      {"on the anchor's screen", {-1200, 100, 400, 300}, 420, 520, 0,
       {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}}, {-788, 100, 420, 520}},
      {"no screens: to the right", main, 420, 520, 28, {}, {580, 36, 420, 520}},
  };
  for (const Case& c : cases) {
    const ScreenRect r = PlaceBeside(c.anchor, c.width, c.height, c.down, c.screens);
    EXPECT_EQ(r.left, c.want.left) << c.what;
    EXPECT_EQ(r.top, c.want.top) << c.what;
    EXPECT_EQ(r.width, c.want.width) << c.what;
    EXPECT_EQ(r.height, c.want.height) << c.what;
  }

  // On a common screen the first-run windows leave the main window in sight.
  for (const ScreenRect& screen : {ScreenRect{0, 0, 1920, 1080}, ScreenRect{0, 0, 1366, 768}}) {
    const ScreenRect report = PlaceBeside(main, 700, 600, 0, {screen});
    EXPECT_FALSE(Intersect(report, main)) << screen.width;
    EXPECT_TRUE(RoomRightOf(main, 700, {screen}));
  }
  EXPECT_FALSE(RoomRightOf(main, 700, {{0, 0, 1000, 700}}));
  EXPECT_EQ(ScreenOf({5000, 5000, 1, 1}, wide), &wide.front());
  EXPECT_EQ(ScreenOf(main, {}), nullptr);
}

// A window goes where it is wanted when that is on the screen and clear of the bars to keep
// clear, else to the nearest place that is; it loses height only when no place of its full
// height is clear, and it always ends wholly on the screen.
TEST(WindowGeometry, WindowsStayOnTheScreenAndOffTheOtherWindowsBars) {
  const ScreenRect screen{0, 0, 1024, 768};
  const ScreenRect mainBars{8, 8, 560, 50};     // the main window's title and menu bars
  const ScreenRect reportBars{580, 8, 440, 30};  // the Report window's, beside it
  struct Case {
    const char* what;
    ScreenRect want;
    std::vector<ScreenRect> bars;
    int32_t minHeight;
    ScreenRect expect;
  };
  const Case cases[] = {
      {"clear already", {580, 60, 400, 300}, {mainBars, reportBars}, 100, {580, 60, 400, 300}},
      {"past the right edge: moved in", {900, 100, 400, 300}, {}, 100, {624, 100, 400, 300}},
      {"below the screen: moved up", {100, 600, 400, 300}, {}, 100, {100, 468, 400, 300}},
      {"larger than the screen: shrunk", {-50, -50, 2000, 1000}, {}, 100, {0, 0, 1024, 768}},
      {"over the Report's menus: just below them", {580, 8, 300, 200}, {mainBars, reportBars}, 100,
       {580, 38, 300, 200}},
      {"over both bars: below the nearer", {500, 8, 300, 200}, {mainBars, reportBars}, 100,
       {500, 58, 300, 200}},
      {"no room below: beside the bars", {0, 0, 400, 740}, {{0, 0, 500, 40}}, 700, {500, 0, 400, 740}},
      {"no full height anywhere: shorter, below the bars", {0, 0, 1024, 768}, {{0, 0, 1024, 40}}, 300,
       {0, 40, 1024, 728}},
      {"nothing clear: fitted on the screen", {0, 0, 1024, 768}, {{0, 0, 1024, 700}}, 300, {0, 0, 1024, 768}},
      {"taller than the room below the bars: over as little of them as it can", {0, 0, 1000, 700},
       {{0, 0, 600, 100}, {600, 0, 424, 40}}, 700, {24, 68, 1000, 700}},
  };
  for (const Case& c : cases) {
    const ScreenRect r = PlaceClear(c.want, screen, c.bars, c.minHeight);
    EXPECT_EQ(r.left, c.expect.left) << c.what;
    EXPECT_EQ(r.top, c.expect.top) << c.what;
    EXPECT_EQ(r.width, c.expect.width) << c.what;
    EXPECT_EQ(r.height, c.expect.height) << c.what;
  }
  // On a screen left of the primary one, at negative coordinates.
  const ScreenRect left{-1280, 0, 1280, 1024};
  const ScreenRect r = FitInside({-1400, 900, 600, 400}, left);
  EXPECT_EQ(r.left, -1280);
  EXPECT_EQ(r.top, 624);
}

// A window placed by the program keeps its frame off the other windows' bars and, where
// the screen has the room, its own bars out from under their frames, shrunk to two thirds
// of its size at most (not at all when its least size is its size); without that room it
// keeps its size and the others' bars clear, with as little of its own bars under their
// frames as the screen allows.
TEST(WindowGeometry, WindowsPlacedApartKeepEachOthersMenusInSight) {
  const ScreenRect main{8, 8, 563, 400}, mainBars{8, 8, 563, 50};
  struct Case {
    const char* what;
    ScreenRect screen;
    ScreenRect report;
    ScreenRect want;
    int32_t ownBars;
    bool shrinks;  // its least size 100 by 100, else its size
    ScreenRect expect;
  };
  const Case cases[] = {
      {"room below the main window, left of the Report", {0, 0, 1600, 1000}, {583, 8, 685, 740},
       {100, 100, 602, 660}, 50, true, {0, 408, 583, 592}},
      {"a shorter screen: shrunk by a third at most", {0, 0, 1600, 850}, {583, 8, 685, 740},
       {100, 100, 602, 660}, 50, true, {0, 408, 583, 442}},
      // Its bars under the main window's frame from its left edge, under the Report's from
      // 583 on: 8 pixels fewer at the screen's left edge.
      {"no room at two thirds of the size: its bars under the others as little as it can", {0, 0, 1024, 768},
       {583, 8, 441, 740}, {100, 100, 602, 660}, 50, true, {0, 100, 602, 660}},
      // Only the right part of its bars under the Report's frame, the main window clear.
      {"no room at its size, which it keeps: at the screen's right edge", {0, 0, 1600, 1000}, {583, 8, 685, 740},
       {100, 100, 602, 660}, 50, false, {998, 100, 602, 660}},
      {"apart already", {0, 0, 1600, 1000}, {583, 8, 685, 740}, {583, 760, 300, 200}, 50, true,
       {583, 760, 300, 200}},
      {"no bars of its own: off the others' bars only", {0, 0, 1600, 1000}, {583, 8, 685, 740},
       {300, 20, 400, 300}, 0, true, {300, 58, 400, 300}},
  };
  for (const Case& c : cases) {
    ApartFrom others;
    others.bars = {mainBars, {c.report.left, c.report.top, c.report.width, 50}};
    others.frames = {main, c.report};
    others.ownBars = c.ownBars;
    others.minWidth = c.shrinks ? 100 : c.want.width;
    others.minHeight = c.shrinks ? 100 : c.want.height;
    const ScreenRect r = PlaceApart(c.want, c.screen, others);
    EXPECT_EQ(r.left, c.expect.left) << c.what;
    EXPECT_EQ(r.top, c.expect.top) << c.what;
    EXPECT_EQ(r.width, c.expect.width) << c.what;
    EXPECT_EQ(r.height, c.expect.height) << c.what;
  }
}

TEST(FileFilters, PairsBecomeQtNameFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Omrex cluster (*.cls)|*.cls", "Omrex cluster (*.cls)"},
      {"Networks|*.net;*.mat|All files (*.*)|*.*", "Networks (*.net *.mat);;All files (*.*)"},
      {"Networks (*.net, *.mat)|*.net;*.mat", "Networks (*.net, *.mat)"},
      {"Report (old)|*.rep", "Report (old) (*.rep)"},
      {"Text files (*.txt)", "Text files (*.txt)"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(QtNameFilters(in), want) << in;
}

}  // namespace
}  // namespace omrex
