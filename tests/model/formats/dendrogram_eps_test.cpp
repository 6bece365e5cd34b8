/*
 * Checks the export of a binary cluster tree as an EPS drawing. The tests build a small hierarchy
 * and a network of equal size as the current objects, call ExportDendrogramEps and compare the
 * PostScript text. Join distances are taken from the square brackets in the names of inner nodes,
 * and Edit5 and Edit9 limit the range that is mapped to the drawing's width. Trees that do not
 * qualify must give one warning and leave neither a file nor a log entry.
 */
#include "model/formats/dendrogram_eps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/commands/object_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class DendrogramTest : public OmrexTest {
 protected:
  // A hierarchy of n vertices with an empty root, and a network of n vertices; both current.
  kazhi MakeHierarchy(int32_t n) {
    // The export compares the dimensions of the current network and hierarchy, so both are created
    // with the same n.
    CreateNetwork(CurrentNetwork, n, 0);
    kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
    H->dimen = n;
    H->vsebina = "1. Clustering (" + IntStr(n) + ")";
    return H;
  }
  // An inner node holds no vertices itself; its name carries the join distance in brackets.
  // Children keep the order in which they are added: naprej leads to the first and desno to the
  // next sibling.
  static kaza Inner(kaza parent, const std::string& name) {
    return AddHierNode(parent, HierNodeSpec{.name = name});
  }
  // A leaf has no children and exactly one vertex in its cluster. Its name is the vertex number,
  // without a distance.
  static kaza Leaf(kaza parent, int32_t v) {
    kaza x = AddHierNode(parent, HierNodeSpec{.name = IntStr(v)});
    AppendMember(x->cluster, v);
    return x;
  }
  // Root [0.9] joining (1, 2) at 0.4 with 3.
  kazhi ThreeVertices() {
    kazhi H = MakeHierarchy(3);
    H->k->ime = "1 [0.9]";
    kaza pair = Inner(H->k, "2 [0.4]");
    Leaf(pair, 1);
    Leaf(pair, 2);
    Leaf(H->k, 3);
    return H;
  }
  // The file without its creation date line.
  static std::string WithoutDate(const std::string& text) {
    // Cuts from the marker through the end of that line, since the date differs between runs. Text
    // without the marker is returned unchanged.
    const size_t at = text.find("%%CreationDate: ");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
  }
  std::string LogText() const { return ReadFile(SessionLogFileName); }
};

