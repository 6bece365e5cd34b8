// Networks written by the network writer and read back by the network reader, for every
// own save format and every encoding of the Options. What a format cannot hold is left out
// of the comparison as the formats define it: lists hold no values and no line
// descriptions (every listed line reads back with value 1); the minimal lists hold no
// coordinates and no vertex descriptions; matrices hold 3 decimals, one value per cell
// and relation (edges of a 1-mode network read back as two arcs); a line of value 0 is
// not read under the default threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

struct LineView {
  int32_t from = 0;
  int32_t to = 0;
  bool edge = false;
  int32_t relation = 1;
  double value = 0.0;
  std::string label;
  auto Key() const { return std::tie(relation, edge, from, to, value, label); }
  bool operator<(const LineView& o) const { return Key() < o.Key(); }
};

std::vector<LineView> Lines(const net1* N) {
  std::vector<LineView> out;
  ForEachLine(N, [&](linesp p) {
    LineView v;
    v.from = p->i;
    v.to = p->j;
    if (!p->edge) ArcEnds(p, v.from, v.to);
    v.edge = p->edge;
    v.relation = p->nnum;
    v.value = p->val;
    v.label = p->opis ? p->opis->op : "";
    out.push_back(v);
  });
  std::sort(out.begin(), out.end());
  return out;
}

double Round3(double x) { return std::nearbyint(x * 1000.0) / 1000.0; }

