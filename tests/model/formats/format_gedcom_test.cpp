/*
 * Checks that GEDCOM genealogies become the expected networks, vectors and partitions, and that a
 * network can be saved as GEDCOM and read back. Options() picks the reading and has to be set
 * before Read: individuals with parent arcs and spouse edges when GedcomPgraph is off, otherwise
 * unmarried persons and couples, or individuals and families when BipartitePgraph is on as well.
 * Most tests pass kFamily, whole or with a few lines changed, to Read, then look at
 * CurrentNetwork, the object lists and the texts caught by ui. Vertices are numbered in the order
 * of the individuals' records, with families after them.
 */
#include "model/formats/format_gedcom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/commands/network_file_commands.h"
#include "model/formats/format_test_support.h"
#include "model/replay/replay_record.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

using test::ArcView;
using test::EdgeView;
using test::FormatTest;
using test::LineView;

// Marks in the expected vectors a vertex for which the file gives no value.
constexpr double M = MissingValue;

// A couple with a son and a daughter; the mother's birth line is followed by a place, not a
// date.
const std::string kFamily =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary \"Polly\" Brown\n1 SEX F\n1 BIRT\n2 PLAC Boston\n1 DEAT\n"
    "2 DATE ABT 1901\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Tom\n1 SEX M\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Ann\n1 SEX F\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1875\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 TRLR\n";

// Vertices count from 1, so slot 0 is dropped and element k of the result belongs to vertex k + 1.
std::vector<double> Values(const vec* v) { return {v->p.begin() + 1, v->p.end()}; }
std::vector<int32_t> Values(const clu1* c) { return {c->p.begin() + 1, c->p.end()}; }

class GedcomTest : public FormatTest {
 protected:
  // The vector whose label holds title.
  const vec* VectorTitled(const std::string& title) {
    // The title may be any part of the label and the first match in list order wins, so it has to
    // be long enough to tell, say, the vectors of men from those of women.
    for (const vec* v = VectorList; v; v = v->nasl)
      if (v->vsebina.find(title) != std::string::npos) return v;
    // ADD_FAILURE marks the test as failed but lets it run on, so a vector still has to be
    // returned; being static, it outlives the call.
    ADD_FAILURE() << "no vector " << title;
    static const vec none;
    return &none;
  }
};

TEST(GedcomYear, DateLinesGiveYears) {
  // The last number of the line counts, so a range gives its end. Short years are filled up: 5
  // gives 500, 18 gives 1800 and 186 gives 1860, while -500 stays as it is. Without a number after
  // DATE the result is MissingValue - 1, even if digits stand before the word.
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"2 DATE ABT 1850", 1850},
      {"2 DATE 12 MAR 1850", 1850},
      {"2 DATE 18", 1800},
      {"2 DATE 186", 1860},
      {"2 DATE 5", 500},
      {"2 DATE -500", -500},
      {"2 DATE 1850-1860", 1860},
      {"2 DATE BET 1850 AND 1860", 1860},
      {"2 DATE UNKNOWN", MissingValue - 1},
      {"12345 DATE", MissingValue - 1},
  };
  for (const auto& [line, year] : cases) EXPECT_EQ(ParseGedcomYear(line), year) << line;
  // The second argument is the default. It comes back when the identifier has no digits and also
  // when its number is 0.
  EXPECT_EQ(GedcomNumber(" @I123456789@ INDI", 7), 123456789);
  EXPECT_EQ(GedcomNumber(" @abc@ INDI", 7), 7);
  EXPECT_EQ(GedcomNumber(" @I0@ INDI", 7), 7);
}

// ---------------------------------------------------------------- Ore graphs

