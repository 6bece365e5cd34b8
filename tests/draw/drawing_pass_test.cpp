// The drawing pass: what it draws and refuses, the size caps and AutoSize, and the picture
// files with their log lines.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/colours.h"
#include "draw/picture_output.h"
#include "draw/raster_canvas.h"
#include "draw_fixture.h"
#include "macro/command_catalog.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/selectors.h"

namespace omrex::test {
namespace {

// The Draw window as the pass sees it: counts what it is shown.
class TestHost : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string& c) override {
    caption = c;
    ++shows;
  }
  void Present(const RasterCanvas& picture) override {
    ++presents;
    width = picture.Width();
    height = picture.Height();
    picture.ReadRgb(rgb);
  }
  TColor PixelAt(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return RgbToTColor(rgb[at], rgb[at + 1], rgb[at + 2]);
  }
  std::string caption;
  int shows = 0, presents = 0, width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

class DrawingPassTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    InstallDrawWindowHost(&host);
    Drawing().ClientWidth = 200;
    Drawing().ClientHeight = 100;
  }
  TestHost host;
};

TEST_F(DrawingPassTest, NothingToDrawLeavesTheWindowAlone) {
  DrawNetwork(MarkLabels, true);  // no network
  EXPECT_EQ(host.presents, 0);
  CreateNetwork(CurrentNetwork, 0, 0);  // no vertex
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(host.presents, 0);
  Network(5, {{0.5, 0.5}});
  Options().MaxVerticesToDraw = 4;
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(host.presents, 0);
  Options().MaxVerticesToDraw = 5;
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(host.presents, 1);
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(DrawingPassTest, ShowsThePictureWithItsCaption) {
  Network(2, {{0.25, 0.5}, {0.75, 0.5}});
  CurrentNetwork->vsebina = "1. Pair";
  Partition({1, 3})->vsebina = "2. Classes";
  Drawing().DrawWithPartition = true;
  DrawNetwork(MarkLabels, true);
  ASSERT_EQ(host.presents, 1);
  EXPECT_EQ(host.caption, "1. Pair / C2. Classes");
  EXPECT_EQ(host.width, 200);
  EXPECT_EQ(host.height, 100);
  // The background, and vertex 1 filled with the colour of class 1 (Yellow).
  EXPECT_EQ(host.PixelAt(2, 2), DrawDefaults::BackGround);
  EXPECT_EQ(host.PixelAt(50, 50), RgbToTColor(255, 255, 0));
  // Without show the window's caption is left alone.
  DrawNetwork(MarkLabels, false);
  EXPECT_EQ(host.shows, 1);
  EXPECT_EQ(host.presents, 2);
}

TEST_F(DrawingPassTest, ObjectsOfAnotherSizeAreNotDrawn) {
  Network(3, {{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}});
  Partition({1, 2});
  Vector({1, 2});
  Drawing().DrawWithPartition = true;
  Drawing().DrawWithVector = true;
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(host.presents, 1);
  EXPECT_FALSE(Drawing().DrawWithPartition);
  EXPECT_FALSE(Drawing().DrawWithVector);
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(DrawingPassTest, ANetworkWithoutCoordinatesIsPlacedOnACircle) {
  Network(4);
  DrawNetwork(MarkLabels, true);
  const double expected[][2] = {{0.1, 0.5}, {0.5, 0.1}, {0.9, 0.5}, {0.5, 0.9}};
  for (int v = 1; v <= 4; ++v) {
    EXPECT_NEAR(CurrentNetwork->vd[v]->x, expected[v - 1][0], 1e-12) << v;
    EXPECT_NEAR(CurrentNetwork->vd[v]->y, expected[v - 1][1], 1e-12) << v;
  }
  // Vertex 1 elsewhere: every coordinate stays, also the other vertices at (0, 0).
  Network(3, {{0.3, 0.3}});
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(CurrentNetwork->vd[2]->x, 0.0);
  EXPECT_EQ(CurrentNetwork->vd[3]->y, 0.0);
}

TEST_F(DrawingPassTest, SizeCapsWarnAndStay) {
  Network(2, {{0.2, 0.5}, {0.8, 0.5}});
  Arc(1, 2, 50);
  DrawWindowOptions().DifferentWidths2 = true;
  Drawing().DrawLineSize = 5;
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Widths of lines reduced!"}));
  EXPECT_DOUBLE_EQ(Drawing().DrawLineSize, 3.8);
  EXPECT_DOUBLE_EQ(Drawing().DrawArrowSize, 7.0);  // 50 * 7 is below 600
  ui.warnings.clear();
  Arc(2, 1, -100);
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>{"Widths of lines reduced!", "Sizes of arrows reduced!"}));
  EXPECT_DOUBLE_EQ(Drawing().DrawLineSize, 1.9);
  EXPECT_DOUBLE_EQ(Drawing().DrawArrowSize, 5.9);
  // Arcs not drawn: their values do not count.
  ui.warnings.clear();
  DrawWindowOptions().Arcs1 = false;
  Drawing().DrawLineSize = 5;
  DrawNetwork(MarkLabels, true);
  EXPECT_TRUE(ui.warnings.empty());

  Vector({1000, 1});
  Drawing().DrawWithVector = true;
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Sizes of vertices reduced!"}));
  EXPECT_NEAR(Drawing().DrawVertexSize, 190 / std::sqrt(1000.0), 1e-12);
}

