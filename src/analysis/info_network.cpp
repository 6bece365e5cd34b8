#include "analysis/info_network.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "analysis/acyclic.h"
#include "analysis/components.h"
#include "model/commands/command_record.h"
#include "model/session/dialogs.h"
#include "model/commands/info_objects.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/session/report.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1 &&
         N->vd.size() >= static_cast<size_t>(N->dimen) + 1;
}

void ClearConstants(int count) {
  for (int i = 1; i <= count; ++i) ReportedConstants[i] = -MissingValue;
}

// The values of N's lines in network-ring order. The lines are put in descending order of
// value by the heap sort of SortValuedLines, unless they already are in it.
class RingValues {
 public:
  std::vector<double> values;
  bool descending = true;

  // Where the ring follows the pool (as after a read), in one sequential pass over the
  // pool, which also tells so; otherwise by a walk of the ring. Each line is also passed to
  // each(line) in the pass over the pool.
  explicit RingValues(const net1* N) : RingValues(N, [](const lines*) {}) {}
  template <class Each>
  RingValues(const net1* N, Each&& each) : N_(N) {
    values.reserve(static_cast<size_t>(N->pool.liveCount()));
    if (N->l) {
      const lines* previous = N->l;  // the newest line: its successor is the oldest
      follows_ = true;
      N->pool.forEachSlot([&](uint32_t, const lines* l) {
        if (l->i < 1) {  // a free record
          gaps_ = true;
          return;
        }
        follows_ = follows_ && previous->nextl == l;
        previous = l;
        values.push_back(l->val);
        each(l);
      });
      follows_ = follows_ && previous == N->l;
    }
    if (!follows_) {
      values.clear();
      ForEachLine(N, [&](const lines* l) { values.push_back(l->val); });
    }
    for (size_t i = 1; i < values.size() && descending; ++i)
      descending = values[i - 1] >= values[i];
  }
  // The ring positions of the first count places of that order (lowest: of the last count
  // places, the last first).
  std::vector<uint32_t> places(int64_t count, bool lowest) const {
    if (!descending) return ValueHeapOrder(values, count, lowest);
    const auto m = static_cast<int64_t>(values.size());
    count = std::clamp<int64_t>(count, 0, m);
    std::vector<uint32_t> order(static_cast<size_t>(count));
    for (int64_t r = 0; r < count; ++r)
      order[static_cast<size_t>(r)] = static_cast<uint32_t>(lowest ? m - 1 - r : r);
    return order;
  }
  // The lines at the given ring positions, in the order given.
  std::vector<const lines*> linesAt(std::span<const uint32_t> positions) const {
    std::vector<const lines*> found(positions.size(), nullptr);
    if (follows_ && !gaps_) {
      // The ring is the pool's slots in order, segment after segment.
      std::vector<std::pair<uint32_t, const lines*>> segments;  // first position, records
      uint32_t position = 0;
      N_->pool.forEachSegment([&](uint32_t, const lines* records, uint32_t count) {
        segments.emplace_back(position, records);
        position += count;
      });
      for (size_t r = 0; r < positions.size(); ++r) {
        const auto segment = std::upper_bound(
            segments.begin(), segments.end(), positions[r],
            [](uint32_t p, const auto& s) { return p < s.first; }) - 1;
        found[r] = segment->second + (positions[r] - segment->first);
      }
      return found;
    }
    std::vector<std::pair<uint32_t, size_t>> wanted(positions.size());
    for (size_t r = 0; r < positions.size(); ++r) wanted[r] = {positions[r], r};
    std::sort(wanted.begin(), wanted.end());
    uint32_t position = 0;
    size_t next = 0;
    ForEachLine(N_, [&](const lines* l) {
      for (; next < wanted.size() && wanted[next].first == position; ++next)
        found[wanted[next].second] = l;
      ++position;
    });
    return found;
  }

 private:
  const net1* N_;
  bool follows_ = false;  // the ring visits the pool's live records in slot order
  bool gaps_ = false;     // some slot holds a free record
};

void ListingHeader() {
  ReportLine(Spaces(NumberWidth - 4) + "Rank" + Spaces(NumberWidth + 1) + "Line" + Spaces(26) +
             Spaces(NumberWidth - 10) + "Value    Line-Id");
  ReportLine(Dashes(3 * NumberWidth + 37));
}

