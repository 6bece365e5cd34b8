// The MDL molfile export: what RDKit and OpenBabel read of it, the elements of the classes,
// the networks too large for the format, and the replay of its log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include "draw/draw_commands.h"
#include "export/export3d_fixture.h"
#include "export/export3d_commands.h"
#include "export/molfile_writer.h"
#include "macro/command_catalog.h"
#include "model/replay/replay_frame.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

class MolfileTest : public Export3dTest {
 protected:
  MolfileParams Params(const std::string& name, double factor = 1.0) {
    MolfileParams p;
    p.fileName = TempPath(name);
    p.withPartition = Drawing().DrawWithPartition;
    p.resizeFactor = factor;
    return p;
  }
  // Vertex 1 at the origin; an edge and both arcs between 1 and 2, an arc 2 -> 3, a loop
  // at 3 and an edge 3 - 4: bonds 1-2, 2-3 and 3-4.
  void Molecule() {
    Network(4, {{0.0, 0.0}, {0.25, 0.5}, {0.5, 0.25}, {1.0, 1.0}});
    Place(1, 0, 0, 0);
    Edge(1, 2);
    Arc(1, 2);
    Arc(2, 1);
    Arc(2, 3);
    Arc(3, 3);
    Edge(3, 4);
  }
};

// RDKit's atoms (symbol and coordinates) and bonds of the file, one per line.
const char* kRdkit = R"(
import sys
from rdkit import Chem
m = Chem.MolFromMolFile(sys.argv[1], sanitize=False, removeHs=False)
c = m.GetConformer()
for a in m.GetAtoms():
    p = c.GetAtomPosition(a.GetIdx())
    print(a.GetSymbol(), '%.4f %.4f %.4f' % (p.x, p.y, p.z))
for b in m.GetBonds():
    print('bond', b.GetBeginAtomIdx() + 1, b.GetEndAtomIdx() + 1, b.GetBondTypeAsDouble())
)";

TEST_F(MolfileTest, MoleculeReadersTakeTheFile) {
  Molecule();
  Partition({1, 2, 6, -37});  // white, red, blue; a negative class takes a palette row too
  Drawing().DrawWithPartition = true;
  ASSERT_TRUE(ExportMolfile(Params("mol1", 2.0)));
  const std::string file = TempPath("mol1.mol");
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.rfind(file + "\n  -ISIS-            3D\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\n    0.0000   20.0000    0.0000 "), std::string::npos);
  EXPECT_NE(text.find("\n  1  2  1  0\n  2  3  1  0\n  3  4  1  0\nM  END\n"), std::string::npos);
  EXPECT_TRUE(Logged("E 1 MDLMOL 1 0 0 \"" + file + "\" 2.000"));
  if (!HavePython("rdkit")) GTEST_SKIP() << "no RDKit";
  ASSERT_EQ(Python(kRdkit, file), 0) << PythonOutput();
  const std::string read = PythonOutput();
  const std::string e1(ColorNameToMageElement(1, Options().PartitionColors).c);
  const std::string e4(ColorNameToMageElement(-37, Options().PartitionColors).c);
  EXPECT_EQ(read.substr(0, read.find('\n')), e1 + " 0.0000 20.0000 0.0000") << read;
  EXPECT_NE(read.find("\n" + e4 + " 20.0000 0.0000 10.0000\n"), std::string::npos) << read;
  EXPECT_NE(read.find("bond 1 2 1.0\nbond 2 3 1.0\nbond 3 4 1.0\n"), std::string::npos) << read;
  if (!HaveProgram("obabel")) return;
  const std::string out = TempPath("ob.txt");
  std::system(("obabel -imol '" + file + "' -oxyz > '" + out + "' 2> '" + out + ".err'").c_str());
  const std::string xyz = ReadFile(out);
  EXPECT_EQ(xyz.rfind("4\n", 0), 0u) << xyz;
  EXPECT_NE(xyz.find("\n" + e4 + " "), std::string::npos) << xyz;
  EXPECT_NE(xyz.find(" 20.00000        0.00000       10.00000\n"), std::string::npos) << xyz;
  EXPECT_NE(ReadFile(out + ".err").find("1 molecule converted"), std::string::npos);
}

// The Draw Lines options choose the bonds; without any the file has atoms only.
TEST_F(MolfileTest, DrawnLinesOnly) {
  Molecule();
  const struct {
    bool arcs, edges;
    std::string bonds;
  } cases[] = {{true, true, "  3"}, {false, true, "  2"}, {true, false, "  2"}, {false, false, "  0"}};
  for (const auto& c : cases) {
    MolfileParams p = Params("lines.mol");
    p.drawArcs = c.arcs;
    p.drawEdges = c.edges;
    ASSERT_TRUE(ExportMolfile(p));
    const std::string text = ReadFile(TempPath("lines.mol"));
    EXPECT_NE(text.find("\n  4" + c.bonds + "  0  0"), std::string::npos) << c.arcs << c.edges;
    // Without a partition every atom is hydrogen.
    EXPECT_NE(text.find(" H   0  0  0"), std::string::npos);
  }
}

TEST_F(MolfileTest, MoreThan999AtomsOrBondsAreRefused) {
  for (int32_t n : {1000, 600}) {
    Network(n);
    if (n == 600)
      for (int32_t v = 2; v <= n; ++v) {
        Edge(1, v);
        Edge(2, v == 2 ? 3 : v);
      }
    ui.warnings.clear();
    EXPECT_FALSE(ExportMolfile(Params("big.mol"))) << n;
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], kMolfileTooLarge);
    EXPECT_FALSE(std::filesystem::exists(TempPath("big.mol")));
  }
  EXPECT_EQ(ReadFile(SessionLogFileName).find("MDLMOL"), std::string::npos);
}

// A resize factor beyond the atom block's fields keeps every coordinate in its ten
// characters.
TEST_F(MolfileTest, AHugeResizeFactorKeepsTheFieldsWidths) {
  Molecule();
  for (double factor : {1e308, -1e308, std::numeric_limits<double>::infinity()}) {
    ASSERT_TRUE(ExportMolfile(Params("huge.mol", factor)));
    const std::string text = ReadFile(TempPath("huge.mol"));
    std::istringstream in(text);
    std::string line;
    for (int k = 0; k < 4; ++k) std::getline(in, line);
    for (int atom = 0; atom < 4; ++atom) {
      ASSERT_TRUE(std::getline(in, line));
      EXPECT_EQ(line.size(), 69u) << line;
      EXPECT_EQ(line.find_first_of("abcdfghijklmnopqrstuvwxyz"), std::string::npos) << line;
    }
  }
}

TEST_F(MolfileTest, TheLogLineReplaysToTheSameFile) {
  Molecule();
  const std::string name = TempPath("r.mol");
  ui.Answer(name);
  ui.Answer("0.3");
  const CommandRecord* record = FindDrawWindowRecord("MDL1");
  ASSERT_NE(record, nullptr);
  CommandRun run("MDL1", NewNetworkMode::None);
  ASSERT_TRUE(record->ask(run));
  const std::string first = ReadFile(name);
  const std::string line = LogLines().back();
  EXPECT_EQ(line.rfind("E 1 MDLMOL 0 0 0 \"" + name + "\" 0.3", 0), 0u) << line;
  std::filesystem::remove(name);
  MacroLine macro(line);
  ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
  EXPECT_EQ(ReadFile(name), first);
}

}  // namespace
}  // namespace omrex::test