TEST_F(DrawingPassTest, AutoSizeGivesAMeanHalfSizeOfEight) {
  Network(2, {{0.2, 0.5}, {0.8, 0.5}});
  DrawWindowOptions().ofVertices1 = true;
  Drawing().DrawVertexSize = 3;
  DrawNetwork(MarkLabels, true);
  EXPECT_DOUBLE_EQ(Drawing().DrawVertexSize, 8.0);
  Drawing().DrawVertexSize = 0;
  DrawNetwork(MarkLabels, true);
  EXPECT_DOUBLE_EQ(Drawing().DrawVertexSize, 8.0);
  Vector({1, 9});
  Drawing().DrawWithVector = true;
  DrawNetwork(MarkLabels, true);
  const DrawScene s = CurrentScene();
  EXPECT_DOUBLE_EQ((VertexSize(s, 1, 0) + VertexSize(s, 2, 0)) / 2, 8.0);
  // Every value 0: no mean to scale by; the size stays finite and unchanged.
  Vector({0, 0});
  const double before = Drawing().DrawVertexSize;
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(Drawing().DrawVertexSize, before);
}

TEST_F(DrawingPassTest, ARunningDrawingIsNotStartedAgain) {
  Network(2, {{0.2, 0.5}, {0.8, 0.5}});
  // A host that asks for a redraw while the picture is shown, as a paint event would.
  struct Reentrant : TestHost {
    void Present(const RasterCanvas& p) override {
      TestHost::Present(p);
      DrawNetwork(MarkLabels, false);
    }
  } reentrant;
  InstallDrawWindowHost(&reentrant);
  DrawNetwork(MarkLabels, true);
  EXPECT_EQ(reentrant.presents, 1);
  EXPECT_FALSE(Drawing().Busy);
}

TEST_F(DrawingPassTest, ZoomHistoryEndsAtTheWholeSquare) {
  Network(2, {{0.2, 0.5}, {0.8, 0.5}});
  Drawing().ZoomHistory.push_back({0, 0, 1, 1});
  Drawing().ViewMaxX = 0.5;
  DrawNetwork(MarkLabels, true);
  EXPECT_TRUE(DrawMenus().zoomOut);
  EXPECT_TRUE(DrawMenus().zoomedInX);
  Drawing().ViewMaxX = 1;
  DrawNetwork(MarkLabels, true);
  EXPECT_TRUE(Drawing().ZoomHistory.empty());
  EXPECT_FALSE(DrawMenus().zoomOut);
}

TEST(ViewMappingTest, PixelsAndLayoutBothWays) {
  const ViewMapping m{{0.25, 0.0, 0.75, 0.5}, 400, 300};
  EXPECT_EQ(m.ScreenX(0.5), 200);
  EXPECT_EQ(m.ScreenY(0.25), 150);
  EXPECT_EQ(m.ScreenX(0.25 + 0.5 * 2.5 / 400), 2);  // 2.5 to even
  EXPECT_EQ(m.ScreenX(0.25 + 0.5 * 3.5 / 400), 4);  // 3.5 to even
  EXPECT_DOUBLE_EQ(m.WorldX(100), 0.375);
  EXPECT_DOUBLE_EQ(m.WorldY(300), 0.5);
  // A degenerate view box maps to 0 rather than to infinity.
  const ViewMapping flat{{0.5, 0.5, 0.5, 0.5}, 400, 300};
  EXPECT_EQ(flat.ScreenX(0.7), 0);
  EXPECT_EQ(RoundPixel(1e300), 1 << 30);
}

// ---------------------------------------------------------------- pictures