TEST_F(GedcomTest, OreGraphGivesParentArcsSpouseEdgesPartitionsAndVectors) {
  Options().GedcomPgraph = false;
  ASSERT_TRUE(Read(kFamily, "f.ged"));
  EXPECT_EQ(kind, NetworkInputKind::Gedcom);
  EXPECT_TRUE(ReportHas("         4 records about individuals."));
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 4);
  EXPECT_EQ(N->vsebina, "1. " + path + " (4)");
  EXPECT_EQ(N->vd[1]->id, "John /Smith/");
  // Double quotes in a name become hyphens; line labels, such as l "Tom" in the p-graph, are
  // themselves put between double quotes.
  EXPECT_EQ(N->vd[2]->id, "Mary -Polly- Brown");
  EXPECT_EQ(*N->vd[1]->opis, " triangle");
  EXPECT_EQ(*N->vd[2]->opis, " ellipse");
  // This compares the pointers, not the texts: vertices of the same sex share one shape record.
  EXPECT_EQ(N->vd[1]->opis, N->vd[3]->opis);
  // Both parents use relation 1 here, so number 2 is left out; it is taken when fathers and
  // mothers are kept apart.
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{1, "Parent"}, {3, "Spouse"}}));
  // Lines keeps the network's order: first the couple's edge, then both parents' arcs, child by
  // child. The edge has 3 as its value and as its relation.
  EXPECT_EQ(test::Lines(N), (std::vector<LineView>{EdgeView(1, 2, 3, 3, " k1 -4"), ArcView(1, 3),
                                                   ArcView(2, 3), ArcView(1, 4), ArcView(2, 4)}));

  ASSERT_EQ(ListLength(VectorList), 4);
  EXPECT_EQ(VectorList->vsebina, "1. INDI Numbers in N1 (4)");
  EXPECT_EQ(Values(VectorList), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(Values(VectorTitled("2. Year of Birth in N1 (4)")),
            (std::vector<double>{1850, M, M, M}));
  // The year stands once, in the family record, and goes to both spouses.
  EXPECT_EQ(Values(VectorTitled("3. Year of Marriage in N1 (4)")),
            (std::vector<double>{1875, 1875, M, M}));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{M, 1901, M, M}));
  EXPECT_EQ(CurrentVector->vsebina, "4. Year of Death in N1 (4)");
  ASSERT_EQ(ListLength(PartitionList), 2);
  EXPECT_EQ(PartitionList->vsebina, "1. Brothers/sisters partition of N1 (4)");
  // Children of one family share a class; 0 is for persons without a FAMC line.
  EXPECT_EQ(Values(PartitionList), (std::vector<int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Gender partition of N1 (4)");
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{1, 2, 1, 2}));
}

TEST_F(GedcomTest, OreGraphWithSeparateRelationsAndGodparents) {
  Options().GedcomPgraph = false;
  Options().OreMaleFemaleRelations = true;
  Options().OreGodparentRelation = true;
  std::string text = kFamily;
  // Tom's godmother is Mary; Ann's association has no "TYPE INDI" line and is not used.
  text.insert(text.find("1 FAMC @F1@\n0 @I4@"), "1 ASSO @I2@\n2 TYPE INDI\n2 RELA Godmother\n");
  text.insert(text.find("1 FAMC @F1@\n0 @F1@"), "1 ASSO @I1@\n2 RELA Godfather\n");
  ASSERT_TRUE(Read(text, "g.ged"));
  const kaz N = CurrentNetwork;
  // Godfather is listed although no line uses it: the labels follow from the options, not from the
  // relations found.
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{1, "Father"}, {2, "Mother"}, {3, "Spouse"},
                                         {4, "Godfather"}, {5, "Godmother"}}));
  // Parent arcs run from parent to child, but the godparent arc runs from the godchild, Tom (3),
  // to Mary (2).
  EXPECT_EQ(test::Lines(N),
            (std::vector<LineView>{
                EdgeView(1, 2, 3, 3, " k1 -4 p Solid "), ArcView(1, 3, 1, 1, " p Solid "),
                ArcView(2, 3, 2, 2, " p Dots "), ArcView(1, 4, 1, 1, " p Solid "),
                ArcView(2, 4, 2, 2, " p Dots "), ArcView(3, 2, 5, 5)}));
  EXPECT_EQ(RelationLabel(5, N->mulnet), "\"Godmother\"");
}