TEST_F(DendrogramTest, ThreeVerticesWithDefaultOptions) {
  kazhi H = ThreeVertices();
  // Parentheses and backslash are special in a PostScript string: the first become braces and the
  // second is doubled. The doubled backslash still counts as one character when the label is
  // padded to ten.
  CurrentNetwork->vd[1]->id = "a(b)\\";
  // The first character, ü, is the single byte FC in Windows-1252; the second is a Chinese
  // character the code page lacks, so it prints as "?".
  CurrentNetwork->vd[3]->id = "\xC3\xBC\xE4\xB8\xAD";
  const std::string name = TempPath("tree");
  ASSERT_TRUE(ExportDendrogramEps(name, 1));
  // Rows lie 183 apart and lines run 5 above the label baselines, at 386, 203 and 20. The inner
  // join at 0.4 of 0.9 is drawn at 95 + 350 * 0.4 / 0.9, about 251. Its parent line starts midway
  // between 386 and 203, at 294, and the root stub lies midway between 294 and 20, at 157.
  EXPECT_EQ(WithoutDate(ReadFile(name + ".eps")),
            "%!PS-Adobe-3.0 EPSF-3.0\n"
            "%%Title: 1. Clustering (3)\n"
            "%%Creator: Omrex: https://omrex.example.org/\n"
            "%%BoundingBox: 0 0 465 629\n"
            "% height = 579\n"
            " \n"
            "% step = 183\n"
            "% h = 15\n"
            "% y0 = 95\n"
            "% width = 445\n"
            "% line width = 1\n"
            "% dmin = 0.00\n"
            "% dmax = 0.90\n"
            " \n"
            "% Windows-1252 characters in the labels\n"
            "/Helvetica findfont dup length dict begin\n"
            "  { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
            "  /Encoding ISOLatin1Encoding 256 array copy\n"
            "    dup 39 /quotesingle put dup 45 /hyphen put dup 96 /grave put\n"
            "    dup 128 [ /Euro /.notdef /quotesinglbase /florin /quotedblbase /ellipsis /dagger /daggerdbl\n"
            "      /circumflex /perthousand /Scaron /guilsinglleft /OE /.notdef /Zcaron /.notdef\n"
            "      /.notdef /quoteleft /quoteright /quotedblleft /quotedblright /bullet /endash /emdash\n"
            "      /tilde /trademark /scaron /guilsinglright /oe /.notdef /zcaron /Ydieresis ] putinterval\n"
            "  def currentdict end\n"
            "/Helvetica exch definefont pop\n"
            "/Helvetica 20 selectfont\n"
            "    0 609 moveto\n"
            "(Omrex  [0.00,0.90]) show\n"
            "325 609 moveto\n"
            "    0 584 moveto\n"
            "/Helvetica 15 selectfont\n"
            "    1 setlinewidth\n"
            "    0 381 moveto  ( a{b}\\\\     ) show \n"
            "    0 198 moveto  ( v2        ) show \n"
            "95 203 moveto 251 203 lineto 251 386 lineto 95 386 lineto stroke\n"
            "    0 15 moveto  ( \xFC?        ) show \n"
            "95 20 moveto 445 20 lineto 445 294 lineto 251 294 lineto stroke\n"
            "445 157 moveto 445 157 lineto stroke \n"
            " showpage\n"
            "% end end\n");
  EXPECT_NE(LogText().find("H 1 HIERDENDRO 1 \"" + name + ".eps\" 1 (3)\n"), std::string::npos);
  // The inner nodes keep their new identifiers: the root first.
  EXPECT_EQ(H->k->id, 10000001);
  EXPECT_EQ(H->k->naprej->id, 10000002);
}

TEST_F(DendrogramTest, NumbersDistanceLimitsAndSmallRows) {
  ThreeVertices();
  Options().Edit5 = "0.45";  // the inner join lies below: drawn at the start
  Options().Edit9 = "0.5";   // the root lies above: drawn at the total width
  const std::string name = TempPath("n.eps");
  // Mode 2 prints right-aligned vertex numbers where mode 1 prints the labels.
  ASSERT_TRUE(ExportDendrogramEps(name, 2));
  const std::string text = ReadFile(name);
  EXPECT_NE(text.find("    0 381 moveto  (          1) show \n"), std::string::npos);
  EXPECT_NE(text.find("95 203 moveto 95 203 lineto 95 386 lineto 95 386 lineto stroke\n"),
            std::string::npos);
  EXPECT_NE(text.find("95 20 moveto 445 20 lineto 445 294 lineto 95 294 lineto stroke\n"),
            std::string::npos);

  // Five hundred vertices: rows of 8 and labels of 7; a chain of joins 499 deep.
  MakeHierarchy(500);
  kaza node = CurrentHierarchy->k;
  node->ime = "r [499]";
  for (int32_t v = 1; v < 500; ++v) {
    // Each inner node gets the next join and one leaf, with distances falling from 499 at the root
    // to 1. At v = 499 there is no further join, so leaf 500 takes its place and the tree stays
    // binary.
    kaza next = v < 499 ? Inner(node, "j [" + IntStr(499 - v) + "]") : nullptr;
    if (!next) Leaf(node, 500);
    Leaf(node, v);
    node = next;
  }
  // Without this the limits 0.45 and 0.5 set above would still apply to the large tree.
  Options().Edit5 = Options().Edit9 = "Default";
  ASSERT_TRUE(ExportDendrogramEps(TempPath("big.eps"), 1));
  const std::string big = ReadFile(TempPath("big.eps"));
  EXPECT_NE(big.find("% step = 8\n% h = 7\n"), std::string::npos);
}