// The width, height and whether the pixels differ, read by an independent decoder;
// false when no decoder is installed.
struct Decoded {
  int width = 0, height = 0;
  bool varied = false;
};
bool DecodeJpeg(const std::string& path, Decoded& out) {
  std::string command;
  if (std::filesystem::exists("/usr/bin/djpeg")) {
    command = "/usr/bin/djpeg -pnm '" + path + "'";
  } else if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0) {
    command =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = "
        "Image.open(sys.argv[1]).convert('RGB'); "
        "sys.stdout.write('P6\\n%d %d\\n255\\n' % im.size); sys.stdout.flush(); "
        "sys.stdout.buffer.write(im.tobytes())\" '" +
        path + "'";
  } else {
    return false;
  }
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  std::string data;
  char buffer[65536];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) data.append(buffer, got);
  pclose(p);
  // P6 or P5 header: magic, width, height, maximum, one whitespace, pixels.
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  in >> magic >> out.width >> out.height >> maxval;
  const size_t start = static_cast<size_t>(in.tellg()) + 1;
  if (start >= data.size()) return true;
  for (size_t k = start + 1; k < data.size(); ++k)
    if (data[k] != data[start]) out.varied = true;
  return true;
}

class PictureTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    Drawing().ClientWidth = 160;
    Drawing().ClientHeight = 120;
    Network(3, {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}});
    Arc(1, 2);
    Edge(2, 3);
  }
  // Draws once with the picture file set, as the Export commands and replay do.
  void DrawTo(const std::string& name) {
    Drawing().PictureFileName = name;
    DrawNetwork(MarkLabels, false);
    Drawing().PictureFileName.clear();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename() != "log1.log") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PictureTest, FormatFollowsTheNameAndTheLogLineNamesWhatIsShown) {
  struct Case {
    const char* name;
    bool jpeg;
  } cases[] = {{"a.jpg", true}, {"a.jpeg", true}, {"a.JPG", false}, {"a.bmp", false},
               {"jp", false},   {"x", false},     {"a.jpe", true}};
  for (const Case& c : cases) EXPECT_EQ(IsJpegPictureName(c.name), c.jpeg) << c.name;

  const std::string jpg = TempPath("net.jpg");
  DrawTo(jpg);
  EXPECT_TRUE(Logged("E 1 JPEG 0 0 0 0 0 \"" + jpg + "\" 100 0"));
  const std::string bmp = TempPath("net.bmp");
  DrawTo(bmp);
  EXPECT_TRUE(Logged("E 1 BITMAP 0 0 0 0 0 \"" + bmp + "\""));
  const std::string upper = TempPath("net.JPG");
  DrawTo(upper);
  EXPECT_EQ(ReadFile(upper).substr(0, 2), "BM");
  EXPECT_EQ(ReadFile(jpg).substr(0, 2), "\xFF\xD8");
  EXPECT_TRUE(ui.warnings.empty());

  // With a partition, two vectors and the marks of the second and third partitions.
  Partition({1, 2, 3});
  Partition({0, 1, 1});
  Partition({2, 2, 2});
  CurrentSecondPartition = PartitionList->nasl;
  CurrentThirdPartition = PartitionList->nasl->nasl;
  CurrentPartition = PartitionList;
  Vector({1, 2, 3})->vsebina = "1. Sizes";
  vec* second = Vector({3, 2, 1});
  second->vsebina = "2. Heights";
  CurrentVector = VectorList;
  MainSelectors().Drugivekt.visible = true;
  MainSelectors().Drugivekt.text = second->vsebina;
  Drawing().DrawTag = 1;
  Drawing().DrawWithPartition = Drawing().DrawWithVector = true;
  DrawWindowOptions().PartitionClasses1 = true;
  DrawWindowOptions().UseThirdPartitionforColorofSymbols1 = true;
  DrawWindowOptions().CompressionQuality1Tag = 40;
  DrawWindowOptions().GreyScale2 = true;
  DrawTo(jpg);
  EXPECT_TRUE(Logged("E 1 JPEG 1 1 2 2 3 \"" + jpg + "\" 40 1"));
}

