// The vertex shapes of the exports: the built-in shapes and their hooks, the default
// shapes file and the reading of SHAPE blocks.
#include "export/shapes.h"
#include "model/session/export_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// Checks vertex shape records from two sources: built from the current settings, and read from a
// shapes file. A test adjusts the inputs or the export defaults, builds a record directly or asks
// a ShapeList for it by name, then compares fields and hook counts. The overwrite setting decides
// which source wins when both know a shape. Names are resolved in a deliberate order, because a
// list remembers the shape it read last and hands it out for names it cannot find.
constexpr double kPi = std::numbers::pi;

class ShapesTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetExportDefaults();
    // This is a pointer, not a copy, so what a test later changes in ExportDefaults() reaches the
    // shapes it builds.
    in.defaults = &ExportDefaults();
  }
  void TearDown() override {
    // The defaults outlive the fixture, so a changed value would otherwise leak into later tests
    // of the same process.
    ResetExportDefaults();
    OmrexTest::TearDown();
  }
  ShapeInputs in;
};

TEST_F(ShapesTest, BuiltinBoxWithTheDefaults) {
  const ShapeRecord box = BuildBuiltinShape(in, kBox, "box");
  EXPECT_EQ(box.proc, "box");
  EXPECT_EQ(box.s_size, 10);
  EXPECT_EQ(box.x_fact, 1);
  EXPECT_EQ(box.y_fact, 1);
  EXPECT_EQ(box.bw, 0.5);
  EXPECT_EQ(box.phi, 0);
  EXPECT_EQ(box.r, 0);
  EXPECT_EQ(box.q, 0.001);
  EXPECT_EQ(box.ic, "LightOrange");
  EXPECT_EQ(box.bc, "Brown");
  EXPECT_EQ(box.lc, "Maroon");
  EXPECT_EQ(box.fos, 15);
  EXPECT_EQ(box.lr, 20);
  EXPECT_EQ(box.lphi, 285);
  EXPECT_EQ(box.font, "Helvetica");
  // The centre comes first, then one hook per degree, so the index equals the angle. Hook 45 is
  // the corner of a square of half side 10, at sqrt(10 * 10 + 10 * 10) = sqrt(200); hook 360
  // closes the round with angle 0, not 2 pi.
  ASSERT_EQ(box.hooks.size(), 361u);
  EXPECT_NEAR(box.hooks[45].radius, std::sqrt(200.0), 1e-12);
  EXPECT_NEAR(box.hooks[45].angle, kPi / 4, 1e-12);
  EXPECT_NEAR(box.hooks[360].radius, 10, 1e-12);
  EXPECT_NEAR(box.hooks[360].angle, 0, 1e-12);
}

TEST_F(ShapesTest, SizesTypesAndOutlines) {
  ExportDefaults().Edit11 = "2";
  in.E = 2;
  in.vertexScale = 2;
  const ShapeRecord box = BuildBuiltinShape(in, kBox, "box");
  EXPECT_EQ(box.s_size, 20);
  // Box and triangle carry the enlargement differently: the box has s_size 20 and x_fact 2, which
  // multiply to 40, while the triangle has 40 in s_size itself.
  EXPECT_EQ(box.x_fact * box.s_size, 40);
  EXPECT_EQ(BuildBuiltinShape(in, kTriangle, "triangle").s_size, 40);
  EXPECT_EQ(BuildBuiltinShape(in, kTriangle, "triangle").hooks.size(), 301u);
  EXPECT_EQ(BuildBuiltinShape(in, kHouse, "house").hooks.size(), 58u);

  // Edit11 stays "2" until TearDown; just these two inputs go back to 1.
  in.E = 1;
  in.vertexScale = 1;
  const ShapeRecord man = BuildBuiltinShape(in, kMan, "man");
  EXPECT_NEAR(man.x_fact, 0.3, 1e-7);
  ASSERT_EQ(man.hooks.size(), 172u);
  EXPECT_NEAR(man.hooks[1].radius, 65, 1e-12);
  // The outline passes (2, 64.817) right after the top and ends at its mirror point (-2, 64.817),
  // hook 171.
  EXPECT_NEAR(man.hooks[2].radius, std::hypot(2, 64.817), 1e-12);
  EXPECT_NEAR(man.hooks[171].angle, PolarAngle({-2, 64.817}), 1e-12);
  EXPECT_EQ(BuildBuiltinShape(in, kWoman, "woman").hooks.size(), 150u);

  const ShapeRecord empty = BuildBuiltinShape(in, kEmpty, "empty");
  EXPECT_EQ(empty.fos, 1);
  EXPECT_EQ(empty.lc, "White");
  EXPECT_EQ(empty.hooks.size(), 1u);

  // With eps off the font comes from svgFont and no longer from the Helvetica seen in the first
  // test.
  in.eps = false;
  in.svgFont = "Arial";
  EXPECT_EQ(BuildBuiltinShape(in, kBox, "box").font, "Arial");
}