TEST_F(GedcomTest, IdentifiersOfAnyFormAndReferencesForwardOrUnknown) {
  Options().GedcomPgraph = false;
  // The family comes before its members, so its links can be resolved only after the individuals
  // are known. The child @nobody@ has no record and gives neither a vertex nor an arc.
  ASSERT_TRUE(
      Read("0 HEAD\n"
           "0 @F900@ FAM\n1 HUSB @P123456789@\n1 WIFE @mary@\n1 CHIL @nobody@\n"
           "0 @P123456789@ INDI\n1 NAME Big\n"
           "0 @mary@ INDI\n1 NAME Mary\n1 SEX F\n"
           "0 TRLR\n",
           "ids.ged"));
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 2);
  EXPECT_EQ(test::Lines(N), (std::vector<LineView>{EdgeView(1, 2, 3, 3, " k1 -4")}));
  // Identifier numbers are the digits; an identifier without digits takes the default.
  EXPECT_EQ(Values(VectorList), (std::vector<double>{123456789, 2}));
}

// A family record or a link whose identifier's number lies above the largest individual's
// number plus 1 names no one in the file: the read of the RDN line fails with the two
// messages, makes no object and gives the network's number back; a number within the
// bound that has no record adds nothing, without a word.
TEST_F(GedcomTest, IdentifierNumbersAboveTheIndividualsAreRefused) {
  const CommandRecord& read = NetworkFileCommands()[0];
  ASSERT_EQ(read.keyword, "RDN");
  struct Case {
    const char* from;  // a line of kFamily
    const char* to;    // put in its place
    bool ore = true, bipartite = false, godparents = false;
  };
  // The largest individual in kFamily is 4, so 5 still passes and 6 is the smallest number
  // refused. The digits alone count for the bound, so @P77@ is 77, and a family's own number is
  // held to the individuals' bound too.
  const Case cases[] = {
      {"1 CHIL @I4@", "1 CHIL @I900@"},
      {"1 HUSB @I1@", "1 HUSB @I6@"},
      {"1 WIFE @I2@", "1 WIFE @P77@"},
      {"0 @F1@ FAM", "0 @F7@ FAM"},
      {"1 FAMC @F1@\n0 @I4@", "1 ASSO @I9@\n2 TYPE INDI\n0 @I4@", true, false, true},
      {"1 CHIL @I4@", "1 CHIL @I900@", false, true},
      {"1 WIFE @I2@", "1 WIFE @I6@", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // The checks below expect empty lists, the next network number 1 and exactly one warning, so
    // nothing may be left from the case before.
    ResetGlobals();
    ui.Clear();
    Options().GedcomPgraph = !c.ore;
    Options().BipartitePgraph = c.bipartite;
    Options().OreGodparentRelation = c.godparents;
    std::string text = kFamily;
    const std::string from = c.from, to = c.to;
    text.replace(text.find(from), from.size(), to);
    const std::string file = WriteTemp("far.ged", text);
    MacroLine line("N 1 RDN \"" + file + "\" (4)");
    EXPECT_FALSE(ReplayLineOfRecord(read, line, MacroSlotOffsets{}));
    // The message quotes just the offending line. For the ASSO case this cuts the replacement to
    // "1 ASSO @I9@"; a text without a line break is taken whole.
    const std::string bad = to.substr(0, to.find('\n'));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error, value too big!"});
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: " + bad});
    EXPECT_EQ(NetworkList, nullptr);
    EXPECT_EQ(PartitionList, nullptr);
    EXPECT_EQ(VectorList, nullptr);
    EXPECT_EQ(NextNetworkNumber, 1);
  }

  // I5, one above the largest number, and I3 of a file without its record add no line.
  ResetGlobals();
  ui.Clear();
  Options().GedcomPgraph = false;
  std::string text = kFamily;
  text.replace(text.find("1 CHIL @I4@"), 11, "1 CHIL @I5@");
  // X3 still has the number 3, but links are matched by the whole identifier, so the family's "1
  // CHIL @I3@" finds no one.
  text.replace(text.find("0 @I3@ INDI"), 11, "0 @X3@ INDI");
  ASSERT_TRUE(Read(text, "near.ged"));
  EXPECT_EQ(test::Lines(CurrentNetwork), (std::vector<LineView>{EdgeView(1, 2, 3, 3, " k1 -4")}));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GedcomTest, ThousandsOfIndividualsInEveryReading) {
  // 3000 couples, each with one child who is single; identifiers of letters and digits.
  std::string text = "0 HEAD\n";
  const int couples = 3000;
  for (int k = 1; k <= couples; ++k) {
    const std::string s = std::to_string(k);
    // H1x, W1x and C1x all have the number 1, so individuals can be told apart only by their full
    // identifiers. The family identifiers are plain numbers, as the p-graph reading requires.
    text += "0 @H" + s + "x@ INDI\n1 NAME H" + s + "\n1 SEX M\n1 FAMS @F" + s + "@\n";
    text += "0 @W" + s + "x@ INDI\n1 NAME W" + s + "\n1 SEX F\n1 FAMS @F" + s + "@\n";
    text += "0 @C" + s + "x@ INDI\n1 NAME C" + s + "\n1 SEX F\n1 FAMC @F" + s + "@\n";
  }
  for (int k = 1; k <= couples; ++k) {
    const std::string s = std::to_string(k);
    text +=
        "0 @F" + s + "@ FAM\n1 HUSB @H" + s + "x@\n1 WIFE @W" + s + "x@\n1 CHIL @C" + s + "x@\n";
  }
  Options().GedcomPgraph = false;
  ASSERT_TRUE(Read(text, "big.ged"));
  EXPECT_EQ(CurrentNetwork->dimen, 3 * couples);
  // Each couple gives one spouse edge and two parent arcs to its child.
  EXPECT_EQ(CountLines(CurrentNetwork), 3 * couples);

  Options().GedcomPgraph = true;
  ASSERT_TRUE(Read(text, "big.ged"));
  EXPECT_EQ(CurrentNetwork->dimen, 2 * couples);  // the children, then the families
  // The single line per couple is the arc from the child to its parents' family.
  EXPECT_EQ(CountLines(CurrentNetwork), couples);
  EXPECT_EQ(CurrentNetwork->vd[2 * couples]->id, "H3000 & W3000");

  Options().BipartitePgraph = true;
  ASSERT_TRUE(Read(text, "big.ged"));
  EXPECT_EQ(CurrentNetwork->dimen, 4 * couples);
  // Per couple there are two arcs from the family to the spouses and one from the child to the
  // family.
  EXPECT_EQ(CountLines(CurrentNetwork), 3 * couples);
}

// ---------------------------------------------------------------- p-graphs

TEST_F(GedcomTest, PgraphHasUnmarriedPersonsAndCouples) {
  ASSERT_TRUE(Read(kFamily, "p.ged"));
  // Only the unmarried are counted here, Tom and Ann; John and Mary are merged into the family
  // vertex.
  EXPECT_TRUE(ReportHas("         2 individuals."));
  EXPECT_TRUE(ReportHas("         1 families."));
  EXPECT_TRUE(ReportHas("         0 multiple marriages."));
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 3);
  EXPECT_EQ(N->vsebina, "1. " + path + " (3)");
  EXPECT_EQ(N->vd[1]->id, "Tom");
  EXPECT_EQ(N->vd[2]->id, "Ann");
  EXPECT_EQ(N->vd[3]->id, "John /Smith/ & Mary -Polly- Brown");
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{1, "Son"}, {2, "Daughter"}}));
  // Arcs run from the child to the parents' couple, and the child's sex chooses the relation.
  EXPECT_EQ(test::Lines(N), (std::vector<LineView>{ArcView(1, 3, 1, 1, " p Solid "),
                                                   ArcView(2, 3, 2, 2, " p Dots ")}));
  ASSERT_EQ(ListLength(VectorList), 10);
  EXPECT_EQ(VectorList->vsebina, "1. Year of Birth of Men in N1 (3)");
  EXPECT_EQ(Values(VectorList), (std::vector<double>{M, M, 1850}));
  EXPECT_EQ(Values(VectorTitled("Year of Marriage in N1")), (std::vector<double>{M, M, 1875}));
  EXPECT_EQ(Values(VectorTitled("Year of Death of Women in N1")),
            (std::vector<double>{M, M, 1901}));
  // The couple's vertex takes the husband's value in the vectors of men and the wife's in those of
  // women. Tom has no entry among the women, nor Ann among the men.
  EXPECT_EQ(Values(VectorTitled("INDI Number of Men in N1")), (std::vector<double>{3, M, 1}));
  EXPECT_EQ(Values(VectorTitled("INDI Number of Women in N1")), (std::vector<double>{M, 4, 2}));
  EXPECT_EQ(Values(VectorTitled("FAMC Number of Women in N1")), (std::vector<double>{M, 1, M}));
  EXPECT_EQ(CurrentVector->vsebina, "10. FAMS Number in N1 (3)");
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{M, M, 1}));
}