// A replayed JPEG line reads its quality and grey flag as they are read in every line: a
// quality above 0 is set (the writer takes at most 100), a grey flag above 0 sets grey scale,
// 0 or less keeps either as it is. The line logged is the picture written.
TEST_F(PictureTest, AReplayedQualityOrGreyFlagRunsAsTheLineReadsIt) {
  const CommandRecord* record = FindDrawWindowRecord("Run2");
  ASSERT_NE(record, nullptr);
  const std::string jpg = TempPath("q.jpg");
  const struct {
    const char* given;
    const char* logged;
  } cases[] = {{"257 0", "257 0"}, {"-1 7", "40 1"}, {"0 -1", "40 0"}, {"1000 3", "1000 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    DrawWindowOptions().CompressionQuality1Tag = 40;
    DrawWindowOptions().GreyScale2 = false;
    std::filesystem::remove(jpg);
    ui.Clear();
    MacroLine line("E 1 JPEG 0 0 0 0 0 \"" + jpg + "\" " + c.given);
    EXPECT_TRUE(record->replay(line, MacroSlotOffsets{}));
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
    EXPECT_EQ(ReadFile(jpg).substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(LogLines().back(), "E 1 JPEG 0 0 0 0 0 \"" + jpg + "\" " + c.logged);
  }
}

TEST_F(PictureTest, PicturesOpenInAnotherProgramWithTheirSize) {
  const std::string jpg = TempPath("karate.jpg");
  DrawTo(jpg);
  Decoded d;
  if (!DecodeJpeg(jpg, d)) GTEST_SKIP() << "neither djpeg nor python3-pil is installed";
  EXPECT_EQ(d.width, 160);
  EXPECT_EQ(d.height, 120);
  EXPECT_TRUE(d.varied);
  DrawWindowOptions().GreyScale2 = true;
  DrawTo(jpg);
  Decoded grey;
  ASSERT_TRUE(DecodeJpeg(jpg, grey));
  EXPECT_EQ(grey.width, 160);
  EXPECT_TRUE(grey.varied);
}

TEST_F(PictureTest, BitmapHeaderAndPixels) {
  const std::string bmp = TempPath("net.bmp");
  DrawTo(bmp);
  const std::string data = ReadFile(bmp);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(data[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3])) << 24;
  };
  ASSERT_EQ(data.size(), 54u + 160 * 3 * 120);
  EXPECT_EQ(u32(2), data.size());
  EXPECT_EQ(u32(18), 160u);
  EXPECT_EQ(u32(22), 120u);
  // The last row of the file is the top row of the picture: background, as blue, green, red.
  const RgbColour bg = ColourFromValue(DrawDefaults::BackGround);
  const size_t top = 54 + 119 * 160 * 3;
  EXPECT_EQ(static_cast<uint8_t>(data[top]), bg.b);
  EXPECT_EQ(static_cast<uint8_t>(data[top + 2]), bg.r);
  // An odd width pads each row to four bytes.
  std::vector<uint8_t> rgb(3 * 3 * 2, 7);
  ASSERT_TRUE(WriteBmpFile(TempPath("odd.bmp"), 3, 2, rgb));
  EXPECT_EQ(ReadFile(TempPath("odd.bmp")).size(), 54u + 12 * 2);
}

TEST_F(PictureTest, AFileThatCannotBeWrittenLeavesNothingAndLogsNothing) {
  const std::string missing = TempPath("no such folder/net.jpg");
  DrawTo(missing);
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{NotWrittenWarning(missing, ENOENT)}));
  const std::string folder = TempPath("taken.bmp");
  std::filesystem::create_directory(folder);  // a folder where the file should be
  DrawTo(folder);
  EXPECT_EQ(ui.warnings.size(), 2u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"taken.bmp"}));
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("E 1 "), std::string::npos) << line;
  // A picture too large to describe is refused before anything is written.
  std::vector<uint8_t> rgb(3);
  EXPECT_EQ(WriteJpegFile(TempPath("big.jpg"), 70000, 1, rgb, 100, false).error(), EINVAL);
  EXPECT_EQ(WriteBmpFile(TempPath("big.bmp"), 2, 2, rgb).error(), EINVAL);
  EXPECT_EQ(Files(), (std::vector<std::string>{"taken.bmp"}));
}

TEST_F(PictureTest, APictureWritesWhatALinkNamesAndADeviceInPlace) {
  namespace fs = std::filesystem;
  const std::string jpg = ".jpg", bmp = ".bmp";
  for (const std::string& ext : {jpg, bmp}) {
    SCOPED_TRACE(ext);
    // The link stays; the file it names holds the picture and keeps its mode.
    const std::string real = WriteTemp("real" + ext, "old");
    fs::permissions(real, fs::perms(0640));
    const std::string link = TempPath("link" + ext);
    fs::create_symlink(real, link);
    DrawTo(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real).substr(0, 2), ext == jpg ? "\xFF\xD8" : "BM");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms(0640));
  }
  EXPECT_TRUE(ui.warnings.empty());
  // Device nodes of the test's own, with the numbers of the null and the full device (never
  // the system's, which a picture renamed over them would replace for everyone).
  for (const std::string& ext : {jpg, bmp}) {
    SCOPED_TRACE(ext);
    const std::string null = TempPath("null" + ext), full = TempPath("full" + ext);
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
      GTEST_SKIP() << "no device node can be made here";
    const int64_t notWritten = FilesNotWritten();
    DrawTo(null);
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(FilesNotWritten(), notWritten);
    const std::string keyword = ext == jpg ? "JPEG" : "BITMAP";
    EXPECT_TRUE(Logged("E 1 " + keyword + " 0 0 0 0 0 \"" + null + "\"" + (ext == jpg ? " 100 0" : "")));
    // A full device: not written, counted, said, and not logged.
    DrawTo(full);
    EXPECT_EQ(ui.warnings, (std::vector<std::string>{NotWrittenWarning(full, ENOSPC)}));
    EXPECT_EQ(FilesNotWritten(), notWritten + 1);
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find(full), std::string::npos) << line;
    ui.warnings.clear();
    for (const std::string& node : {null, full}) EXPECT_TRUE(fs::is_character_file(node)) << node;
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"full.bmp", "full.jpg", "link.bmp", "link.jpg", "null.bmp",
                                               "null.jpg", "real.bmp", "real.jpg"}));
}

