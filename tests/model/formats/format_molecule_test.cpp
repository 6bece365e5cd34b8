#include "model/formats/format_molecule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/formats/format_test_support.h"
#include "model/core/network.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

using test::EdgeView;
using test::FormatTest;
using test::LineView;

using MoleculeTest = FormatTest;

// ---------------------------------------------------------------- molecule lists

TEST_F(MoleculeTest, MoleculeListGivesOneNetworkPerMolecule) {
  ASSERT_TRUE(
      Read("water.mac\n3\nH 0.1 0.2 0.3 2\nO(1) 0 0 0 1 3\nH 0 0 0 2\n"
           "salt.mac\n2\nNa 1 2 3 2\nCl 0 0 0 1\n",
           "m.mac"));
  EXPECT_EQ(kind, NetworkInputKind::MoleculeList);
  ASSERT_EQ(ListLength(NetworkList), 2);
  const kaz water = NetworkList, salt = CurrentNetwork;
  EXPECT_EQ(water->vsebina, "1. " + path + " (3) [1]");
  EXPECT_EQ(salt->vsebina, "2. " + path + " (2) [2]");
  // Labels end at the punctuation of NextTokenPunct.
  EXPECT_EQ(water->vd[2]->id, "O");
  EXPECT_DOUBLE_EQ(water->vd[1]->z, 0.3);
  EXPECT_EQ(test::Lines(water), (std::vector<LineView>{EdgeView(1, 2), EdgeView(2, 3)}));
  EXPECT_EQ(salt->vd[1]->id, "Na");
  EXPECT_DOUBLE_EQ(salt->vd[1]->y, 2.0);
  EXPECT_EQ(test::Lines(salt), (std::vector<LineView>{EdgeView(1, 2)}));
}

TEST_F(MoleculeTest, LinesAfterTheLastMoleculeFailTheReadButKeepTheMolecules) {
  EXPECT_FALSE(Read("a.mac\n1\nC 0 0 0\nrest of the file\n", "n.mac"));
  ASSERT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork->vsebina, "1. " + path + " (1) [1]");
  // A neighbour outside the molecule stops the read.
  EXPECT_FALSE(Read("b.mac\n2\nC 0 0 0 5\nC 0 0 0\n", "o.mac"));
  EXPECT_EQ(ui.warnings.back(), "Error: Dimension does not match!");
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// Whatever ends the read after a molecule, also a next molecule taken for another kind or
// lines detection finds nothing in, the molecules read stay: the read warns and is logged.
TEST_F(MoleculeTest, FailedReadThatKeepsMoleculesWarnsAndLogsThem) {
  struct Case {
    const char* rest;     // the lines after a complete first molecule
    const char* warning;  // the last warning
  };
  const Case cases[] = {
      {"rest of the file\n", "I do not understand that format!"},
      {"\n", "I do not understand that format!"},
      {"b.mac\nno count line\n", "I do not understand that format!"},
      {"b.mac\n2\nC 0 0 0 5\nC 0 0 0\n", "Error: Dimension does not match!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    ResetGlobals();
    ui.Clear();
    std::remove(SessionLogFileName.c_str());
    EXPECT_FALSE(Read(std::string("a.mac\n2\nC 0 0 0 2\nO 0 0 0 1\n") + c.rest, "n.mac"));
    ASSERT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(CurrentNetwork->vsebina, "1. " + path + " (2) [1]");
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), c.warning);
    EXPECT_NE(ReadFile(SessionLogFileName).find("N 1 RDN \"" + path + "\" (2)\n"),
              std::string::npos);
  }
  // A file in which nothing is recognised still fails silently and logs nothing.
  ui.Clear();
  std::remove(SessionLogFileName.c_str());
  EXPECT_FALSE(Read("no network here\n", "p.mac"));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(ReadFile(SessionLogFileName).find("RDN"), std::string::npos);
}

// ---------------------------------------------------------------- MDL molfiles

const std::string kEthanol =
    "ethanol.mol\n"
    "  -ISIS-  04012612002D\n"
    "\n"
    "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.0000    1.0000   -0.5000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n"
    "  2  3  2  0\n"
    "  3  9  1  0\n"
    "M  CHG  1   3  -1\n"
    "M  END\n"
    "  1  3  1  0\n";