TEST_F(ShapesTest, TheFallbackFollowsTheShapeChoice) {
  // Choice 4 selects the house, which the list holds under the name "circdef" with the same 58
  // hooks as the built-in one.
  ExportDefaults().Shape = 4;
  ShapeList list(in, TempPath("none.cfg"));
  const ShapeRecord* fallback = list.Find("circdef");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->proc, "house");
  EXPECT_EQ(fallback->hooks.size(), 58u);
  // A name without a block and no file: the fallback; names compare exactly.
  EXPECT_EQ(list.Resolve("Box"), fallback);
  EXPECT_EQ(list.Find("box"), nullptr);
}

TEST_F(ShapesTest, TheDefaultShapesFile) {
  const std::vector<std::string> lines = DefaultShapesFileLines();
  EXPECT_EQ(lines.front(), "SHAPE BOX");
  EXPECT_EQ(lines[16], "HOOKS CART");
  EXPECT_EQ(lines[17], "10 0.2");
  // The 400 points lie 0.2 apart along the 80 units round a square of half side 10, starting just
  // past (10, 0) and ending on it.
  EXPECT_EQ(lines[16 + 400], "10 0");
  // Returns the line k places after the first line equal to header, trailing spaces included.
  // Later blocks with the same header are not reached, and i + k must stay inside the list.
  auto after = [&](const std::string& header, size_t k) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == header) return lines[i + k];
    return std::string("missing");
  };
  EXPECT_EQ(after("HOOKS POLAR", 1), "9.890 1");
  // Line k of this block holds the angle of k degrees, except that 360 is written as 0.
  EXPECT_EQ(after("HOOKS POLAR", 45), "7.071 45");
  EXPECT_EQ(after("HOOKS POLAR", 90), "10 90");
  EXPECT_EQ(after("HOOKS POLAR", 360), "10 0");
  EXPECT_EQ(after("SHAPE EMPTY  ", 6), "ic White    ");
  EXPECT_EQ(after("SHAPE TRIANGLE", 17), "10.0 -10.0");
  EXPECT_EQ(after("SHAPE TRIANGLE", 18), "9.9 -9.8");
  EXPECT_EQ(after("SHAPE TRIANGLE", 117), "0.0 10.0");
  EXPECT_EQ(after("SHAPE TRIANGLE", 217), "-10.0 -10");
  EXPECT_EQ(after("SHAPE MAN", 17), "2 64.817");
  EXPECT_EQ(after("SHAPE WOMAN", 17), "-1.69 64.415");
  EXPECT_EQ(after("SHAPE HOUSE", 17), "7 -10");
  EXPECT_EQ(after("SHAPE HOUSE", 52), "0 10");
  EXPECT_EQ(after("SHAPE HOUSE", 53), "1 9.4");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2], "");

  // Written when missing, read back with the file's values when they are not overwritten.
  const std::string file = TempPath("shapes.cfg");
  WriteResult written = WriteResult::Written();
  ASSERT_EQ(EnsureShapesFile(file, written), ShapesFileState::Ready);
  EXPECT_EQ(ReadFile(file).substr(0, 14), "SHAPE BOX\nbox\n");
  // From here the file's block replaces the built-in values, which is why the box below is White
  // and Black instead of LightOrange and Brown.
  ExportDefaults().OverwriteShapes = false;
  ShapeList list(in, file);
  const ShapeRecord* box = list.Resolve("box");
  EXPECT_EQ(box->ic, "White");
  EXPECT_EQ(box->bc, "Black");
  EXPECT_EQ(box->bw, 1);
  // The file's 400 points and the centre, against 361 hooks for the built-in box.
  EXPECT_EQ(box->hooks.size(), 401u);
  EXPECT_EQ(list.Resolve("ellipse")->hooks.size(), 361u);
  EXPECT_EQ(list.Resolve("cross")->hooks.size(), 5u);
  // A name in capitals finds the block but is built as an ellipse, then takes the block.
  EXPECT_EQ(list.Resolve("BOX")->proc, "box");
  // A name without a block: the shape read last.
  EXPECT_EQ(list.Resolve("nothing")->name, "BOX");
}

TEST_F(ShapesTest, OverwrittenShapesKeepTheWindowsValues) {
  const std::string file = TempPath("shapes.cfg");
  ASSERT_TRUE(WriteDefaultShapesFile(file));
  ShapeList list(in, file);
  const ShapeRecord* box = list.Resolve("box");
  // The reset defaults leave overwriting on, so the file's White and its 400 points are ignored.
  EXPECT_EQ(box->ic, "LightOrange");
  EXPECT_EQ(box->hooks.size(), 361u);
  // The block is found but its values are not taken, so the record stays the ellipse it was first
  // built as.
  EXPECT_EQ(list.Resolve("BOX")->proc, "ellipse");
}