TEST_F(PictureTest, SoftCanvasPaintsShapes) {
  SoftRasterCanvas c(40, 30);
  c.SetBrush(RgbToTColor(255, 0, 0));
  c.SetPen({RgbToTColor(0, 0, 255), 1, PenStyle::Solid});
  c.FillRect({0, 0}, {40, 30});
  EXPECT_EQ(c.PixelAt(39, 29), RgbToTColor(255, 0, 0));
  c.SetBrush(RgbToTColor(0, 255, 0));
  c.Ellipse({10, 10}, {20, 20});
  EXPECT_EQ(c.PixelAt(15, 15), RgbToTColor(0, 255, 0));
  EXPECT_EQ(c.PixelAt(10, 15), RgbToTColor(0, 0, 255));
  EXPECT_EQ(c.PixelAt(9, 15), RgbToTColor(255, 0, 0));
  const std::array<PixelPoint, 3> tri = {{{25, 5}, {35, 5}, {30, 15}}};
  c.Polygon(tri);
  EXPECT_EQ(c.PixelAt(30, 8), RgbToTColor(0, 255, 0));
  c.Line({0, 29}, {39, 29});
  EXPECT_EQ(c.PixelAt(20, 29), RgbToTColor(0, 0, 255));
  // Far outside the surface: clamped, nothing painted, no long walk.
  c.Line({-2000000000, 5}, {2000000000, 5});
  c.Ellipse({-2000000000, -2000000000}, {2000000000, 2000000000});
}

}  // namespace
}  // namespace omrex::test

namespace omrex::test {
namespace {

class WindowEventsTest : public DrawingPassTest {
 protected:
  struct SizingHost : TestHost {
    void ApplyClientSize() override { ++applied; }
    int applied = 0;
  };
  void SetUp() override {
    DrawingPassTest::SetUp();
    InstallDrawWindowHost(&sizing);
    Network(2, {{0.2, 0.5}, {0.8, 0.5}});
  }
  SizingHost sizing;
};

TEST_F(WindowEventsTest, PaintAndResizeRedrawAsTheOptionsSay) {
  DrawWindowPainted();
  EXPECT_EQ(sizing.presents, 1);
  DrawWindowOptions().onpaint1 = false;
  DrawWindowPainted();
  EXPECT_EQ(sizing.presents, 1);
  DrawWindowResized(300, 150);
  EXPECT_EQ(sizing.presents, 2);
  EXPECT_EQ(sizing.width, 300);
  EXPECT_EQ(sizing.height, 150);
  // Real proportions: the window is fitted first, the resize that follows draws.
  DrawWindowOptions().RealProportions1 = true;
  DrawWindowResized(300, 150);
  EXPECT_EQ(sizing.applied, 1);
  EXPECT_EQ(Drawing().ClientWidth, 150);
  EXPECT_EQ(sizing.presents, 2);
  DrawWindowResized(150, 150);
  EXPECT_EQ(sizing.presents, 3);
  // Suspended drawing and a zoom rectangle being started draw nothing.
  DrawWindowDestroyed();
  DrawWindowOptions().onpaint1 = true;
  DrawWindowPainted();
  EXPECT_EQ(sizing.presents, 3);
  Drawing().MarkVerticesUsing = MarkLabels;
  Drawing().ViewMaxX = Drawing().ViewMinX = 0.3;
  Drawing().ViewMaxY = Drawing().ViewMinY = 0.3;
  DrawWindowPainted();
  EXPECT_EQ(sizing.presents, 3);
}

}  // namespace
}  // namespace omrex::test