// The file is written in the code page: a character of a label that it lacks (an emoji,
// U+202E) is one "?", the cut to the label length falls between characters, and no byte of
// a UTF-8 sequence reaches the file, not even from the title.
TEST_F(DendrogramTest, LabelsBeyondTheCodePageAreCutBetweenCharactersAndShownAsQuestionMarks) {
  ThreeVertices();
  const std::string emoji = "\xF0\x9F\x98\x80", rightToLeft = "\xE2\x80\xAE";
  CurrentHierarchy->vsebina = "1. " + emoji + " Clustering " + rightToLeft + "(3)";
  CurrentNetwork->vd[1]->id = "abcdefgh" + emoji + rightToLeft + "z";  // 9th and 10th
  CurrentNetwork->vd[2]->id = "abcdefghi" + rightToLeft + emoji;       // 10th and 11th
  // The literal is split because a hex escape takes in every hex digit that follows, and "abcdef"
  // would be read as part of it.
  CurrentNetwork->vd[3]->id = "\xC3\xBC" "abcdefghi" + emoji;           // the 11th is cut
  const std::string name = TempPath("cut.eps");
  ASSERT_TRUE(ExportDendrogramEps(name, 1));
  const std::string text = ReadFile(name);
  EXPECT_NE(text.find("    0 381 moveto  ( abcdefgh?\?) show \n"), std::string::npos);
  EXPECT_NE(text.find("    0 198 moveto  ( abcdefghi?) show \n"), std::string::npos);
  EXPECT_NE(text.find("    0 15 moveto  ( \xFC" "abcdefghi) show \n"), std::string::npos);
  // The one byte above ASCII is the code page's u-umlaut.
  std::string high;
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) high += c;
  EXPECT_EQ(high, "\xFC");
  // The title is not cut or reduced to "?": characters outside the code page become decimal
  // references, so U+1F600 is written as &#128512;.
  EXPECT_EQ(text.substr(0, text.find("%%Creator")),
            "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: 1. &#128512; Clustering &#8238;(3)\n");
}

TEST_F(DendrogramTest, TreesThatCannotBeDrawnAreRefusedBeforeAnyFile) {
  struct Case {
    std::string what;
    std::function<void()> build;
    std::string warning;
  };
  const std::string notBinary = "Exporting dendrograms to EPS works only for binary hierarchies!";
  const std::vector<Case> cases = {
      {"three children",
       [&] {
         ThreeVertices();
         // Gives the root a third child.
         Leaf(CurrentHierarchy->k, 1);
       },
       notBinary},
      {"node without vertices and children",
       [&] {
         ThreeVertices();
         // The new node x hangs below the leaf of vertex 3 and has neither a vertex nor children.
         Inner(CurrentHierarchy->k->naprej->desno, "x");
       },
       notBinary},
      {"inner node with one child",
       [&] {
         kazhi H = MakeHierarchy(2);
         H->k->ime = "r [1]";
         Leaf(Inner(H->k, "a [0.5]"), 1);
         Leaf(H->k, 2);
       },
       notBinary},
      {"vertex outside",
       [&] {
         ThreeVertices();
         // Changes the vertex in the second child of the root to 7, while the network has just 3.
         CurrentHierarchy->k->naprej->desno->cluster->id = 7;
       },
       "Vertex 7 of the hierarchy is not in the network!"},
      {"no dissimilarities",
       [&] {
         ThreeVertices();
         // The pair below still has its [0.4]; a root without brackets is enough for refusal.
         CurrentHierarchy->k->ime = "Root";
       },
       "Dissimilarities must be stored in nodes of Hierarchy between [ and ]."},
      {"equal distances",
       [&] {
         ThreeVertices();
         // Equal limits leave a range of zero, by which no distance could be scaled to the width.
         Options().Edit5 = Options().Edit9 = "0.5";
       },
       "Minimum and maximum distance of the dendrogram must differ!"},
      {"other dimension",
       [&] {
         ThreeVertices();
         // Replaces the current network by one of 4 vertices while the hierarchy keeps dimension
         // 3.
         CreateNetwork(CurrentNetwork, 4, 0);
       },
       "Hierarchy and corresponding Network needed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    ui.warnings.clear();
    c.build();
    EXPECT_FALSE(ExportDendrogramEps(TempPath("r.eps"), 1));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    // All cases share this file name, so a file created by any of them would be found here.
    EXPECT_FALSE(std::filesystem::exists(TempPath("r.eps")));
  }
  EXPECT_EQ(LogText().find("HIERDENDRO"), std::string::npos);
}

}  // namespace
}  // namespace omrex