TEST_F(ShapesTest, BlocksReadAsWritten) {
  ExportDefaults().OverwriteShapes = false;
  const std::string file = WriteTemp("s.cfg",
                                     "SHAPE ring\n"
                                     "ellipse\n"
                                     "s_size 4\n"
                                     "\n"
                                     "ic 12\n"
                                     "font  Times-Roman\n"
                                     "HOOKS CIRC\n"
                                     "10 7\n"
                                     "ENDSHAPE\n"
                                     "SHAPE bare\n"
                                     "box\n"
                                     "HOOKS CART\n"
                                     "ENDSHAPE\n"
                                     "SHAPE odd\n"
                                     "box\n"
                                     "HOOKS WHAT\n"
                                     "1 2\n"
                                     "HOOKS POLAR\n"
                                     "\n"
                                     "5 90\n"
                                     "ENDSHAPE\n"
                                     "SHAPE zero\n"
                                     "box\n"
                                     "HOOKS CIRC\n"
                                     "ENDSHAPE\n"
                                     "SHAPE last\n");
  ShapeList list(in, file);
  const ShapeRecord* ring = list.Resolve("ring");
  EXPECT_EQ(ring->s_size, 4);
  // A number where a colour name belongs ends up as White.
  EXPECT_EQ(ring->ic, "White");
  // One space separates the key from its value; the second one stays in the font name.
  EXPECT_EQ(ring->font, " Times-Roman");
  // The line "10 7" means radius 10 in steps of 7 degrees. Since 51 * 7 = 357 falls short of a
  // full turn, a 52nd hook follows at 364, left unreduced; with the centre that makes 53.
  ASSERT_EQ(ring->hooks.size(), 53u);
  EXPECT_NEAR(ring->hooks[52].angle, 364 * kPi / 180, 1e-12);
  // An empty hooks section leaves the centre alone and does not bring back the built-in box's
  // hooks.
  EXPECT_EQ(list.Resolve("bare")->hooks.size(), 1u);
  // The point under the unknown kind WHAT adds no hook; reading resumes with the POLAR header.
  const ShapeRecord* odd = list.Resolve("odd");
  ASSERT_EQ(odd->hooks.size(), 3u);  // the centre, the empty line's centre hook, (5, 90)
  EXPECT_EQ(odd->hooks[1].radius, 0);
  EXPECT_NEAR(odd->hooks[2].angle, kPi / 2, 1e-12);
  // This must stay the last successful Resolve, as the next check expects "zero" to stand in.
  EXPECT_EQ(list.Resolve("zero")->hooks.size(), 1u);
  // A header on the file's last line is not found: the shape read last stands in.
  EXPECT_EQ(list.Resolve("last")->name, "zero");
}

// The default content goes only where no file is (or an empty one); any other file is
// someone's own and stays as it was.
TEST_F(ShapesTest, OnlyAMissingShapesFileIsWritten) {
  WriteResult written = WriteResult::Written();
  const std::string empty = WriteTemp("empty.cfg", "");
  ASSERT_EQ(EnsureShapesFile(empty, written), ShapesFileState::Ready);
  EXPECT_EQ(ReadFile(empty).substr(0, 9), "SHAPE BOX");
  const std::string own = WriteTemp("own.cfg", "SHAPE x\nbox\nENDSHAPE\n");
  // Ready also covers a file that was already there and has been left alone.
  ASSERT_EQ(EnsureShapesFile(own, written), ShapesFileState::Ready);
  EXPECT_EQ(ReadFile(own), "SHAPE x\nbox\nENDSHAPE\n");
  const std::string notes = WriteTemp("notes.txt", "nothing here\nshapes of things\n");
  // The lower-case "shapes of things" does not count as a SHAPE header.
  EXPECT_EQ(EnsureShapesFile(notes, written), ShapesFileState::NotShapes);
  EXPECT_EQ(ReadFile(notes), "nothing here\nshapes of things\n");
  EXPECT_EQ(EnsureShapesFile(TempPath(""), written), ShapesFileState::NotShapes);  // a folder
  // Missing parent folders are not created, and the reason comes back through the written
  // argument.
  EXPECT_EQ(EnsureShapesFile(TempPath("no/such/dir/shapes.cfg"), written),
            ShapesFileState::NotWritten);
  EXPECT_EQ(written.error(), ENOENT);
}

}  // namespace
}  // namespace omrex::test
