/*
 * Builds weighted graphs in compressed rows from arrays of lines, from an adjacency index, or from
 * another graph whose vertices are grouped into clusters. Where entries are placed one by one, a
 * first pass counts those of row v in start[v + 1], the counts are turned into starts, the arrays
 * are sized once, and a second pass fills the slots. Both passes must accept exactly the same
 * entries, or rows would overlap. Where entries are summed, GatherRows does the work. The builders
 * that can fail empty their result first and check line ends or cluster numbers before using them
 * as indices.
 */
#include "model/core/weighted_graph.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/parallel.h"

namespace omrex {

double WeightedGraph::strength(int32_t v) const {
  double sum = 0.0;
  for (double x : values(v)) sum += x;
  return sum;
}

size_t WeightedGraph::bytes() const {
  // Counts capacity rather than size, so room reserved but not filled is included.
  return start.capacity() * sizeof(int64_t) + column.capacity() * sizeof(int32_t) +
         value.capacity() * sizeof(double) + relation.capacity() * sizeof(int32_t);
}

namespace {

// Empty rows 1..rows: every start 0.
WeightedGraph EmptyRows(int32_t rows, int32_t columns, bool symmetric) {
  WeightedGraph g;
  g.rows = rows;
  g.columns = columns;
  g.symmetric = symmetric;
  g.start.assign(static_cast<size_t>(rows) + 2, 0);
  return g;
}

// Turns counts of entries per row, held in start[v + 1], into the starts of the rows.
void CountsToStarts(std::vector<int64_t>& start) {
  // With three rows of 2, 0 and 1 entries, start goes from 0 0 2 0 1 to 0 0 2 2 3: row 1 takes
  // slots 0 and 1, row 2 is empty, row 3 takes slot 2.
  for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
}

}  // namespace

// ---------------------------------------------------------------- from arrays

bool GraphFromLines(const LineArrays& lines, const GraphShape& shape, WeightedGraph& out) {
  out = WeightedGraph{};
  const int32_t rows = shape.rows, columns = shape.columns > 0 ? shape.columns : shape.rows;
  const size_t count = lines.from.size();
  if (rows < 0 || lines.to.size() != count || (!lines.value.empty() && lines.value.size() != count) ||
      (shape.symmetric && rows != columns))
    return false;
  for (size_t k = 0; k < count; ++k) {
    const int32_t a = lines.from[k], b = lines.to[k];
    if (a < 1 || a > rows || b < 1 || b > columns) return false;
  }
  WeightedGraph g = EmptyRows(rows, columns, shape.symmetric);
  // Both entries of a symmetric line are placed when the line's turn comes, so that every
  // row lists its lines in their order.
  for (size_t k = 0; k < count; ++k) {
    ++g.start[static_cast<size_t>(lines.from[k]) + 1];
    if (shape.symmetric && lines.from[k] != lines.to[k]) ++g.start[static_cast<size_t>(lines.to[k]) + 1];
  }
  CountsToStarts(g.start);
  g.column.resize(static_cast<size_t>(g.start.back()));
  g.value.resize(g.column.size());
  // next[v] is the free slot of row v that is filled next; start itself must stay as it is, since
  // the rows are read through it below.
  std::vector<int64_t> next(g.start.begin(), g.start.end() - 1);
  for (size_t k = 0; k < count; ++k) {
    const int32_t a = lines.from[k], b = lines.to[k];
    const double x = lines.value.empty() ? 1.0 : lines.value[k];
    auto slot = static_cast<size_t>(next[static_cast<size_t>(a)]++);
    g.column[slot] = b;
    g.value[slot] = x;
    if (shape.symmetric && a != b) {
      slot = static_cast<size_t>(next[static_cast<size_t>(b)]++);
      g.column[slot] = a;
      g.value[slot] = x;
    }
  }
  // Here g is only an intermediate graph: its rows, still in line order, fix the order in which
  // the values of a column are added. A column whose values cancel to 0 keeps its entry.
  if (shape.order == EntryOrder::Summed) {
    out = GatherRows(rows, columns, true, {}, [&](int32_t r, auto&& add) {
      for (int64_t k = g.begin(r); k < g.end(r); ++k)
        add(g.column[static_cast<size_t>(k)], g.value[static_cast<size_t>(k)]);
    });
    // GatherRows leaves symmetric false, so it is set here.
    out.symmetric = shape.symmetric;
    return true;
  }
  if (shape.order == EntryOrder::ByNeighbour) {
    struct Item {
      int32_t column;
      double value;
    };
    OnChunks(
        rows, 4096, UsableCpus(),
        [&](int64_t, int64_t, int64_t from, int64_t to) {
          std::vector<Item> items;
          // Chunks count rows from 0 and exclude to, while rows are numbered from 1, hence from +
          // 1 up to and including to. Each row belongs to one chunk, so the rows can be sorted in
          // place on several threads.
          for (auto r = static_cast<int32_t>(from + 1); r <= to; ++r) {
            const auto b = static_cast<size_t>(g.begin(r)), e = static_cast<size_t>(g.end(r));
            if (std::is_sorted(g.column.begin() + static_cast<ptrdiff_t>(b), g.column.begin() + static_cast<ptrdiff_t>(e)))
              continue;
            items.clear();
            for (size_t k = b; k < e; ++k) items.push_back({g.column[k], g.value[k]});
            // The sort must be stable to keep lines of one column in their given order.
            std::stable_sort(items.begin(), items.end(),
                             [](const Item& x, const Item& y) { return x.column < y.column; });
            for (size_t k = b; k < e; ++k) {
              g.column[k] = items[k - b].column;
              g.value[k] = items[k - b].value;
            }
          }
        },
        [](int64_t) {});
  }
  out = std::move(g);
  return true;
}

// ---------------------------------------------------------------- from a network

WeightedGraph GraphOfIndex(const AdjacencyIndex& A, const IndexGraphOptions& options) {
  const int32_t n = A.vertices();
  // Any mode other than ModeOut or ModeIn is treated as ModeAll, the only case marked symmetric.
  const uint8_t mode = options.mode == ModeOut || options.mode == ModeIn ? options.mode : ModeAll;
  WeightedGraph g = EmptyRows(n, n, mode == ModeAll);
  std::vector<int32_t> kept(options.relations.begin(), options.relations.end());
  // The binary search in fits needs the relation numbers ascending.
  std::sort(kept.begin(), kept.end());
  const bool filter = !kept.empty();
  auto fits = [&](const AdjacencyEntry& e) {
    return e.fits(mode) && (!filter || std::binary_search(kept.begin(), kept.end(), A.line(e.id()).nnum));
  };
  const int threads = A.lineCount() >= AdjacencyIndex::threadedFrom && n > 1 ? WorkerThreads(8) : 1;
  // Both passes split the vertices into the same shares. A vertex belongs to one share and writes
  // only its own cells, so no locking is needed.
  auto onShares = [&](auto&& f) {
    OnThreads(threads, [&](int t) {
      for (int32_t v = VertexShareFrom(A, threads, t); v < VertexShareFrom(A, threads, t + 1); ++v) f(v);
    });
  };
  // The entries of each row: the degree in the mode, or (relations filtered) a count.
  onShares([&](int32_t v) {
    int64_t d = 0;
    if (filter)
      for (const AdjacencyEntry& e : A.at(v)) d += fits(e);
    else
      d = A.degree(v, mode);
    g.start[static_cast<size_t>(v) + 1] = d;
  });
  CountsToStarts(g.start);
  const auto entries = static_cast<size_t>(g.start.back());
  g.column.resize(entries);
  g.value.resize(entries);
  if (options.keepRelations) g.relation.resize(entries);
  onShares([&](int32_t v) {
    // Each row starts at its own fixed offset, so no thread has to wait for the rows before it.
    auto k = static_cast<size_t>(g.begin(v));
    for (const AdjacencyEntry& e : A.at(v)) {
      if (!fits(e)) continue;
      const lines& l = A.line(e.id());
      g.column[k] = e.other();
      g.value[k] = l.val;
      if (options.keepRelations) g.relation[k] = l.nnum;
      ++k;
    }
  });
  return g;
}

// ---------------------------------------------------------------- aggregation

bool AggregateGraph(const WeightedGraph& G, std::span<const int32_t> cluster, int32_t clusters,
                    WeightedGraph& out) {
  // out is emptied before G is read, so it must not be the same object as G.
  out = WeightedGraph{};
  const int32_t n = G.rows;
  // cluster needs n + 1 elements because element 0 is unused; with no vertices it may be empty.
  if (G.rows != G.columns || clusters < 0 || (n > 0 && cluster.size() <= static_cast<size_t>(n))) return false;
  for (int32_t v = 1; v <= n; ++v)
    if (cluster[static_cast<size_t>(v)] < 1 || cluster[static_cast<size_t>(v)] > clusters) return false;
  // The members of each cluster, ascending.
  std::vector<int64_t> first(static_cast<size_t>(clusters) + 2, 0);
  for (int32_t v = 1; v <= n; ++v) ++first[static_cast<size_t>(cluster[static_cast<size_t>(v)]) + 1];
  CountsToStarts(first);
  std::vector<int32_t> member(static_cast<size_t>(n));
  {
    std::vector<int64_t> next(first.begin(), first.end() - 1);
    for (int32_t v = 1; v <= n; ++v) member[static_cast<size_t>(next[static_cast<size_t>(cluster[static_cast<size_t>(v)])]++)] = v;
  }
  auto forMembers = [&](int32_t c, auto&& f) {
    for (int64_t k = first[static_cast<size_t>(c)]; k < first[static_cast<size_t>(c) + 1]; ++k)
      f(member[static_cast<size_t>(k)]);
  };
  if (!G.symmetric) {
    out = GatherRows(clusters, clusters, true, {}, [&](int32_t c, auto&& add) {
      forMembers(c, [&](int32_t u) {
        for (int64_t k = G.begin(u); k < G.end(u); ++k)
          add(cluster[static_cast<size_t>(G.column[static_cast<size_t>(k)])], G.value[static_cast<size_t>(k)]);
      });
    });
    return true;
  }
  // Symmetric: the upper rows (clusters d >= c, each line once) are summed, and each entry
  // (c, d) with d > c is then copied into row d, where the clusters below d come first.
  const WeightedGraph upper = GatherRows(clusters, clusters, true, {}, [&](int32_t c, auto&& add) {
    forMembers(c, [&](int32_t u) {
      for (int64_t k = G.begin(u); k < G.end(u); ++k) {
        const int32_t w = G.column[static_cast<size_t>(k)];
        const int32_t d = cluster[static_cast<size_t>(w)];
        if (d > c || (d == c && w >= u)) add(d, G.value[static_cast<size_t>(k)]);
      }
    });
  });
  WeightedGraph g = EmptyRows(clusters, clusters, true);
  for (int32_t c = 1; c <= clusters; ++c) {
    // Added rather than assigned, because lower clusters have already counted their mirrored
    // entries in this cell.
    g.start[static_cast<size_t>(c) + 1] += upper.degree(c);
    for (int64_t k = upper.begin(c); k < upper.end(c); ++k)
      if (const int32_t d = upper.column[static_cast<size_t>(k)]; d > c) ++g.start[static_cast<size_t>(d) + 1];
  }
  CountsToStarts(g.start);
  g.column.resize(static_cast<size_t>(g.start.back()));
  g.value.resize(g.column.size());
  std::vector<int64_t> next(g.start.begin(), g.start.end() - 1);
  for (int32_t c = 1; c <= clusters; ++c) {
    // The entries from the clusters below c have been placed; the upper row follows them.
    for (int64_t k = upper.begin(c); k < upper.end(c); ++k) {
      const int32_t d = upper.column[static_cast<size_t>(k)];
      const double x = upper.value[static_cast<size_t>(k)];
      auto slot = static_cast<size_t>(next[static_cast<size_t>(c)]++);
      g.column[slot] = d;
      g.value[slot] = x;
      // The finished sum is copied, not added up again from the other side, where another order of
      // additions could round differently and make the twins unequal. The loop (c, c) has no twin.
      if (d > c) {
        slot = static_cast<size_t>(next[static_cast<size_t>(d)]++);
        g.column[slot] = c;
        g.value[slot] = x;
      }
    }
  }
  out = std::move(g);
  return true;
}

}  // namespace omrex
