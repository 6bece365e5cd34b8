#include "analysis/info_network.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "analysis/acyclic.h"
#include "analysis/components.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {

RingValues::RingValues(const net1* N) : RingValues(N, [](const lines*) {}) {}

std::vector<uint32_t> RingValues::places(int64_t count, bool lowest) const {
  if (!descending) return ValueHeapOrder(values, count, lowest);
  const auto m = static_cast<int64_t>(values.size());
  count = std::clamp<int64_t>(count, 0, m);
  std::vector<uint32_t> order(static_cast<size_t>(count));
  for (int64_t r = 0; r < count; ++r)
    order[static_cast<size_t>(r)] = static_cast<uint32_t>(lowest ? m - 1 - r : r);
  return order;
}

std::vector<const lines*> RingValues::linesAt(std::span<const uint32_t> positions) const {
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

NetworkLineCounts CountNetworkLines(const net1& N, std::optional<RingValues>* ring) {
  NetworkLineCounts r;
  const int32_t n = N.dimen;
  // Arcs are counted at their tails, edges at both ends (half each, a loop edge once with
  // both halves): the counts come from one pass over the lines. A second line to the same
  // other end, of the same kind, is multiple.
  auto count = [&](const lines* l) {
    const bool loop = l->i == l->j;
    if (!l->edge) {
      ++r.arcs;
      if (l->val == 1) ++r.arcs1;
      if (loop) ++r.arcLoops;
    } else {
      r.edges += 1;
      if (l->val == 1) r.edges1 += 1;
      if (loop) r.edgeLoops += 1;
    }
  };
  // With a listing, the values are read in the same pass.
  if (ring && N.l) {
    ring->emplace(&N, count);
  } else {
    N.pool.forEachSlot([&](uint32_t, const lines* l) {
      if (l->i >= 1) count(l);  // else a free record
    });
  }
  // Each vertex's out-lines sorted by their other ends: a repeated end of the same kind
  // is a multiple line. Large networks share the vertices among a few threads.
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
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
    r.multipleArcs += arcsOf[static_cast<size_t>(t)];
    r.multipleEdges += edgesOf[static_cast<size_t>(t)];
  }
  return r;
}

LineRanks RanksOfLine(const net1& N, int32_t from, int32_t to) {
  LineRanks out;
  // The lines asked for, by their network-ring positions.
  std::vector<std::pair<uint32_t, const lines*>> matches;
  uint32_t position = 0;
  ForEachLine(&N, [&](const lines* l) {
    int32_t tail, head;
    ArcEnds(l, tail, head);
    if ((tail == from && head == to) || (l->edge && tail == to && head == from))
      matches.emplace_back(position, l);
    ++position;
  });
  const RingValues ring(&N);
  out.total = static_cast<int64_t>(ring.values.size());
  // Their ranks: the places of their positions in the order by value.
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
      out.ranked.emplace_back(static_cast<int64_t>(r) + 1, match->second);
    }
  }
  return out;
}

NetworkIndices ComputeNetworkIndices(const net1& N) {
  NetworkIndices r;
  const int32_t n = N.dimen;
  std::vector<int64_t> d(static_cast<size_t>(n) + 1, 0);
  ForEachLine(&N, [&](const lines* l) {
    ++d[l->i];
    ++d[l->j];
    ++r.m;
  });
  for (int32_t v = 1; v <= n; ++v) r.M1 += d[v] * d[v];
  ForEachLine(&N, [&](const lines* l) {
    const int64_t product = d[l->i] * d[l->j];
    r.M2 += product;
    r.Xr += 1 / std::sqrt(static_cast<double>(product));
  });
  r.nlnn = n > 0 ? n * std::log(static_cast<double>(n)) : 0.0;
  return r;
}

AcyclicInfo ComputeAcyclicInfo(const net1& N) {
  AcyclicInfo r;
  const int32_t n = N.dimen;
  std::vector<int32_t> order;
  if (!TopologicalSortOk(N, order)) return r;
  r.acyclic = true;
  // An acyclic network has arcs only, no loops: each arc is out of its tail and into its head.
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const int64_t m = index->lineCount();
  for (int32_t v = 1; v <= n; ++v) {
    const auto out = static_cast<int32_t>(index->degree(v, ModeOut));
    const auto in = static_cast<int32_t>(index->degree(v, ModeIn));
    r.maxOut = std::max(r.maxOut, out);
    r.maxIn = std::max(r.maxIn, in);
    if (in == 0) ++r.sources;
    if (out == 0) ++r.sinks;
  }
  const ComponentResult weak = ComputeComponents(N, {.kind = ComponentKind::Weak});
  r.components = weak.count;
  r.largest = weak.largest;
  // The relinking index is left out when its denominator is 0 (no lines at all).
  const int64_t denominator = static_cast<int64_t>(r.components) + n - 2 * static_cast<int64_t>(r.sinks);
  if (r.maxOut <= 2 && denominator != 0) {
    r.hasRelinking = true;
    r.relinking = static_cast<double>(r.components + m - n) / static_cast<double>(denominator);
  }
  return r;
}

}  // namespace omrex