TEST_F(MoleculeTest, MolfileGivesAtomsAndBondsAndSkipsLinesThatNameNoAtoms) {
  // Found by its title line, and (named like a molecule list) by a count line that is no
  // number.
  for (const std::string name : {"x.txt", "ethanol.mol"}) {
    SCOPED_TRACE(name);
    ui.reportLines.clear();
    ASSERT_TRUE(Read(kEthanol, name));
    EXPECT_EQ(kind, NetworkInputKind::MdlMolfile);
    const kaz N = CurrentNetwork;
    ASSERT_EQ(N->dimen, 3);
    EXPECT_EQ(N->vd[1]->id, "C");
    EXPECT_EQ(N->vd[3]->id, "O");
    EXPECT_DOUBLE_EQ(N->vd[2]->x, 1.5);
    EXPECT_DOUBLE_EQ(N->vd[3]->z, -0.5);
    EXPECT_EQ(N->vd[1]->opis, N->vd[3]->opis);
    // Bond orders are not read; the bond to atom 9, the property line and what follows
    // "M  END" add nothing.
    EXPECT_EQ(test::Lines(N), (std::vector<LineView>{EdgeView(1, 2), EdgeView(2, 3)}));
    EXPECT_EQ(N->vsebina, IntStr(N->oznaka_tabele) + ". " + path + " (3)");
    // 5 for the header, the three atoms, the four lines after them and "M  END".
    EXPECT_TRUE(ReportHas("             13 lines read.")) << ::testing::PrintToString(ui.reportLines);
  }
}

TEST_F(MoleculeTest, MolfileEndingWithinTheAtomsFails) {
  EXPECT_FALSE(Read(kEthanol.substr(0, kEthanol.find("    1.5000")), "short.txt"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error: Dimension does not match!"});
  EXPECT_EQ(NetworkList, nullptr);
  EXPECT_EQ(NextNetworkNumber, 1);
}

// ---------------------------------------------------------------- ball-and-stick files

TEST_F(MoleculeTest, BallAndStickAtomsTakeTheirTypeAndBondsTheirLabels) {
  ASSERT_TRUE(
      Read(";molecule pic.bs\n"
           "second line\n"
           "bonds 200 100 50\n"
           "fourth\n"
           "fifth\n"
           "C=1.5 (255,0,0)\n"
           "O = 1.2 (0, 0, 255)\n"
           "C12: 0.1 0.2 0.3\n"
           "O1: 1 2 3\n"
           "Cl3: 0 0 1\n"
           "C2: 5 5 5\n"
           ";Bonds\n"
           "C12 O1\n"
           "O1 Cl3\n"
           "\n"
           "C12 nobody\n",
           "pic.bs"));
  EXPECT_EQ(kind, NetworkInputKind::BallAndStick);
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 4);
  EXPECT_EQ(N->vd[1]->id, "C");
  EXPECT_EQ(N->vd[3]->id, "Cl");
  EXPECT_DOUBLE_EQ(N->vd[1]->x, 0.1);
  EXPECT_DOUBLE_EQ(N->vd[1]->z, 0.3);
  EXPECT_EQ(*N->vd[1]->opis, " x_fact 1.5 y_fact 1.5 ic RGB(255,0,0)");
  EXPECT_EQ(*N->vd[2]->opis, " x_fact 1.2 y_fact 1.2 ic RGB(0,0,255)");
  EXPECT_EQ(N->vd[1]->opis, N->vd[4]->opis);  // equal texts share one record
  EXPECT_EQ(*N->vd[3]->opis, "");             // no definition of "Cl"
  // The first bond carries the bond colour; an unknown label names the last atom; the
  // blank line names no bond.
  EXPECT_EQ(test::Lines(N), (std::vector<LineView>{EdgeView(1, 2, 1, 1, " c 200 100 50"),
                                                   EdgeView(2, 3), EdgeView(1, 4)}));
}

TEST_F(MoleculeTest, BallAndStickWriterNamesTheFileAndReadsBackAsMoleculeList) {
  kaz N = Make(3);
  N->vd[1]->id = "C-1";
  N->vd[3]->id = "H atom";
  N->vd[2]->id = "O";
  N->vd[1]->x = 0.25;
  AddEdge(N, 1, 2);
  AddArc(N, 3, 2, 4.0);
  const std::string text = Save(N, NetworkSaveFormat::BallAndStick, "benz");
  EXPECT_EQ(text,
            "benz.bs\n3\n"
            "C-1    0.2500    0.0000    0.5000         2\n"
            "O    0.0000    0.0000    0.5000         1         3\n"
            "H_atom    0.0000    0.0000    0.5000         2\n");
  ASSERT_TRUE(ReadPath(savedPath));
  EXPECT_EQ(kind, NetworkInputKind::MoleculeList);
  const kaz R = CurrentNetwork;
  // Labels end at their first punctuation; the rest of the word is no coordinate.
  EXPECT_EQ(R->vd[1]->id, "C");
  EXPECT_DOUBLE_EQ(R->vd[1]->x, 0.25);
  EXPECT_EQ(R->vd[3]->id, "H_atom");
  EXPECT_EQ(test::SortedLines(R), (std::vector<LineView>{EdgeView(1, 2), EdgeView(2, 3)}));

  // The name line is the part after the last "/" or "\".
  Save(N, NetworkSaveFormat::BallAndStick, "dir\\mol\\ring.bs");
  EXPECT_EQ(ReadFile(savedPath).substr(0, 8), "ring.bs\n");
}

}  // namespace
}  // namespace omrex