// The lines a matrix holds: one cell per ordered pair and relation, the newest line of a
// cell winning; an arc fills the row of its tail, an edge the rows of both its ends (rows
// are the first mode of a 2-mode network).
std::vector<LineView> MatrixLines(const net1* N, int32_t firstMode, bool binary) {
  std::map<std::tuple<int32_t, int32_t, int32_t>, double> cells;
  auto put = [&](int32_t r, int32_t c, int32_t relation, double value) {
    const bool isRow = firstMode > 0 ? r <= firstMode && c > firstMode : true;
    if (isRow) cells[{relation, r, c}] = value;
  };
  ForEachLine(N, [&](linesp p) {
    int32_t from = p->i, to = p->j;
    if (!p->edge) ArcEnds(p, from, to);
    put(from, to, p->nnum, p->val);
    if (p->edge && from != to) put(to, from, p->nnum, p->val);
  });
  std::vector<LineView> out;
  for (const auto& [key, value] : cells) {
    const double written = binary ? (value != 0.0 ? 1.0 : 0.0) : Round3(value);
    if (std::fabs(written) <= 0.0) continue;
    const auto [relation, r, c] = key;
    out.push_back(LineView{r, c, firstMode > 0, relation, written, " "});
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Network {
  std::string name;
  int32_t n = 0;
  int32_t dimen2 = 0;
};

class NetworkRoundTripTest
    : public test::OmrexTest,
      public ::testing::WithParamInterface<std::tuple<NetworkSaveFormat, WriteEncoding, bool>> {
 protected:
  NetworkSaveFormat Code() const { return std::get<0>(GetParam()); }
  bool TwoMode() const { return std::get<2>(GetParam()); }

  void AddLineTo(kaz N, int32_t from, int32_t to, bool edge, double value, int32_t relation,
                 const std::string& label = "") {
    AddLine(N, LineSpec{.from = from, .to = to, .relation = relation, .value = value, .edge = edge,
                        .labelText = label});
  }

  // Labels with quotes and non-ASCII characters, coordinates of any size and sign, shared and
  // repeated descriptions, three relations (one labelled, one unused inside the range),
  // loops, values in every written form and a line of value 0.
  kaz MakeOneMode() {
    CreateNetwork(CurrentNetwork, 7, 0);
    kaz N = CurrentNetwork;
    N->vsebina = "1. One mode (7)";
    const char* labels[] = {"a \"quoted\" one", "\xC5\xBDiga", "it's", "", "x y",
                            ("\xE2\x82\xAC" "uro"), "last"};
    for (int v = 1; v <= 7; ++v) N->vd[v]->id = labels[v - 1];
    datav* d = N->vd[1];
    d->x = -12345.6789;
    d->y = 98765.4321;
    d->z = -0.5;
    d->koord = {100000.0, -3.25};
    N->vd[2]->x = 0.1;
    N->vd[2]->y = 0.2;
    N->vd[2]->z = 0.3;
    N->vd[5]->x = 1000000.0;
    N->vd[5]->y = -1000000.0;
    auto box = std::make_shared<std::string>(" box");
    N->vd[2]->opis = box;
    N->vd[3]->opis = box;
    N->vd[4]->opis = std::make_shared<std::string>(" ic Red");
    N->vd[5]->opis = std::make_shared<std::string>(" ic Red");
    N->vd[6]->opis = std::make_shared<std::string>(" triangle \xC3\xA9");
    N->vd[7]->opis = N->vd[6]->opis;
    N->mulnet = {{2, "Likes"}};
    AddLineTo(N, 2, 1, false, 1, 1);
    AddLineTo(N, 1, 3, false, 2.5, 1, " red");
    AddLineTo(N, 3, 4, true, -3, 1);
    AddLineTo(N, 5, 5, false, 1e-5, 1);
    AddLineTo(N, 6, 6, true, 123456.125, 1, " \xC3\xBC");
    AddLineTo(N, 7, 2, false, 0, 1);
    AddLineTo(N, 1, 2, false, 1e20, 2);
    AddLineTo(N, 2, 5, true, 0.75, 2, " dashed");
    AddLineTo(N, 3, 1, false, 4, 4);
    return N;
  }

  kaz MakeTwoMode() {
    CreateNetwork(CurrentNetwork, 5, 2);
    kaz N = CurrentNetwork;
    N->vsebina = "1. Two mode (5)";
    const char* labels[] = {"Ann \"A\"", "Bob", "club", "caf\xC3\xA9", "gym"};
    for (int v = 1; v <= 5; ++v) N->vd[v]->id = labels[v - 1];
    N->vd[4]->x = -7.5;
    N->vd[4]->opis = std::make_shared<std::string>(" ellipse");
    N->vd[5]->opis = N->vd[4]->opis;
    AddLineTo(N, 1, 3, true, 2, 1);
    AddLineTo(N, 2, 5, true, 0.5, 1, " x");
    AddLineTo(N, 4, 1, true, 7, 3);
    return N;
  }

  // The lines the saved file holds, as the reader gives them back.
  std::vector<LineView> ExpectedLines(const net1* N) {
    const bool binary = Code() == NetworkSaveFormat::BinaryMatrix;
    if (Code() == NetworkSaveFormat::ValuedMatrix || binary)
      return MatrixLines(N, N->dimen2, binary);
    std::vector<LineView> out;
    for (LineView l : Lines(N)) {
      if (Code() == NetworkSaveFormat::ArcsEdges) {
        if (l.value == 0.0) continue;
      } else {
        l.value = 1;
        l.label.clear();
      }
      if (l.edge && l.from > l.to) std::swap(l.from, l.to);
      out.push_back(l);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  kaz ReadBack(const std::string& path) {
    kaz before = CurrentNetwork;
    EXPECT_TRUE(ReadNetworkFile(path).ok) << ReadFile(path);
    EXPECT_NE(CurrentNetwork, before);
    return CurrentNetwork;
  }
};

TEST_P(NetworkRoundTripTest, WriteAndReadBack) {
  Options().WriteEncoding = static_cast<int>(std::get<1>(GetParam()));
  kaz original = TwoMode() ? MakeTwoMode() : MakeOneMode();
  const std::string path = NetworkSaveFileName(TempPath("net"), Code());
  ASSERT_TRUE(SaveNetwork(original, TempPath("net"), Code(), true));
  kaz read = ReadBack(path);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(ui.warnings.empty()) << ui.warnings.front();
  SCOPED_TRACE(ReadFile(path));

  ASSERT_EQ(read->dimen, original->dimen);
  EXPECT_EQ(read->dimen2, original->dimen2);
  const bool coordinates = Code() != NetworkSaveFormat::ListsMinimal;
  for (int32_t v = 1; v <= original->dimen; ++v) {
    SCOPED_TRACE("vertex " + IntStr(v));
    const datav* a = original->vd[v];
    const datav* b = read->vd[v];
    EXPECT_EQ(b->id, a->id);
    if (coordinates) {
      EXPECT_NEAR(b->x, a->x, 5e-5);
      EXPECT_NEAR(b->y, a->y, 5e-5);
      EXPECT_NEAR(b->z, a->z, 5e-5);
      ASSERT_EQ(b->koord.size(), a->koord.size());
      for (size_t k = 0; k < a->koord.size(); ++k) EXPECT_NEAR(b->koord[k], a->koord[k], 5e-5);
      EXPECT_EQ(b->opis ? *b->opis : "", a->opis ? *a->opis : "");
    } else {
      EXPECT_EQ(b->x, 0.0);
      EXPECT_EQ(b->y, 0.0);
      EXPECT_EQ(b->z, 0.5);
      EXPECT_TRUE(b->koord.empty());
    }
  }

  const std::vector<LineView> expected = ExpectedLines(original);
  const std::vector<LineView> got = Lines(read);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].from, expected[k].from) << k;
    EXPECT_EQ(got[k].to, expected[k].to) << k;
    EXPECT_EQ(got[k].edge, expected[k].edge) << k;
    EXPECT_EQ(got[k].relation, expected[k].relation) << k;
    EXPECT_NEAR(got[k].value, expected[k].value, 1e-9 * std::max(1.0, std::fabs(expected[k].value)))
        << k;
    if (Code() != NetworkSaveFormat::ValuedMatrix && Code() != NetworkSaveFormat::BinaryMatrix) {
      EXPECT_EQ(got[k].label, expected[k].label) << k;
    }
  }
  // Relation labels: a written relation without a label reads back with an empty one.
  const RelationRange range = NetworkRelationRange(original);
  for (int32_t k = range.min; k <= range.max; ++k)
    EXPECT_EQ(RelationLabel(k, read->mulnet) == "\"\"" ? "" : RelationLabel(k, read->mulnet),
              RelationLabel(k, original->mulnet))
        << "relation " << k;
}

std::string CaseName(
    const ::testing::TestParamInfo<std::tuple<NetworkSaveFormat, WriteEncoding, bool>>& info) {
  static const char* codes[] = {"Arcs", "Lists", "Vega", "ListsMinimal", "Valued", "Binary"};
  static const char* encodings[] = {"Bom", "Utf8", "CodePage"};
  return std::string(codes[static_cast<int>(std::get<0>(info.param))]) +
         encodings[static_cast<int>(std::get<1>(info.param))] +
         (std::get<2>(info.param) ? "TwoMode" : "OneMode");
}

INSTANTIATE_TEST_SUITE_P(
    OwnFormats, NetworkRoundTripTest,
    ::testing::Combine(::testing::Values(NetworkSaveFormat::ArcsEdges, NetworkSaveFormat::Lists,
                                         NetworkSaveFormat::ListsMinimal,
                                         NetworkSaveFormat::ValuedMatrix,
                                         NetworkSaveFormat::BinaryMatrix),
                       ::testing::Values(WriteEncoding::Utf8WithBom, WriteEncoding::Utf8,
                                         WriteEncoding::CodePage),
                       ::testing::Bool()),
    CaseName);

}  // namespace
}  // namespace omrex
