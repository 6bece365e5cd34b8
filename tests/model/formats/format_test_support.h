// Shared pieces of the tests of the foreign network formats: a fixture that reads and
// writes files in the scratch directory with the built-in readers and writers in place, and
// a comparable view of a network's lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/session/export_defaults.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"
#include "support/fixture.h"

namespace omrex::test {

// One line as the tests compare it: arcs by tail and head, edges by smaller and larger end.
struct LineView {
  int32_t from = 0;
  int32_t to = 0;
  bool edge = false;
  double value = 1.0;
  int32_t relation = 1;
  std::string label;
  bool operator==(const LineView&) const = default;
  bool operator<(const LineView& o) const {
    return std::tie(from, to, edge, relation, value, label) <
           std::tie(o.from, o.to, o.edge, o.relation, o.value, o.label);
  }
};

inline void PrintTo(const LineView& l, std::ostream* os) {
  *os << (l.edge ? "edge " : "arc ") << l.from << "-" << l.to << " v=" << l.value
      << " r=" << l.relation << " '" << l.label << "'";
}

inline LineView ArcView(int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                        std::string label = "") {
  return {from, to, false, value, relation, std::move(label)};
}
inline LineView EdgeView(int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                         std::string label = "") {
  return {std::min(from, to), std::max(from, to), true, value, relation, std::move(label)};
}

// The lines of N in network order.
inline std::vector<LineView> Lines(const net1* N) {
  std::vector<LineView> out;
  ForEachLine(N, [&](linesp p) {
    LineView v;
    if (p->edge) {
      v.from = p->i;
      v.to = p->j;
    } else {
      ArcEnds(p, v.from, v.to);
    }
    v.edge = p->edge;
    v.value = p->val;
    v.relation = p->nnum;
    v.label = p->opis ? p->opis->op : "";
    out.push_back(v);
  });
  return out;
}

inline std::vector<LineView> SortedLines(const net1* N) {
  std::vector<LineView> v = Lines(N);
  std::sort(v.begin(), v.end());
  return v;
}

class FormatTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    // Other suites replace or remove entries of the tables; start from the built-in ones.
    for (auto& [kind, reader] : ForeignNetworkReaders()) RegisterNetworkFormat(kind, reader);
    InstallForeignNetworkWriters();
    ResetExportDefaults();
  }
  void TearDown() override {
    ResetExportDefaults();
    OmrexTest::TearDown();
  }

  // Writes bytes to name in the scratch directory and reads it as a network file.
  bool Read(const std::string& bytes, const std::string& name) {
    path = WriteTemp(name, bytes);
    return ReadPath(path);
  }
  bool ReadPath(const std::string& p) {
    const NetworkRead read = ReadNetworkFile(p);
    kind = read.kind;
    return read.ok;
  }
  // Saves N standalone under name (in the scratch directory) and returns the file's bytes.
  std::string Save(const net1* N, NetworkSaveFormat code, const std::string& name) {
    savedPath = NetworkSaveFileName(TempPath(name), code);
    EXPECT_TRUE(SaveNetwork(N, TempPath(name), code, true));
    return ReadFile(savedPath);
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
  // A network of n vertices with default data, made current.
  kaz Make(int32_t n) {
    CreateNetwork(CurrentNetwork, n, 0);
    return CurrentNetwork;
  }
  static void AddArc(kaz N, int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                     std::string_view label = {}) {
    AddLine(
        N,
        LineSpec{.from = from, .to = to, .relation = relation, .value = value, .labelText = label});
  }
  static void AddEdge(kaz N, int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                      std::string_view label = {}) {
    AddLine(N, LineSpec{.from = from,
                        .to = to,
                        .relation = relation,
                        .value = value,
                        .edge = true,
                        .labelText = label});
  }

  std::string path, savedPath;
  NetworkInputKind kind = NetworkInputKind::None;
};

}  // namespace omrex::test
