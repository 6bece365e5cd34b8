/*
 * Counts lines, or adds up their values, at each vertex of a network and writes the results into
 * arrays the caller owns. The integer and real degrees share one template, which reads the cached
 * adjacency index when it is up to date and otherwise passes over the line records. The weighted
 * sums and the counts by class always go over the lines. The centralization works from finished
 * degrees, so DegreesReal has to run first, in the same mode, and its result supplies hasArcs.
 */
#include "analysis/degrees.h"

#include <algorithm>
#include <memory>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

namespace {

// The cached adjacency index of N when it describes N as it is now; none otherwise (the
// counts then take one pass over the lines, which costs less than building the index).
std::shared_ptr<const AdjacencyIndex> CurrentIndex(const net1& N) {
  // The copied pointer keeps the index alive for the caller even if the network's own pointer is
  // replaced. A different version or number of vertices means the index is out of date.
  std::shared_ptr<const AdjacencyIndex> index = N.adjacency;
  if (index && index->version() == N.version && index->vertices() == N.dimen) return index;
  return nullptr;
}

// The last vertex that both the result array and vl can hold: 11 entries for a network of 34
// vertices give 10. With vl empty the subtraction wraps, the cast makes it -1 and max turns that
// into 0.
int32_t Vertices(const net1& N, size_t entries) {
  const auto fit = static_cast<int32_t>(std::min<size_t>(entries, N.vl.size()) - 1);
  return std::max(0, std::min(N.dimen, fit));
}

// The result tells whether N has an arc, whatever the mode; the caller needs it for the scale of
// the centralization.
template <class T>
bool CountDegrees(const net1& N, std::span<T> counts, uint8_t mode) {
  if (counts.empty()) return false;
  const int32_t n = Vertices(N, counts.size());
  // Entry 0 and entries beyond n are left as they were.
  std::fill(counts.begin() + 1, counts.begin() + 1 + n, T{0});
  if (const auto index = CurrentIndex(N)) {
    // The index counts every line at a vertex once; a loop that the table takes twice gets
    // its second count from the index's list of loops.
    if (mode <= ModeAll) {
      const uint8_t fit = mode == ModeIn ? ModeIn : mode == ModeOut ? ModeOut : ModeAll;
      for (int32_t v = 1; v <= n; ++v) counts[static_cast<size_t>(v)] = static_cast<T>(index->degree(v, fit));
      // A loop edge gets its second count in each mode, a loop arc only in ModeAll, where it is
      // both an in-line and an out-line of its vertex.
      for (const AdjacencyIndex::Loop& loop : index->loops())
        if (mode == ModeAll || loop.edge) counts[static_cast<size_t>(loop.vertex)] += 1;
    }
    return index->arcCount() > 0;
  }
  bool arcs = false;
  // Slots come in storage order and include free records. The order does not matter for whole
  // counts.
  N.pool.forEachSlot([&](uint32_t, const lines* l) {
    if (l->i < 1 || l->j > n) return;  // a free record
    // Noted before the mode is tested, so a mode that counts nothing still gets the right answer
    // about arcs.
    if (!l->edge) arcs = true;
    if (mode > ModeAll) return;
    if (l->edge) {  // a loop edge counts twice at its vertex
      counts[static_cast<size_t>(l->i)] += 1;
      counts[static_cast<size_t>(l->j)] += 1;
      return;
    }
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    // For a loop arc head and tail are the same vertex, so in ModeAll both lines apply and it
    // gains 2.
    if (mode != ModeOut) counts[static_cast<size_t>(head)] += 1;
    if (mode != ModeIn) counts[static_cast<size_t>(tail)] += 1;
  });
  return arcs;
}

}  // namespace

bool DegreesInt(const net1& N, std::span<int32_t> counts, uint8_t mode) {
  return CountDegrees(N, counts, mode);
}

bool DegreesReal(const net1& N, std::span<double> counts, uint8_t mode) {
  return CountDegrees(N, counts, mode);
}