// One row of a line listing: rank, the ends a and b, the value, and the ends' labels when
// both vertices have data.
void LineRow(const net1* N, int32_t rank, int32_t a, int32_t b, const lines* l) {
  const std::string separator = l->edge ? "-" : ".";
  std::string row = IntStrW(rank, NumberWidth) + "   " + IntStrW(a, NumberWidth) + separator +
                    PadRight(IntStr(b), NumberWidth) + FormatReal(21, 5, 14, l->val, 0.00001);
  if (N->vd[a] && N->vd[b]) row += "    " + N->vd[a]->id + separator + N->vd[b]->id;
  ReportLine(row);
}

}  // namespace

bool InfoNetwork(int32_t k, int32_t start) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  if (start == AskHighLow) {
    HighLowInterval answer{k, 1};
    if (!InputHighLowInterval("Info Network: Highest/lowest or interval of line values",
                              "Input 1 or 2 numbers:\n  + for the highest, - for the lowest values",
                              answer))
      return false;
    k = answer.a;
    start = answer.b;
  }
  const int32_t n = N->dimen;
  ClearConstants(6);
  BeginInfoReport(N->dimen2 != 0 ? "Info on 2-Mode Network " + N->vsebina : N->vsebina);

  // Arcs are counted at their tails, edges at both ends (half each, a loop edge once with
  // both halves): the counts come from one pass over the lines. A second line to the same
  // other end, of the same kind, is multiple.
  int64_t arcs = 0, arcs1 = 0, arcLoops = 0, multipleArcs = 0;
  double edges = 0, edges1 = 0, edgeLoops = 0, multipleEdges = 0;
  auto count = [&](const lines* l) {
    const bool loop = l->i == l->j;
    if (!l->edge) {
      ++arcs;
      if (l->val == 1) ++arcs1;
      if (loop) ++arcLoops;
    } else {
      edges += 1;
      if (l->val == 1) edges1 += 1;
      if (loop) edgeLoops += 1;
    }
  };
  // With a listing, the values are read in the same pass.
  std::optional<RingValues> ring;
  if (k != 0 && N->l) {
    ring.emplace(N, count);
  } else {
    N->pool.forEachSlot([&](uint32_t, const lines* l) {
      if (l->i >= 1) count(l);  // else a free record
    });
  }
  {
    // Each vertex's out-lines sorted by their other ends: a repeated end of the same kind
    // is a multiple line. Large networks share the vertices among a few threads.
    const std::shared_ptr<const AdjacencyIndex> index = Adjacency(*N);
    const int threads = index->lineCount() >= AdjacencyIndex::threadedFrom ? WorkerThreads(4) : 1;
    std::vector<int64_t> arcsOf(static_cast<size_t>(threads), 0);
    std::vector<double> edgesOf(static_cast<size_t>(threads), 0);
    OnThreads(threads, [&](int t) {
      std::vector<int32_t> arcEnds, edgeEnds;
      int64_t multiple = 0;
      double halves = 0;
      for (int32_t i = RangeFrom(n, threads, t); i < RangeFrom(n, threads, t + 1); ++i) {
        arcEnds.clear();
        edgeEnds.clear();
        for (const AdjacencyEntry& e : index->at(i))
          if (e.out()) (e.edge() ? edgeEnds : arcEnds).push_back(e.other());
        std::sort(arcEnds.begin(), arcEnds.end());
        for (size_t x = 1; x < arcEnds.size(); ++x) multiple += arcEnds[x] == arcEnds[x - 1];
        std::sort(edgeEnds.begin(), edgeEnds.end());
        for (size_t x = 1; x < edgeEnds.size(); ++x)
          if (edgeEnds[x] == edgeEnds[x - 1]) halves += edgeEnds[x] == i ? 1.0 : 0.5;
      }
      arcsOf[static_cast<size_t>(t)] = multiple;
      edgesOf[static_cast<size_t>(t)] = halves;
    });
    for (int t = 0; t < threads; ++t) {
      multipleArcs += arcsOf[static_cast<size_t>(t)];
      multipleEdges += edgesOf[static_cast<size_t>(t)];
    }
  }
  ReportedConstants[1] = n;
  ReportedConstants[2] = static_cast<double>(arcs);
  ReportedConstants[3] = edges;

  const auto E = static_cast<int64_t>(std::nearbyint(edges));
  const auto E1 = static_cast<int64_t>(std::nearbyint(edges1));
  const std::string rule = Dashes(58);
  ReportLine("Number of vertices (n): " + IntStr(n));
  ReportLine(rule);
  ReportLine("                                       Arcs          Edges");
  ReportLine(rule);
  if (arcs1 != arcs || edges1 != edges) {
    ReportLine("Number of lines with value=1" + Int64StrW(arcs1, 15) + Int64StrW(E1, 15));
    ReportLine("Number of lines with value#1" + Int64StrW(arcs - arcs1, 15) +
               Int64StrW(E - E1, 15));
    ReportLine(rule);
  }
  ReportLine("Total number of lines       " + Int64StrW(arcs, 15) + Int64StrW(E, 15));
  ReportLine(rule);
  ReportLine("Number of loops             " + Int64StrW(arcLoops, 15) +
             Int64StrW(static_cast<int64_t>(edgeLoops), 15));
  ReportLine("Number of multiple lines    " + RealStr(static_cast<double>(multipleArcs), 15, 0) +
             RealStr(multipleEdges, 15, 0));
  ReportLine(rule);
  ReportLine("");

  // Densities are left out where their denominator is 0.
  const double ends = static_cast<double>(arcs) + 2 * edges;
  if (N->dimen2 == 0) {
    if (arcLoops + edgeLoops > 0) {
      if (n > 0) {
        const double density = (ends - edgeLoops) / n / n;
        ReportedConstants[4] = density;
        ReportLine("Density [loops allowed] = " + RealStr(density, 0, 8));
      }
    } else {
      if (n > 0) {
        const double density1 = ends / n / n;
        ReportedConstants[4] = density1;
        ReportLine("Density1 [loops allowed]    = " + RealStr(density1, 0, 8));
      }
      if (n > 1) {
        const double density2 = ends / n / (n - 1);
        ReportedConstants[5] = density2;
        ReportLine("Density2 [no loops allowed] = " + RealStr(density2, 0, 8));
      }
    }
  } else {
    ReportLine("2-Mode Network: Rows=" + IntStr(N->dimen2) + ", Cols=" + IntStr(n - N->dimen2));
    if (N->dimen2 > 0 && n - N->dimen2 > 0) {
      const double density = (static_cast<double>(arcs) + edges) / N->dimen2 / (n - N->dimen2);
      ReportedConstants[5] = density;
      ReportLine("Density [2-Mode] = " + RealStr(density, 0, 8));
    }
  }
  if (n > 0) {
    const double average = (static_cast<double>(arcs) + edges) * 2 / n;
    ReportedConstants[6] = average;
    ReportLine("Average Degree = " + RealStr(average, 0, 8));
  }
  ReportLine("");

  if (k != 0 && N->l) {
    ReportLine(k > 0 ? "The highest values of lines: " : "The lowest values of lines: ");
    ReportLine("");
    ListingHeader();
    const int64_t last = std::min<int64_t>(std::llabs(static_cast<int64_t>(k)),
                                           static_cast<int64_t>(ring->values.size()));
    const int64_t first = std::max<int64_t>(start, 1);
    if (first <= last) {
      const std::vector<uint32_t> places = ring->places(last, k < 0);
      const std::vector<const lines*> listed =
          ring->linesAt(std::span(places).subspan(static_cast<size_t>(first - 1)));
      for (int64_t r = first; r <= last; ++r) {
        const lines* l = listed[static_cast<size_t>(r - first)];
        int32_t tail, head;
        ArcEnds(l, tail, head);
        LineRow(N, static_cast<int32_t>(r), tail, head, l);
      }
    }
  }
  LogPermutationSelect();
  WriteSessionLog(
      NetworkInfoLog{"INFONET", N->oznaka_tabele, N->oznaka_tabele, {k, start}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

bool InfoLineRank(const LineRankQuery& line) {
  const int32_t from = line.from, to = line.to;
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  BeginInfoReport(N->vsebina);
  // The lines asked for, by their network-ring positions.
  std::vector<std::pair<uint32_t, const lines*>> matches;
  uint32_t position = 0;
  ForEachLine(N, [&](const lines* l) {
    int32_t tail, head;
    ArcEnds(l, tail, head);
    if ((tail == from && head == to) || (l->edge && tail == to && head == from))
      matches.emplace_back(position, l);
    ++position;
  });
  const RingValues ring(N);
  ReportLine("Total number of lines: " + Int64Str(static_cast<int64_t>(ring.values.size())));
  // Their ranks: the places of their positions in the order by value.
  std::vector<std::pair<int64_t, const lines*>> ranked;
  if (!matches.empty()) {
    std::vector<bool> asked(ring.values.size(), false);
    for (const auto& match : matches) asked[match.first] = true;
    const std::vector<uint32_t> places =
        ring.places(static_cast<int64_t>(ring.values.size()), false);
    for (size_t r = 0; r < places.size(); ++r) {
      if (!asked[places[r]]) continue;
      const auto match =
          std::lower_bound(matches.begin(), matches.end(), places[r],
                           [](const auto& m, uint32_t p) { return m.first < p; });
      ranked.emplace_back(static_cast<int64_t>(r) + 1, match->second);
    }
  }
  int64_t listed = 0;
  for (const auto& [rank, l] : ranked) {
    if (listed++ == 0) {
      ReportLine("");
      ListingHeader();
    }
    LineRow(N, static_cast<int32_t>(rank), from, to, l);
  }
  if (listed > 0) {
    LogPermutationSelect();
    WriteSessionLog(NetworkInfoLog{"INFOLINERANK", N->oznaka_tabele, N->oznaka_tabele,
                                   {from, to}, N->dimen}
                        .Format());
  } else {
    ShowWarning("Line from " + IntStr(from) + " to " + IntStr(to) + " does not exist.");
  }
  EndInfoReport();
  return listed > 0;
}

bool InfoNetworkIndices() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginInfoReport(N->vsebina);
  std::vector<int64_t> d(static_cast<size_t>(n) + 1, 0);
  int64_t m = 0;
  ForEachLine(N, [&](const lines* l) {
    ++d[l->i];
    ++d[l->j];
    ++m;
  });
  int64_t M1 = 0, M2 = 0;
  double Xr = 0;
  for (int32_t v = 1; v <= n; ++v) M1 += d[v] * d[v];
  ForEachLine(N, [&](const lines* l) {
    const int64_t product = d[l->i] * d[l->j];
    M2 += product;
    Xr += 1 / std::sqrt(static_cast<double>(product));
  });
  const double nlnn = n > 0 ? n * std::log(static_cast<double>(n)) : 0.0;
  ReportLine("The number of vertices: n=" + IntStr(n));
  ReportLine("n ln n =" + RealStr(nlnn, 0, 5));
  ReportLine("Total adjacency index: m=" + Int64Str(m));
  ReportLine("The Zagreb group index 1: M1=" + Int64Str(M1));
  ReportLine("The Zagreb group index 2: M2=" + Int64Str(M2));
  ReportLine("The Randic connectivity index: Xr=" + RealStr(Xr, 0, 5));
  ReportLine("The Platt index: F=" + Int64Str(M1 - 2 * m));
  ReportLine("");
  WriteSessionLog(
      NetworkInfoLog{"NETINDICES1", N->oznaka_tabele, N->oznaka_tabele, {}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

bool InfoAcyclicNetwork() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  ReportedConstants[1] = -MissingValue;
  std::vector<int32_t> order;
  if (!TopologicalSortOk(*N, order)) {
    ShowWarning("Network is not acyclic.");
    return false;
  }
  BeginInfoReport("Info of Acyclic Network " + N->vsebina);
  // An acyclic network has arcs only, no loops: each arc is out of its tail and into its head.
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(*N);
  const int64_t m = index->lineCount();
  int32_t maxOut = 0, maxIn = 0, sources = 0, sinks = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const auto out = static_cast<int32_t>(index->degree(v, ModeOut));
    const auto in = static_cast<int32_t>(index->degree(v, ModeIn));
    maxOut = std::max(maxOut, out);
    maxIn = std::max(maxIn, in);
    if (in == 0) ++sources;
    if (out == 0) ++sinks;
  }
  const ComponentResult weak = ComputeComponents(*N, {.kind = ComponentKind::Weak});
  const int32_t c = weak.count, largest = weak.largest;
  const double share = n > 0 ? static_cast<double>(largest) / n * 100 : 0.0;
  ReportLine(" Number of First Vertices (Sources): " + IntStrW(sources, 10));
  ReportLine(" Number of Last Vertices (Sinks):    " + IntStrW(sinks, 10));
  ReportLine(" Maximum Input Degree:               " + IntStrW(maxIn, 10));
  ReportLine(" Maximum Output Degree:              " + IntStrW(maxOut, 10));
  ReportLine(" Number of Components:               " + IntStrW(c, 10));
  ReportLine(" Size of the Largest Component:      " + IntStrW(largest, 10) + " vertices (" +
             RealStr(share, 0, 3) + "%).");
  // The relinking index is left out when its denominator is 0 (no lines at all).
  const int64_t denominator = static_cast<int64_t>(c) + n - 2 * static_cast<int64_t>(sinks);
  if (maxOut <= 2 && denominator != 0) {
    const double index = static_cast<double>(c + m - n) / static_cast<double>(denominator);
    ReportedConstants[1] = index;
    ReportLine(" Acyclic Network might represent pgraph. Relinking Index: " + RealStr(index, 0, 4));
  }
  ReportLine("");
  WriteSessionLog(
      NetworkInfoLog{"NETINDICES", N->oznaka_tabele, N->oznaka_tabele, {}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

}  // namespace omrex