TEST_F(GedcomTest, PgraphLabelsUndefinedFamiliesAndFamilyIdentifiers) {
  Options().PgraphLabels = true;
  std::string text = kFamily;
  // Family 9 has no record, so Lost becomes vertex 3 without an arc, the couple moves to vertex 4,
  // and the read succeeds with a report line.
  text.insert(text.find("0 @F1@"), "0 @I5@ INDI\n1 NAME Lost\n1 FAMC @F9@\n");
  ASSERT_TRUE(Read(text, "l.ged"));
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 4);
  EXPECT_EQ(test::Lines(N), (std::vector<LineView>{ArcView(1, 4, 1, 1, " p Solid  l \"Tom\""),
                                                   ArcView(2, 4, 2, 2, " p Dots  l \"Ann\"")}));
  // The line of "1 FAMC @F9@" is line 27 of the file.
  EXPECT_TRUE(ReportHas("Family with ID 9 not defined. Used as FAMC in GEDCOM file, line " +
                        IntStrW(27, 10) + "."));

  // Letters after the digits of a family identifier stop the read.
  text = kFamily;
  text.replace(text.find("0 @F1@ FAM"), 10, "0 @F1a@ FAM");
  ui.warnings.clear();
  EXPECT_FALSE(Read(text, "bad.ged"));
  EXPECT_EQ(ui.warnings,
            std::vector<std::string>{
                "Family identifiers must be single integers! Genealogy could be wrong!"});
  // The counts are those of the first read: the failed one added no objects.
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(ListLength(VectorList), 10);
}