void WeightedDegrees(const net1& N, std::span<double> sums, uint8_t mode) {
  if (sums.empty()) return;
  const int32_t n = Vertices(N, sums.size());
  std::fill(sums.begin() + 1, sums.begin() + 1 + n, 0.0);
  if (mode > ModeAll) return;
  // The order of the line ring is kept because rounding makes a sum of reals depend on the order
  // of its terms.
  ForEachLine(&N, [&](const lines* l) {
    if (l->i < 1 || l->j > n) return;
    if (l->edge) {
      sums[static_cast<size_t>(l->i)] += l->val;
      sums[static_cast<size_t>(l->j)] += l->val;
      return;
    }
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    if (mode != ModeOut) sums[static_cast<size_t>(head)] += l->val;
    if (mode != ModeIn) sums[static_cast<size_t>(tail)] += l->val;
  });
}

void CountNeighboursInCluster(const net1& N, std::span<double> counts,
                              std::span<const int32_t> clusters, uint8_t mode, int32_t k) {
  if (counts.empty()) return;
  // A vertex needs a class to be looked up, so clusters limits n too; max keeps an empty span from
  // wrapping below zero.
  const int32_t n = std::min(Vertices(N, counts.size()),
                             static_cast<int32_t>(std::max<size_t>(clusters.size(), 1) - 1));
  // Cleared as far as counts reaches, so vertices without a class end at 0.
  std::fill(counts.begin() + 1, counts.begin() + 1 + Vertices(N, counts.size()), 0.0);
  if (mode > ModeAll) return;
  const bool in = mode != ModeOut, out = mode != ModeIn;
  N.pool.forEachSlot([&](uint32_t, const lines* l) {
    if (l->i < 1 || l->j > n) return;
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    const bool tailIn = clusters[static_cast<size_t>(t)] == k;
    const bool headIn = clusters[static_cast<size_t>(h)] == k;
    // In ModeAll both blocks run, so an edge counts twice: if only its end h is in class k, t
    // gains 1 here and 1 below.
    if (in) {
      if (tailIn) counts[static_cast<size_t>(h)] += 1;
      if (l->edge && headIn) counts[static_cast<size_t>(t)] += 1;
    }
    if (out) {
      if (headIn) counts[static_cast<size_t>(t)] += 1;
      if (l->edge && tailIn) counts[static_cast<size_t>(h)] += 1;
    }
  });
}

DegreeCentralization ComputeDegreeCentralization(const net1& N, std::span<const double> degrees,
                                                 uint8_t mode, bool hasArcs) {
  DegreeCentralization r;
  const int32_t n = N.dimen;
  // The default outcome NotComputed is returned here; the bound on n also keeps n - 2 below from
  // being zero.
  if (n <= 2 || N.dimen2 != 0 || degrees.size() < static_cast<size_t>(n) + 1) return r;
  // The largest degree without loops or multiple lines: with 5 vertices it is 4, or 8 when arcs
  // can run both ways and both are counted.
  const double scale = mode == ModeAll && hasArcs ? 2.0 * (n - 1) : static_cast<double>(n - 1);
  double max = 0.0, sum = 0.0;
  for (int32_t v = 1; v <= n; ++v) {
    const double t = degrees[static_cast<size_t>(v)] / scale;
    if (t > max) max = t;
    sum += t;
  }
  // Loops and multiple lines on the out-lines of each vertex, in vertex and ring order; the
  // vertex number marks a neighbour seen, so the marks are never cleared.
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<int32_t> seen(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= index->vertices(); ++v) {
    for (const AdjacencyEntry& e : index->at(v)) {
      // Arcs 1 -> 2 and 2 -> 1 are out-lines of different vertices, so they do not count as
      // multiple lines.
      if (!e.out()) continue;
      const int32_t u = e.other();
      if (u == v) {
        r.outcome = CentralizationOutcome::Loops;
        return r;
      }
      if (seen[static_cast<size_t>(u)] == v) {
        r.outcome = CentralizationOutcome::MultipleLines;
        return r;
      }
      seen[static_cast<size_t>(u)] = v;
    }
  }
  r.outcome = CentralizationOutcome::Computed;
  // A star of 5 vertices with edges has scaled degrees 1 and four times 0.25, so (5 * 1 - 2) / 3 =
  // 1. With arcs all pointing to the centre, input degrees give (5 * 1 - 1) / 4 = 1.
  r.value = hasArcs && mode != ModeAll ? (n * max - sum) / (n - 1) : (n * max - sum) / (n - 2);
  return r;
}

}  // namespace omrex
