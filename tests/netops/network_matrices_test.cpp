#include "netops/network_matrices.h"

#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class NetworkMatricesTest : public OmrexTest {
 protected:
  // A network of n vertices with the given labels (none: no vertex data) and label text.
  static net1* Network(int32_t n, int32_t firstMode, const std::vector<std::string>& labels,
                       const std::string& title) {
    if (labels.empty()) {
      NewNetwork(CurrentNetwork, n, firstMode);
    } else {
      CreateNetwork(CurrentNetwork, n, firstMode);
      for (int32_t v = 1; v <= n; ++v) CurrentNetwork->vd[static_cast<size_t>(v)]->id = labels[static_cast<size_t>(v - 1)];
    }
    CurrentNetwork->vsebina = IntStr(CurrentNetwork->oznaka_tabele) + ". " + title;
    return CurrentNetwork;
  }
  static void Line(net1* N, int32_t from, int32_t to, double value, bool edge = false) {
    AddLine(N, LineSpec{.from = from, .to = to, .value = value, .edge = edge});
  }

  std::vector<std::string> RLines(const net1* N) {
    const std::string name = TempPath("r.txt");
    TextFileWriter out;
    EXPECT_TRUE(out.open(name, WriteEncoding::Utf8));
    const net1* networks[] = {N};
    WriteNetworksForR(out, networks);
    EXPECT_TRUE(out.close());
    return Lines(name);
  }
  std::vector<std::string> SpssLines(const net1& N) {
    const std::string name = TempPath("s.txt");
    TextFileWriter out;
    EXPECT_TRUE(out.open(name, WriteEncoding::Utf8));
    WriteNetworkForSpss(out, N);
    EXPECT_TRUE(out.close());
    return Lines(name);
  }
  static std::vector<std::string> Lines(const std::string& name) {
    std::istringstream in(ReadFile(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// An edge fills both cells, an arc one; the newest of parallel lines counts in R (written
// last) and in SPSS; labels and the title are escaped so that no '"' or '\' ends an R
// string, and an SPSS label doubles its '"'.
TEST_F(NetworkMatricesTest, OneModeNetworkInRAndSpss) {
  net1* N = Network(3, 0, {"a", "b\"q", "c\\d"}, "Trade \"77\" C:\\data");
  Line(N, 1, 2, 2, true);
  Line(N, 2, 3, 0.5);
  Line(N, 2, 3, 7);
  EXPECT_EQ(RLines(N), (std::vector<std::string>{
                           R"(cat(" The following networks/matrices read:",sep="\n"))",
                           "n1<-matrix(nrow=3,ncol=3,seq(0,0,length=9))",
                           "n1[1,2]<-2",
                           "n1[2,1]<-2",
                           "n1[2,3]<-0.500000000",
                           "n1[2,3]<-7",
                           R"(colnames(n1)<-c("a","b\"q","c\\d"))",
                           R"(rownames(n1)<-c("a","b\"q","c\\d"))",
                           R"(comment(n1)<-"Trade \"77\" C:/data")",
                           R"(cat(" n1  :  Trade \"77\" C:/data",sep="\n"))",
                           R"(cat("",sep="\n"))",
                       }));
  EXPECT_EQ(SpssLines(*N), (std::vector<std::string>{
                               "MATRIX DATA VARIABLES=", " v1", " v2", " v3",
                               " /FORMAT=FULL /CONTENTS=MAT.", "BEGIN DATA",
                               "0.", "2.", "0.",  // row 1
                               "2.", "0.", "7.",  // row 2: the newest arc 2 -> 3 counts
                               "0.", "0.", "0.",  // row 3: the arc does not leave 3
                               "END DATA.", "FORMATS", " v1", " v2", " v3", " (F20.2).",
                               "VARIABLE LABELS", " v1 \"a\"", " v2 \"b\"\"q\"",
                               " v3 \"c\\d\"", "."}));
}