TEST_F(GedcomTest, BipartitePgraphHasIndividualsAndFamilies) {
  Options().BipartitePgraph = true;
  ASSERT_TRUE(Read(kFamily, "b.ged"));
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 5);
  EXPECT_EQ(N->vd[5]->id, "John /Smith/ & Mary -Polly- Brown");
  EXPECT_EQ(*N->vd[5]->opis, " box");
  EXPECT_EQ(*N->vd[4]->opis, " ellipse");
  EXPECT_EQ(
      test::Lines(N),
      (std::vector<LineView>{ArcView(5, 1, 1, 1, " p Solid "), ArcView(5, 2, 2, 2, " p Dots "),
                             ArcView(3, 5, 1, 1, " p Solid "), ArcView(4, 5, 2, 2, " p Dots ")}));
  ASSERT_EQ(ListLength(VectorList), 3);
  EXPECT_EQ(VectorList->vsebina, "1. Year of Birth in N1 (5)");
  // Here the marriage year belongs to the family vertex, not to the two spouses.
  EXPECT_EQ(Values(VectorTitled("Year of Marriage")), (std::vector<double>{M, M, M, M, 1875}));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{M, 1901, M, M, M}));
}

// ---------------------------------------------------------------- writer

TEST_F(GedcomTest, OreGraphWrittenAndReadBackIsTheSameNetwork) {
  Options().GedcomPgraph = false;
  ASSERT_TRUE(Read(kFamily, "f.ged"));
  const kaz N = CurrentNetwork;
  const std::vector<LineView> before = test::Lines(N);
  const std::string text = Save(N, NetworkSaveFormat::OreGedcom, "out");
  // Years are kept in vectors rather than in the network, so the saved text has no BIRT, DEAT or
  // MARR lines.
  EXPECT_EQ(text, "0 HEAD\n 1 CHAR ASCII\n 1 FILE " + savedPath +
                      "\n"
                      "0 @I1@ INDI\n 1 NAME John /Smith/\n 1 SEX M\n 1 FAMS @F1@\n"
                      "0 @I2@ INDI\n 1 NAME Mary -Polly- Brown\n 1 SEX F\n 1 FAMS @F1@\n"
                      "0 @I3@ INDI\n 1 NAME Tom\n 1 SEX M\n 1 FAMC @F1@\n"
                      "0 @I4@ INDI\n 1 NAME Ann\n 1 SEX F\n 1 FAMC @F1@\n"
                      "0 @F1@ FAM\n 1 HUSB @I1@\n 1 WIFE @I2@\n 1 CHIL @I3@\n 1 CHIL @I4@\n"
                      "0 TRLR\n");
  EXPECT_EQ(test::Lines(N), before);  // the writer leaves the network as it was
  ASSERT_TRUE(ReadPath(savedPath));
  const kaz R = CurrentNetwork;
  // Sorting makes the comparison independent of the order in which the reader adds the lines.
  EXPECT_EQ(test::SortedLines(R), test::SortedLines(N));
  for (int32_t v = 1; v <= 4; ++v) {
    EXPECT_EQ(R->vd[v]->id, N->vd[v]->id);
    EXPECT_EQ(*R->vd[v]->opis, *N->vd[v]->opis);
  }
}

