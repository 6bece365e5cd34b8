#include "analysis/neighbour_sums.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {

namespace {

constexpr double kFar = 999999999.0;

// The value of every line by its id, read from the pool in id order (one sequential pass,
// shared among the threads); slots not handed out are left unset, as no entry names them.
std::unique_ptr<double[]> LineValuesById(const LinePool& pool, int threads) {
  const std::vector<std::vector<SlotRun>> parts = SplitSlots(pool, threads);
  const size_t slots = std::max<size_t>(pool.slotLimit(), 1);
  std::unique_ptr<double[]> values(new double[slots]);
  AskHugePages(values.get(), slots * sizeof(double));
  OnThreads(threads, [&](int t) {
    for (const SlotRun& run : parts[static_cast<size_t>(t)])
      for (uint32_t k = 0; k < run.count; ++k) values[run.firstId + k] = run.records[k].val;
  });
  return values;
}

// The fold of the vertices first .. last - 1 over values[slot], the slot of an entry being
// its other end (neighbours) or its line id (line values). When only some directions count,
// the slots of the fitting entries of a vertex are first gathered, a block at a time, into
// `fitting` (an entry's slot is written in any case and kept by counting it when it fits),
// so that the walk does not branch on the direction of each line; the fold then takes the
// gathered slots in ring order.
template <NeighbourFold kFold, bool kFilter, bool kLines>
void FoldRange(const AdjacencyIndex& A, int32_t first, int32_t last, uint32_t modeBit,
               const double* values, std::span<const double> S, bool includeVertex, double* r) {
  constexpr int64_t kBlock = 256;
  uint32_t fitting[kBlock];
  auto slotOf = [](const AdjacencyEntry& e) {
    return kLines ? e.id() : e.end & AdjacencyEntry::kEndMask;
  };
  for (int32_t v = first; v < last; ++v) {
    double acc;
    if (kFold == NeighbourFold::Sum)
      acc = 0.0;
    else if (includeVertex)
      acc = S[static_cast<size_t>(v)];
    else
      acc = kFold == NeighbourFold::Max ? -kFar : kFar;
    auto fold = [&acc](double x) {
      if constexpr (kFold == NeighbourFold::Sum)
        acc += x;
      else if constexpr (kFold == NeighbourFold::Max)
        acc = x > acc ? x : acc;
      else
        acc = x < acc ? x : acc;
    };
    const int64_t end = A.end(v);
    if constexpr (kFilter) {
      for (int64_t from = A.begin(v); from < end; from += kBlock) {
        const int64_t to = std::min(end, from + kBlock);
        int64_t count = 0;
        for (int64_t p = from; p < to; ++p) {
          const AdjacencyEntry e = A.entry(p);
          fitting[count] = slotOf(e);
          count += (e.end & modeBit) != 0;
        }
        for (int64_t k = 0; k < count; ++k) fold(values[fitting[k]]);
      }
    } else {
      for (int64_t p = A.begin(v); p < end; ++p) fold(values[slotOf(A.entry(p))]);
    }
    if (kFold == NeighbourFold::Sum && includeVertex) acc += S[static_cast<size_t>(v)];
    if (kFold != NeighbourFold::Sum && kLines && std::fabs(acc) == kFar) acc = 0.0;
    r[v] = acc;
  }
}

template <NeighbourFold kFold>
void FoldVertices(const AdjacencyIndex& A, int32_t first, int32_t last, uint8_t mode,
                  std::span<const double> S, const double* lineValue, bool includeVertex,
                  double* r) {
  const uint32_t modeBit = mode == ModeOut  ? AdjacencyEntry::kOut
                           : mode == ModeIn ? AdjacencyEntry::kIn
                                            : 0;
  if (lineValue) {
    if (modeBit == 0)
      FoldRange<kFold, false, true>(A, first, last, 0, lineValue, S, includeVertex, r);
    else
      FoldRange<kFold, true, true>(A, first, last, modeBit, lineValue, S, includeVertex, r);
  } else {
    if (modeBit == 0)
      FoldRange<kFold, false, false>(A, first, last, 0, S.data(), S, includeVertex, r);
    else
      FoldRange<kFold, true, false>(A, first, last, modeBit, S.data(), S, includeVertex, r);
  }
}

}  // namespace

std::vector<double> NeighbourValues(const net1& N, std::span<const double> S,
                                    const NeighbourParams& params) {
  const int32_t n = N.dimen;
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  if (n <= 0) return r;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const AdjacencyIndex& A = *index;
  const int threads = A.lineCount() >= AdjacencyIndex::threadedFrom ? WorkerThreads(8) : 1;
  std::unique_ptr<double[]> lineValue;
  if (!params.neighbours) lineValue = LineValuesById(N.pool, threads);
  // Each thread folds a range of vertices with about as many entries and vertices as the
  // others; every vertex is folded by one thread in ring order, so the result does not
  // depend on the number of threads.
  OnThreads(threads, [&](int t) {
    const int32_t first = VertexShareFrom(A, threads, t), last = VertexShareFrom(A, threads, t + 1);
    switch (params.fold) {
      case NeighbourFold::Sum:
        FoldVertices<NeighbourFold::Sum>(A, first, last, params.mode, S, lineValue.get(),
                                         params.includeVertex, r.data());
        break;
      case NeighbourFold::Min:
        FoldVertices<NeighbourFold::Min>(A, first, last, params.mode, S, lineValue.get(),
                                         params.includeVertex, r.data());
        break;
      case NeighbourFold::Max:
        FoldVertices<NeighbourFold::Max>(A, first, last, params.mode, S, lineValue.get(),
                                         params.includeVertex, r.data());
        break;
    }
  });
  return r;
}

}  // namespace omrex
