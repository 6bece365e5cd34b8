#include "netops/products.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "netops/vertex_buckets.h"

namespace omrex {
namespace {

// A matrix from the entries of the lines of N: emit(line, put) calls put(row, column) for
// each entry of a line (rows 1..rows, columns 1..columns), whose value is the line's. Each
// row lists its entries by column, the lines of one column by relation number and then
// newest line first: the order of the lines in rings sorted by neighbour. Two walks over
// the network ring: the first counts the entries of each row, the second places them from
// the end of their row backwards (so newest first); then each row is sorted by column (and
// relation), stably.
template <class Emit>
WeightedGraph BuildRows(const net1& N, int32_t rows, int32_t columns, const Emit& emit) {
  WeightedGraph out;
  out.rows = rows;
  out.columns = columns;
  // end[r + 1]: first the entries of row r, then the end of row r, then its start.
  std::vector<int64_t> end(static_cast<size_t>(rows) + 2, 0);
  bool relations = false;
  int32_t firstRelation = 0;
  bool first = true;
  ForEachLine(&N, [&](const lines* p) {
    emit(p, [&](int32_t r, int32_t) { ++end[static_cast<size_t>(r) + 1]; });
    if (first) firstRelation = p->nnum;
    relations = relations || p->nnum != firstRelation;
    first = false;
  });
  for (size_t r = 1; r < end.size(); ++r) end[r] += end[r - 1];
  const auto entries = static_cast<size_t>(end.back());
  out.column.resize(entries);
  out.value.resize(entries);
  std::vector<int32_t> relation(relations ? entries : 0);
  ForEachLine(&N, [&](const lines* p) {
    emit(p, [&](int32_t r, int32_t c) {
      const auto slot = static_cast<size_t>(--end[static_cast<size_t>(r) + 1]);
      out.column[slot] = c;
      out.value[slot] = p->val;
      if (relations) relation[slot] = p->nnum;
    });
  });
  out.start.resize(static_cast<size_t>(rows) + 2);
  out.start[0] = 0;
  for (size_t r = 1; r <= static_cast<size_t>(rows); ++r) out.start[r] = end[r + 1];
  out.start[static_cast<size_t>(rows) + 1] = static_cast<int64_t>(entries);
  // Sort each row stably by column, then relation.
  struct Item {
    int32_t column;
    int32_t relation;
    double value;
  };
  std::vector<Item> items;
  for (size_t r = 1; r <= static_cast<size_t>(rows); ++r) {
    const auto b = static_cast<size_t>(out.start[r]), e = static_cast<size_t>(out.start[r + 1]);
    if (e - b < 2) continue;
    items.clear();
    for (size_t i = b; i < e; ++i) items.push_back({out.column[i], relations ? relation[i] : 0, out.value[i]});
    auto before = [](const Item& x, const Item& y) {
      return x.column != y.column ? x.column < y.column : x.relation < y.relation;
    };
    if (items.size() <= 32) {
      for (size_t i = 1; i < items.size(); ++i) {
        const Item t = items[i];
        size_t j = i;
        for (; j > 0 && before(t, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = t;
      }
    } else {
      std::stable_sort(items.begin(), items.end(), before);
    }
    for (size_t i = b; i < e; ++i) {
      out.column[i] = items[i - b].column;
      out.value[i] = items[i - b].value;
    }
  }
  return out;
}

}  // namespace

WeightedGraph LineRows(const net1& N, int32_t rowBase, int32_t rows, int32_t columnBase,
                    int32_t columns) {
  const MatrixRange range{.rowBase = rowBase, .rows = rows, .columnBase = columnBase, .columns = columns};
  return BuildRows(N, rows, columns, [&](const lines* p, auto&& put) { EntriesOf(p, range, put); });
}

namespace {

// Calls f(line) for every line of N, on up to `threads` threads, each on runs of the pool's
// slots (in no particular order).
template <class F>
void ForEachLineOnThreads(const net1& N, int threads, const F& f) {
  const std::vector<SlotRun> runs = SlotRuns(N.pool);
  OnThreadsTaking(runs.size(), threads, [&](size_t r) {
    for (const lines* p = runs[r].records; p < runs[r].records + runs[r].count; ++p)
      if (p->i >= 1) f(p);
  });
}

}  // namespace

int64_t ProductBound(const net1& first, const MatrixRange& a, const net1& second, const MatrixRange& b) {
  // The entries in each row of B (no more than the lines at its vertex, below 2^31), then
  // the products each row of A adds.
  const int threads = WorkerThreads(8);
  std::vector<uint32_t> rowB(static_cast<size_t>(b.rows) + 1, 0);
  ForEachLineOnThreads(second, threads, [&](const lines* p) {
    EntriesOf(p, b, [&](int32_t r, int32_t) {
      std::atomic_ref<uint32_t>(rowB[static_cast<size_t>(r)]).fetch_add(1, std::memory_order_relaxed);
    });
  });
  std::vector<int64_t> terms(static_cast<size_t>(a.rows) + 1, 0);
  ForEachLineOnThreads(first, threads, [&](const lines* p) {
    EntriesOf(p, a, [&](int32_t r, int32_t c) {
      if (c > b.rows) return;
      if (const uint32_t add = rowB[static_cast<size_t>(c)]; add > 0)
        std::atomic_ref<int64_t>(terms[static_cast<size_t>(r)]).fetch_add(add, std::memory_order_relaxed);
    });
  });
  int64_t bound = 0;
  for (size_t r = 1; r < terms.size(); ++r) bound += std::min<int64_t>(terms[r], b.columns);
  return bound;
}

WeightedGraph RowsInRange(WeightedGraph&& all, const MatrixRange& range) {
  if (range.rowBase == 0 && range.rows == all.rows && range.columnBase == 0 && range.columns == all.columns)
    return std::move(all);
  WeightedGraph out;
  out.rows = range.rows;
  out.columns = range.columns;
  out.start.assign(static_cast<size_t>(range.rows) + 2, 0);
  for (int32_t r = 1; r <= range.rows; ++r) {
    const int32_t v = range.rowBase + r;
    if (v >= 1 && v <= all.rows) {
      for (int64_t k = all.start[static_cast<size_t>(v)]; k < all.start[static_cast<size_t>(v) + 1]; ++k) {
        const int32_t c = all.column[static_cast<size_t>(k)] - range.columnBase;
        if (c < 1 || c > range.columns) continue;
        out.column.push_back(c);
        out.value.push_back(all.value[static_cast<size_t>(k)]);
      }
    }
    out.start[static_cast<size_t>(r) + 1] = static_cast<int64_t>(out.column.size());
  }
  return out;
}

WeightedGraph MultiplyRows(const WeightedGraph& A, const WeightedGraph& B, const ProductProgress& progress) {
  return GatherRows(A.rows, B.columns, true, progress, [&](int32_t r, auto&& add) {
    for (int64_t k = A.start[static_cast<size_t>(r)]; k < A.start[static_cast<size_t>(r) + 1]; ++k) {
      const int32_t c = A.column[static_cast<size_t>(k)];
      const double a = A.value[static_cast<size_t>(k)];
      if (c > B.rows) continue;
      for (int64_t t = B.start[static_cast<size_t>(c)]; t < B.start[static_cast<size_t>(c) + 1]; ++t)
        add(B.column[static_cast<size_t>(t)], a * B.value[static_cast<size_t>(t)]);
    }
  });
}

std::vector<double> ProductDiagonal(const WeightedGraph& A, const WeightedGraph& B) {
  std::vector<double> d(static_cast<size_t>(A.rows) + 1, 0.0);
  for (int32_t r = 1; r <= A.rows; ++r) {
    for (int64_t k = A.start[static_cast<size_t>(r)]; k < A.start[static_cast<size_t>(r) + 1]; ++k) {
      const int32_t c = A.column[static_cast<size_t>(k)];
      if (c > B.rows) continue;
      const auto first = B.column.begin() + B.start[static_cast<size_t>(c)];
      const auto last = B.column.begin() + B.start[static_cast<size_t>(c) + 1];
      for (auto t = std::lower_bound(first, last, r); t != last && *t == r; ++t)
        d[static_cast<size_t>(r)] += A.value[static_cast<size_t>(k)] * B.value[static_cast<size_t>(t - B.column.begin())];
    }
  }
  return d;
}

namespace {

// The two modes seen from one of them: result vertices (the chosen mode, renumbered from 1)
// and the vertices of the other mode.
struct Modes {
  int32_t n1 = 0;
  bool rows = true;
  int32_t size(const net1& N) const { return rows ? n1 : N.dimen - n1; }
  int32_t others(const net1& N) const { return rows ? N.dimen - n1 : n1; }
  bool other(int32_t v) const { return rows ? v > n1 : v <= n1; }
  int32_t result(int32_t v) const { return rows ? v : v - n1; }
  int32_t otherIndex(int32_t v) const { return rows ? v - n1 : v; }
};

}  // namespace

int64_t AffiliationPairCount(const net1& N, bool rows, bool loops) {
  const Modes m{N.dimen2, rows};
  std::vector<int64_t> degree(static_cast<size_t>(m.others(N)) + 1, 0);
  ForEachLine(&N, [&](const lines* p) {
    const int32_t f = m.other(p->i) ? p->i : p->j;
    if (m.other(f)) ++degree[static_cast<size_t>(m.otherIndex(f))];
  });
  int64_t pairs = 0;
  for (size_t f = 1; f < degree.size(); ++f) pairs += degree[f] * (degree[f] + (loops ? 1 : -1)) / 2;
  return pairs;
}

WeightedGraph AffiliationProduct(const net1& N, bool rows, bool loops) {
  const Modes m{N.dimen2, rows};
  const int32_t size = m.size(N), others = m.others(N);
  // The lines at each vertex f of the other mode, sorted by neighbour: rows f, columns the
  // result vertices.
  const WeightedGraph F = BuildRows(N, others, size, [&](const lines* p, auto&& put) {
    const bool iOther = m.other(p->i);
    if (iOther == m.other(p->j)) return;
    const int32_t f = iOther ? p->i : p->j, v = iOther ? p->j : p->i;
    put(m.otherIndex(f), m.result(v));
  });
  // For every result vertex p, the places of its lines in the lists of F, by f and place.
  std::vector<int64_t> start(static_cast<size_t>(size) + 2, 0);
  for (int32_t c : F.column) ++start[static_cast<size_t>(c) + 1];
  for (size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
  std::vector<int64_t> place(F.column.size());
  std::vector<int64_t> fill(start.begin(), start.end() - 1);
  for (int32_t f = 1; f <= others; ++f)
    for (int64_t k = F.start[static_cast<size_t>(f)]; k < F.start[static_cast<size_t>(f) + 1]; ++k)
      place[static_cast<size_t>(fill[static_cast<size_t>(F.column[static_cast<size_t>(k)])]++)] = k;
  // The list of f each place belongs to.
  std::vector<int32_t> listOf(F.column.size());
  for (int32_t f = 1; f <= others; ++f)
    for (int64_t k = F.start[static_cast<size_t>(f)]; k < F.start[static_cast<size_t>(f) + 1]; ++k)
      listOf[static_cast<size_t>(k)] = f;
  return GatherRows(size, size, false, {}, [&](int32_t p, auto&& add) {
    for (int64_t i = start[static_cast<size_t>(p)]; i < start[static_cast<size_t>(p) + 1]; ++i) {
      const int64_t h = place[static_cast<size_t>(i)];
      const int32_t f = listOf[static_cast<size_t>(h)];
      const double hv = F.value[static_cast<size_t>(h)];
      for (int64_t l = loops ? h : h + 1; l < F.start[static_cast<size_t>(f) + 1]; ++l)
        add(F.column[static_cast<size_t>(l)], hv * F.value[static_cast<size_t>(l)]);
    }
  });
}

void ForEachAffiliationPair(const net1& N, bool rows, bool loops,
                            const std::function<void(int32_t j, int32_t g, int32_t h,
                                                     const lines* q, const lines* r)>& f) {
  const Modes m{N.dimen2, rows};
  const auto index = Adjacency(N);
  const int32_t from = rows ? m.n1 + 1 : 1, to = rows ? N.dimen : m.n1;
  for (int32_t j = from; j <= to; ++j) {
    const std::span<const AdjacencyEntry> at = index->at(j);
    for (size_t a = 0; a < at.size(); ++a) {
      const lines* q = &index->line(at[a].id());
      const int32_t g = m.result(at[a].other());
      for (size_t b = loops ? a : a + 1; b < at.size(); ++b)
        f(j, g, m.result(at[b].other()), q, &index->line(at[b].id()));
    }
  }
}

// ---------------------------------------------------------------- adding lines

void AppendLinesInOrder(net1& N, int64_t count, const NewLineSource& line, std::span<const int64_t> rowStart) {
  if (count <= 0) return;
  NetworkChanged(&N);
  N.pool.reserve(static_cast<size_t>(count));
  const bool byRows = !rowStart.empty();
  // The records, in one run of slots when the pool can give one (constructed below, on
  // every core, so that their pages are first touched there too).
  std::vector<lines*> added;
  lines* run = N.pool.allocRun(static_cast<size_t>(count));
  if (!run) {
    added.resize(static_cast<size_t>(count));
    for (lines*& l : added) l = N.pool.alloc();
  }
  auto record = [&](int64_t k) { return run ? run + k : added[static_cast<size_t>(k)]; };
  // By rows: the other end of each line (0 for a loop), by which the lines are bucketed.
  std::unique_ptr<int32_t[]> otherEnd;
  if (byRows) otherEnd = std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(count));
  constexpr int64_t kChunk = 65536;
  OnChunks(
      count, kChunk, UsableCpus(),
      [&](int64_t, int64_t, int64_t from, int64_t to) {
        NewLine s;
        // The row of the line k (byRows).
        int32_t r = 0;
        if (byRows)
          r = static_cast<int32_t>(std::upper_bound(rowStart.begin(), rowStart.end(), from) - rowStart.begin()) - 1;
        for (int64_t k = from; k < to; ++k) {
          s = NewLine{};
          if (byRows) {
            while (rowStart[static_cast<size_t>(r) + 1] <= k) ++r;
            s.from = r;
          }
          line(k, s);
          if (byRows) otherEnd[static_cast<size_t>(k)] = s.to == r ? 0 : s.to;
          lines* l = run ? new (run + k) lines() : added[static_cast<size_t>(k)];
          SetLineData(l, s.from, s.to, s.mark, s.relation, s.value, s.edge);
          // The label is the record given: NewUnlinkedLine's interning of a text goes
          // through one table and does not run on several cores.
          l->opis = s.label;
          l->nextl = k + 1 < count ? record(k + 1) : nullptr;
        }
      },
      [](int64_t) {});
  // The network ring: the new lines, chained above, after the newest one.
  AppendToNetworkRing(&N, record(0), record(count - 1));
  // Each ring: its newest line, the new lines at the vertex in the order they are added, then
  // its oldest line. A line with two ends is linked by each end in its own field.
  if (byRows) {
    // The lines at v in the order added: those that reach v from the rows before v, the
    // lines of row v, then those that reach v from the rows after it. Only the ends away
    // from the rows need buckets.
    const auto rows = static_cast<int32_t>(rowStart.size()) - 2;
    BucketItemsByVertex(
        N.dimen, count, WorkerThreads(8), [&](int64_t k) { return otherEnd[static_cast<size_t>(k)]; },
        [&](int32_t v, std::span<const uint32_t> reaching) {
          // A vertex past the rows is reached from rows before it only.
          const int64_t rowFrom = v <= rows ? rowStart[static_cast<size_t>(v)] : count;
          const int64_t rowTo = v <= rows ? rowStart[static_cast<size_t>(v) + 1] : count;
          if (reaching.empty() && rowFrom == rowTo) return;
          // Which link of a new line is v's follows from where it stands, so that the
          // records are written without being read: v is the larger end of a line from an
          // earlier row, the smaller of one from a later row.
          lines* const newest = N.vl[static_cast<size_t>(v)];
          lines* oldest = newest ? LinkAt(newest, v) : nullptr;
          EndRef last = newest ? RefAt(newest, v) : 0;
          auto append = [&](int64_t k, EndRef end) {
            lines* l = record(k);
            if (last)
              LinkTo(last, l);
            else
              oldest = l;
            last = reinterpret_cast<EndRef>(l) | end;
          };
          const auto split = std::partition_point(reaching.begin(), reaching.end(),
                                                  [&](uint32_t k) { return int64_t{k} < rowFrom; });
          for (auto k = reaching.begin(); k != split; ++k) append(*k, kAtJ);
          for (int64_t k = rowFrom; k < rowTo; ++k) {
            const int32_t other = otherEnd[static_cast<size_t>(k)];
            append(k, other == 0 ? kAtI | kAtJ : v < other ? kAtI : kAtJ);
          }
          for (auto k = split; k != reaching.end(); ++k) append(*k, kAtI);
          LinkTo(last, oldest);
          N.vl[static_cast<size_t>(v)] = LineOf(last);
        });
  } else {
    if (run) {
      added.resize(static_cast<size_t>(count));
      for (size_t k = 0; k < added.size(); ++k) added[k] = run + k;
    }
    std::vector<int64_t> start;
    std::unique_ptr<VertexEnd[]> ends;
    BucketByVertex(N.dimen, added, WorkerThreads(8), start, ends, [&](int32_t v, std::span<VertexEnd> at) {
      if (at.empty()) return;
      lines* newest = N.vl[static_cast<size_t>(v)];
      lines* ringOldest = newest ? LinkAt(newest, v) : LineOf(at.front().ref);
      if (newest) LinkTo(RefAt(newest, v), LineOf(at.front().ref));
      for (size_t t = 0; t < at.size(); ++t)
        LinkTo(at[t].ref, t + 1 < at.size() ? LineOf(at[t + 1].ref) : ringOldest);
      N.vl[static_cast<size_t>(v)] = LineOf(at.back().ref);
    });
  }
  N.pool.trim();
}

}  // namespace omrex