TEST_F(GedcomTest, ParentsWithoutCoupleGetOneParentFamilies) {
  kaz N = Make(5);
  // The ellipse makes vertex 1 a woman to the writer, hence WIFE in F2. Vertex 5 keeps the default
  // shape and is written as HUSB.
  N->vd[1]->opis = std::make_shared<std::string>(" ellipse");
  N->vd[2]->id = "Kid & Co";
  AddEdge(N, 3, 4, 3, 3);  // a couple without children
  AddArc(N, 1, 2);         // a mother alone
  AddArc(N, 5, 2);         // a second parent, not her husband
  AddArc(N, 1, 4);
  const std::string text = Save(N, NetworkSaveFormat::OreGedcom, "one");
  // Parents 1 and 5 are not joined by an edge, so vertex 2 is a child in two families. The
  // ampersand is written as a character reference and turned back on reading.
  EXPECT_NE(text.find("0 @I2@ INDI\n 1 NAME Kid &#38; Co\n 1 SEX X\n 1 FAMC @F2@\n 1 FAMC @F3@\n"),
            std::string::npos);
  EXPECT_NE(text.find("0 @I4@ INDI\n 1 NAME v4\n 1 SEX X\n 1 FAMS @F1@\n 1 FAMC @F2@\n"),
            std::string::npos);
  // Couples are numbered first, so 3 and 4 are F1. Each lone parent then gets one family for all
  // their children: F2 holds both 2 and 4.
  EXPECT_NE(text.find("0 @F2@ FAM\n 1 WIFE @I1@\n 1 CHIL @I2@\n 1 CHIL @I4@\n"
                      "0 @F3@ FAM\n 1 HUSB @I5@\n 1 CHIL @I2@\n0 TRLR\n"),
            std::string::npos);
  Options().GedcomPgraph = false;
  ASSERT_TRUE(ReadPath(savedPath));
  EXPECT_EQ(CurrentNetwork->vd[2]->id, "Kid & Co");
  // The edge was added without a label; " k1 -4" comes from the reader.
  EXPECT_EQ(test::SortedLines(CurrentNetwork),
            (std::vector<LineView>{ArcView(1, 2), ArcView(1, 4), EdgeView(3, 4, 3, 3, " k1 -4"),
                                   ArcView(5, 2)}));
}

}  // namespace
}  // namespace omrex