// A 2-mode network whose lines all join the modes is a matrix of first-mode rows and
// second-mode columns; an arc from the second mode to the first stands at (its first-mode
// end, its second-mode end). A line inside one mode makes the matrix square.
TEST_F(NetworkMatricesTest, TwoModeNetworks) {
  net1* N = Network(3, 2, {"r1", "r 2", "col"}, "Members");
  Line(N, 1, 3, 1);
  Line(N, 3, 2, 4);
  const std::vector<std::string> r = RLines(N);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 1, r.begin() + 6),
            (std::vector<std::string>{"n1<-matrix(nrow=2,ncol=1,seq(0,0,length=2))",
                                      "n1[1,1]<-1", "n1[2,1]<-4", R"(colnames(n1)<-c("col"))",
                                      R"(rownames(n1)<-c("r1","r 2"))"}));
  EXPECT_EQ(SpssLines(*N),
            (std::vector<std::string>{"DATA LIST RECORDS=3 / caselab (A25) / caseID (F8.0)",
                                      " /col1 (F30.2)", ".", "VARIABLE LABELS",
                                      " caselab \"Vertex label\"", " caseID \"Vertex number\"",
                                      " col1 \"col\"", ".", "BEGIN DATA", "r1", "1", "1.", "r 2",
                                      "2", "4.", "END DATA."}));

  net1* M = Network(3, 2, {"x", "y", "z"}, "Mixed");
  Line(M, 1, 3, 1);
  Line(M, 1, 2, 1);
  EXPECT_EQ(MatrixShapeOf(*M).firstMode, 0);
  EXPECT_EQ(RLines(M)[1], "n2<-matrix(nrow=3,ncol=3,seq(0,0,length=9))");
}

// Numbers as the vector files write them; a network without vertex data names its rows and
// columns by number; one without lines writes only its matrix, names and title.
TEST_F(NetworkMatricesTest, NumberFormsAndBareNetworks) {
  net1* N = Network(2, 0, {}, "Bare");
  Line(N, 1, 2, 0.0005);
  Line(N, 2, 1, 2.5);
  Line(N, 1, 1, 3.0);
  const std::vector<std::string> r = RLines(N);
  EXPECT_EQ(r[2], "n1[1,2]<-5.0000000000000E-4");
  EXPECT_EQ(r[3], "n1[2,1]<-2.500000000");
  EXPECT_EQ(r[4], "n1[1,1]<-3");
  EXPECT_EQ(r[5], R"(colnames(n1)<-c("1","2"))");
  EXPECT_EQ(SpssLines(*N)[15], " v1 \"1\"");

  net1* E = Network(2, 0, {"p", "q"}, "Empty");
  EXPECT_EQ(RLines(E).size(), 7u);
}

// The cell count is formed in 64 bits: a network of 50000 vertices asks for 2.5e9 cells.
TEST_F(NetworkMatricesTest, LargeShapesDoNotOverflow) {
  net1* N = Network(50000, 0, {}, "Large");
  const NetworkMatrixShape shape = MatrixShapeOf(*N);
  EXPECT_EQ(shape.cells(), 2'500'000'000LL);
  EXPECT_EQ(RLines(N)[1], "n1<-matrix(nrow=50000,ncol=50000,seq(0,0,length=2500000000))");
}

// Rows of the delimited export sum parallel lines and count an edge both ways; the SPSS
// rows keep the newest line. SPSS labels are cut to 120 characters before escaping.
TEST_F(NetworkMatricesTest, RowsSumOrKeepTheNewestLine) {
  net1* N = Network(3, 0, {std::string(130, 'x') + "\"", "\xc4\x8d", "c"}, "Rows");
  Line(N, 1, 2, 1);
  Line(N, 1, 2, 2);
  Line(N, 3, 1, 4, true);
  const NetworkMatrixShape shape = MatrixShapeOf(*N);
  std::vector<double> row;
  MatrixRowOf(*N, shape, 1, MatrixCell::Sum, row);
  EXPECT_EQ(row, (std::vector<double>{0, 3, 4}));
  MatrixRowOf(*N, shape, 1, MatrixCell::LastLine, row);
  EXPECT_EQ(row, (std::vector<double>{0, 2, 4}));
  MatrixRowOf(*N, shape, 3, MatrixCell::Sum, row);
  EXPECT_EQ(row, (std::vector<double>{4, 0, 0}));
  const std::vector<std::string> s = SpssLines(*N);
  EXPECT_EQ(s[s.size() - 4], " v1 \"" + std::string(120, 'x') + "\"");
  EXPECT_EQ(s[s.size() - 3], " v2 \"&#269;\"");
}

}  // namespace
}  // namespace omrex
