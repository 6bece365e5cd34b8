// Matrix and block-density pictures: Ghostscript renders them, and the colour of every cell
// of the rendered picture is compared with the matrix the picture must show (by the
// permutation, the two modes, the partition's blocks); the report of the block densities,
// the header of the picture, labels that would break PostScript, and refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "export/block_density.h"
#include "export/export3d_fixture.h"
#include "export/matrix_picture.h"
#include "export/matrix_picture_commands.h"
#include "model/session/report.h"

namespace omrex::test {
namespace {

// A picture rendered by Ghostscript at one pixel per point, as RGB bytes.
struct Raster {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // The colour at PostScript point (x, y), y counted from the bottom.
  std::array<int, 3> At(double x, double y) const {
    const int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
    const size_t at = (static_cast<size_t>(py) * width + px) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Renders an EPS file with its bounding box as the page; false when Ghostscript fails.
bool Render(const std::string& eps, Raster& out) {
  const std::string ppm = eps + ".ppm";
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -sOutputFile='" + ppm +
                          "' '" + eps + "' > /dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic;
  // A comment line may follow the magic number.
  while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
  in >> out.width >> out.height >> maxval;
  in.get();
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
  return magic == "P6" && in.good();
}

class MatrixPictureTest : public Export3dTest {
 protected:
  MatrixPictureParams Params(const std::string& name) {
    MatrixPictureParams p;
    p.fileName = TempPath(name);
    return p;
  }
  // The grey level (0..255) expected of a cell with the largest value vmax holding w.
  static int Grey(double w, double vmax) { return static_cast<int>(std::lround(255 * std::clamp(1 - w / vmax, 0.0, 1.0))); }

  // Checks every cell of a rendered picture of the layout against the expected grey levels
  // (-1: an empty cell, white; -2: a zero-valued line, green).
  void ExpectCells(const Raster& r, const MatrixLayout& L, const std::vector<std::vector<int>>& want) {
    for (int32_t k = 1; k <= L.R; ++k)
      for (int32_t p = 1; p <= L.C; ++p) {
        const double x = L.m + p * L.c + L.c / 2.0, y = L.H - k * L.c + L.c / 2.0;
        const std::array<int, 3> got = r.At(x, y);
        const int w = want[static_cast<size_t>(k - 1)][static_cast<size_t>(p - 1)];
        if (w == -2) {
          EXPECT_TRUE(got[1] > got[0] + 60 && got[1] > got[2] + 60)
              << "cell " << k << "," << p << ": " << got[0] << " " << got[1] << " " << got[2];
        } else {
          const int g = w == -1 ? 255 : w;
          for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], g, 3) << "cell " << k << "," << p << " channel " << ch;
        }
      }
  }
};

// Arcs 1 -> 2 (value 4), 3 -> 1 (2) and an edge 2 - 4 (1), a zero-valued arc 4 -> 5 and a
// loop at 5 (4): the rendered cells are the adjacency matrix, in vertex order and by a
// permutation.
TEST_F(MatrixPictureTest, CellsAreTheAdjacencyMatrix) {
  Network(5);
  Label(1, "a(b");
  Label(2, "c\\");
  Label(3, "\xC3\xBC\xE4\xB8\xAD");
  Arc(1, 2, 4.0);
  Arc(3, 1, 2.0);
  Edge(2, 4, 1.0);
  Arc(4, 5, 0.0);
  Arc(5, 5, 4.0);
  // value[u][v] by vertex.
  std::map<std::pair<int, int>, double> value = {{{1, 2}, 4}, {{3, 1}, 2}, {{2, 4}, 1}, {{4, 2}, 1}, {{4, 5}, 0}, {{5, 5}, 4}};
  for (bool permuted : {false, true}) {
    std::vector<int32_t> order = {1, 2, 3, 4, 5};
    MatrixPictureParams p = Params(permuted ? "perm.eps" : "plain.eps");
    if (permuted) {
      order = {3, 5, 1, 4, 2};
      CurrentPermutation = NewPartition(PermutationList, CurrentPermutation, 5, true);
      for (int k = 1; k <= 5; ++k) CurrentPermutation->p[static_cast<size_t>(k)] = order[static_cast<size_t>(k - 1)];
      p.usePermutation = true;
    }
    ASSERT_TRUE(ExportMatrixEps(p));
    const std::string text = ReadFile(p.fileName);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 365 395\n"), std::string::npos);
    EXPECT_NE(text.find("(Omrex - shadow [0.00,4.00]) show"), std::string::npos);
    EXPECT_NE(text.find("(a{b) show"), std::string::npos);
    EXPECT_NE(text.find("(c\\\\) show"), std::string::npos);
    if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
    Raster r;
    ASSERT_TRUE(Render(p.fileName, r)) << text;
    std::vector<std::vector<int>> want(5, std::vector<int>(5, -1));
    for (const auto& [uv, w] : value) {
      int row = 0, col = 0;
      for (int k = 0; k < 5; ++k) {
        if (order[static_cast<size_t>(k)] == uv.first) row = k;
        if (order[static_cast<size_t>(k)] == uv.second) col = k;
      }
      want[static_cast<size_t>(row)][static_cast<size_t>(col)] = w == 0 ? -2 : Grey(w, 4);
    }
    ExpectCells(r, MatrixLayoutOf(5, 5), want);
  }
}

// Letters beyond ASCII in the labels are written in the code page and drawn as themselves:
// the picture renders exactly as one that names the glyphs of its first label, while a
// character the code page lacks stays "?".
TEST_F(MatrixPictureTest, LabelsBeyondAsciiShowTheirLetters) {
  Network(2);
  Label(1, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9E" "a-b\xE2\x80\x9C \xE2\x82\xAC'`\xC5\xA1\xE2\x80\x94");
  Label(2, "\xC5\x82");
  Edge(1, 2);
  ASSERT_TRUE(ExportMatrixEps(Params("latin.eps")));
  const std::string text = ReadFile(TempPath("latin.eps"));
  const std::string row = "(Gr\xFC\xDF" "e \x84" "a-b\x93 \x80'`\x9A\x97) show";
  ASSERT_NE(text.find(row), std::string::npos) << text;
  EXPECT_NE(text.find("(?) show"), std::string::npos);
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  std::string named = text;
  named.replace(named.find(row), row.size(),
                "/G glyphshow /r glyphshow /udieresis glyphshow /germandbls glyphshow /e glyphshow /space glyphshow "
                "/quotedblbase glyphshow /a glyphshow /hyphen glyphshow /b glyphshow /quotedblleft glyphshow "
                "/space glyphshow /Euro glyphshow /quotesingle glyphshow /grave glyphshow /scaron glyphshow "
                "/emdash glyphshow");
  std::ofstream(TempPath("named.eps"), std::ios::binary) << named;
  Raster ours, reference;
  ASSERT_TRUE(Render(TempPath("latin.eps"), ours));
  ASSERT_TRUE(Render(TempPath("named.eps"), reference));
  EXPECT_TRUE(ours.rgb == reference.rgb);
  // Not vacuous: the label left out draws something else.
  named.replace(named.find("/udieresis glyphshow"), 20, "");
  std::ofstream(TempPath("named.eps"), std::ios::binary) << named;
  ASSERT_TRUE(Render(TempPath("named.eps"), reference));
  EXPECT_FALSE(ours.rgb == reference.rgb);
}

// A 2-mode network: rows for the first mode, columns for the second.
TEST_F(MatrixPictureTest, TwoModeRowsAndColumns) {
  Network(5);
  CurrentNetwork->dimen2 = 2;
  Edge(1, 3, 2.0);
  Edge(2, 5, 1.0);
  Edge(1, 4, 2.0);
  ASSERT_TRUE(ExportMatrixEps(Params("two.eps")));
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  Raster r;
  ASSERT_TRUE(Render(TempPath("two.eps"), r));
  const MatrixLayout L = MatrixLayoutOf(2, 3);
  EXPECT_EQ(r.width, L.W + 20);
  ExpectCells(r, L, {{0, 0, -1}, {-1, -1, Grey(1, 2)}});
}

// The cell size, font and margin by the smaller side.
TEST_F(MatrixPictureTest, LayoutBySize) {
  const struct {
    int32_t R, C;
    int64_t c, f, m, W;
  } cases[] = {{10, 10, 30, 18, 165, 495}, {20, 20, 20, 15, 110, 530}, {12, 40, 30, 18, 165, 1395}, {26, 30, 10, 8, 55, 365}};
  for (const auto& c : cases) {
    const MatrixLayout L = MatrixLayoutOf(c.R, c.C);
    EXPECT_EQ(L.c, c.c);
    EXPECT_EQ(L.f, c.f);
    EXPECT_EQ(L.m, c.m);
    EXPECT_EQ(L.W, c.W);
  }
}

// Clusters along the permutation 1 1 2 2 1: boundaries before positions 3 and 5; labels
// black, grey, black; the options' shapes render.
TEST_F(MatrixPictureTest, PartitionBoundariesAndOptions) {
  Network(5);
  Edge(1, 2, -1.0);
  Edge(3, 4, 1.0);
  Arc(5, 1, 0.0);
  CurrentPermutation = NewPartition(PermutationList, CurrentPermutation, 5, true);
  for (int k = 1; k <= 5; ++k) CurrentPermutation->p[static_cast<size_t>(k)] = k;
  Partition({1, 1, 2, 2, 1});
  MatrixPictureParams p = Params("part.eps");
  p.usePermutation = p.usePartition = true;
  ASSERT_TRUE(ExportMatrixEps(p));
  std::string text = ReadFile(p.fileName);
  EXPECT_NE(text.find("Gray setcmykcolor\n5 "), std::string::npos);
  // Rows 3 and 5 start new clusters: a horizontal and a vertical line each.
  EXPECT_NE(text.find("Solid 165 285 360 285 se\nSolid 255 165 255 360 se\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Solid 165 225 360 225 se\nSolid 315 165 315 360 se\n"), std::string::npos);
  for (bool grey : {false, true}) {
    p.options.shapesBySign = true;
    p.options.greyScale = grey;
    p.options.partitionColours = true;
    p.options.labelsTopRight = grey;
    ASSERT_TRUE(ExportMatrixEps(p));
    if (!HaveGhostscript()) continue;
    Raster r;
    EXPECT_TRUE(Render(p.fileName, r)) << ReadFile(p.fileName);
  }
}

TEST_F(MatrixPictureTest, RefusedInputs) {
  Network(3);
  CurrentPermutation = NewPartition(PermutationList, CurrentPermutation, 3, true);
  CurrentPermutation->p = {0, 1, 1, 3};
  MatrixPictureParams p = Params("bad.eps");
  p.usePermutation = true;
  EXPECT_FALSE(ExportMatrixEps(p));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "This is not a valid Permutation.");
  CurrentPermutation = NewPartition(PermutationList, CurrentPermutation, 4, true);
  EXPECT_FALSE(ExportMatrixEps(p));
  EXPECT_EQ(ui.warnings.back(), "Network and Permutation of equal size needed.");
  p.fileName = TempPath("no/such/m");
  p.usePermutation = false;
  EXPECT_FALSE(ExportMatrixEps(p));
  EXPECT_EQ(ui.warnings.back(), NotWrittenWarning(TempPath("no/such/m.eps"), ENOENT));
  EXPECT_FALSE(std::filesystem::exists(TempPath("bad.eps")));
}

// ---------------------------------------------------------------- block densities

TEST_F(MatrixPictureTest, BlockNumbering) {
  const std::vector<int32_t> classes = {0, 1, 1, 1, 2, 2, 2};
  const DensityBlocks b = BuildDensityBlocks(classes, 6, 0, 1);
  EXPECT_EQ(b.B, 4);
  EXPECT_EQ(b.blockOf, (std::vector<int32_t>{0, 1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(b.blockSize, (std::vector<int32_t>{0, 1, 1, 1, 3}));
  EXPECT_EQ(b.blockFirst, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  const DensityBlocks none = BuildDensityBlocks(classes, 6, 0, 0);
  EXPECT_EQ(none.B, 2);
}

// Classes 1 1 1 2 2 2, the first cluster in detail: the sums and structural densities of a
// 4 x 4 matrix, in the report and in the rendered picture.
TEST_F(MatrixPictureTest, StructuralDensities) {
  Network(6);
  Edge(1, 2);
  Arc(1, 4);
  Arc(1, 5);
  Edge(4, 5);
  Edge(5, 6);
  Arc(3, 6, -3.0);
  Partition({1, 1, 1, 2, 2, 2});
  BlockDensityParams p;
  p.fileName = TempPath("dens.eps");
  p.filterIndex = 2;
  p.rowCluster = p.columnCluster = 1;
  ASSERT_TRUE(ExportBlockDensityEps(p));
  const std::vector<std::string>& lines = ui.reportLines;
  const auto densities =
      std::find(lines.begin(), lines.end(), "Density (structural) of lines among clusters and vertices in selected clusters");
  ASSERT_NE(densities, lines.end()) << testing::PrintToString(lines);
  const std::vector<std::string> sums(lines.begin(), densities), dens(densities, lines.end());
  auto has = [](const std::vector<std::string>& in, const std::string& line) {
    return std::find(in.begin(), in.end(), line) != in.end();
  };
  const std::string blanks(10, ' ');
  // The column heads: the vertices of cluster 1 and class 2 with its size above it.
  EXPECT_TRUE(has(sums, std::string(21 + 30, ' ') + "         3")) << testing::PrintToString(sums);
  EXPECT_TRUE(has(sums, std::string(30, ' ') + "1" + std::string(9, ' ') + "2" + std::string(9, ' ') + "3" +
                            std::string(8, ' ') + "#2"));
  // Sums: vertex 1 against vertex 2 (the edge) and against class 2 (two arcs); class 2
  // against itself: two edges, both ways.
  EXPECT_TRUE(has(sums, "         3-        #2         0         0         0         4"));
  EXPECT_TRUE(has(sums, std::string(20, ' ') + "1         0         1         0         2"));
  // Densities: vertex 1 against class 2 by 1 x 3, class 2 against itself by 3 x 2.
  EXPECT_TRUE(has(dens, std::string(20, ' ') + "1     0.000     1.000     0.000     0.667")) << testing::PrintToString(dens);
  EXPECT_TRUE(has(dens, std::string(20, ' ') + "3     0.000     0.000     0.000    -1.000"));
  EXPECT_TRUE(has(dens, std::string(19, ' ') + "#2     0.000     0.000     0.000     0.667"));
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  Raster r;
  ASSERT_TRUE(Render(p.fileName, r)) << ReadFile(p.fileName);
  const MatrixLayout L = MatrixLayoutOf(4, 4);
  // Grey 1 - |d|; the negative density a red square.
  const std::array<int, 3> red = r.At(L.m + 4 * L.c + L.c / 2.0, L.H - 3 * L.c + L.c / 2.0);
  EXPECT_TRUE(red[0] > 200 && red[1] < 80 && red[2] < 80);
  EXPECT_NEAR(r.At(L.m + 4 * L.c + L.c / 2.0, L.H - 4 * L.c + L.c / 2.0)[0], std::lround(255 * (1 - 4.0 / 6)), 3);
  EXPECT_NEAR(r.At(L.m + 2 * L.c + L.c / 2.0, L.H - 1 * L.c + L.c / 2.0)[0], 0, 3);
  EXPECT_NEAR(r.At(L.m + 1 * L.c + L.c / 2.0, L.H - 1 * L.c + L.c / 2.0)[0], 255, 3);
}

// A delta density of a vertex against a class block: the sum by the most lines from one
// vertex into the block.
TEST_F(MatrixPictureTest, DeltaDensityAndTooManyBlocks) {
  Network(5);
  Arc(1, 2);
  Arc(1, 3);
  Arc(1, 4, 1.0);
  Partition({1, 2, 2, 2, 2});
  BlockDensityParams p;
  p.fileName = TempPath("delta.eps");
  p.filterIndex = 2;
  p.rowCluster = 1;
  p.columnCluster = 0;
  p.kind = 2;
  ASSERT_TRUE(ExportBlockDensityEps(p));
  // Vertex 1 against class 2: 3 lines, at most 3 from one vertex into the block.
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), std::string(20, ' ') + "1     0.000     1.000"),
            ui.reportLines.end())
      << testing::PrintToString(ui.reportLines);
  // Every vertex its own block along both sides: refused before anything is computed.
  Network(3000);
  std::vector<int32_t> classes(3000, 1);
  Partition(classes);
  p.columnCluster = 1;
  ui.warnings.clear();
  EXPECT_FALSE(ExportBlockDensityEps(p));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "Too many blocks: 3000 x 3000.");
}

}  // namespace
}  // namespace omrex::test
