// A compact weighted graph for the graphs that algorithms make for themselves: the coarse
// levels of a clustering (a graph aggregated by a partition), the images of a blockmodel,
// reductions, and the matrices of the network products.
//
// It is a sparse matrix by rows (CSR): the entries of row v (1..rows) are column[k],
// value[k] for k = start[v] .. start[v + 1] - 1, with columns 1..columns. For a graph of
// one vertex set rows = columns = the vertices, and row v lists the neighbours of v; a
// directed graph lists the heads of the arcs out of v, a symmetric graph every line at v
// (a line between two vertices in the rows of both, a loop once, in the row of its
// vertex). Several entries of a row may share a column (multiple lines) unless the graph
// was built with them summed. Relation numbers go along, one per entry, when they are
// asked for.
//
// Vertex numbers are 1-based as everywhere in the program: start has rows + 2 entries and
// start[0] is unused (0). The graph holds 12 bytes per entry (16 with relations) and 8 per
// row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {

class AdjacencyIndex;

struct WeightedGraph {
  int32_t rows = 0;
  int32_t columns = 0;
  // Every entry (u, v, x) with u != v has its twin (v, u, x): the rows list every line at
  // a vertex, each line in both rows and a loop once.
  bool symmetric = false;
  std::vector<int64_t> start;     // rows + 2 entries; start[0] unused
  std::vector<int32_t> column;
  std::vector<double> value;
  std::vector<int32_t> relation;  // empty, or the relation number of every entry

  // The vertices of a graph of one vertex set (rows = columns).
  int32_t vertices() const { return rows; }
  int64_t entries() const { return start.empty() ? 0 : start.back(); }
  int64_t begin(int32_t v) const { return start[static_cast<size_t>(v)]; }
  int64_t end(int32_t v) const { return start[static_cast<size_t>(v) + 1]; }
  int64_t degree(int32_t v) const { return end(v) - begin(v); }
  // The columns (neighbours) and the values of row v, in the order of the row.
  std::span<const int32_t> neighbours(int32_t v) const {
    return {column.data() + begin(v), static_cast<size_t>(degree(v))};
  }
  std::span<const double> values(int32_t v) const {
    return {value.data() + begin(v), static_cast<size_t>(degree(v))};
  }
  // The sum of the values of row v, in the order of the row.
  double strength(int32_t v) const;
  // Memory the graph holds, in bytes.
  size_t bytes() const;
};

// ---------------------------------------------------------------- from arrays
// Lines as three arrays of one length: line k runs from from[k] to to[k] with value value[k]
// (every value 1 when value is empty).
struct LineArrays {
  std::span<const int32_t> from;
  std::span<const int32_t> to;
  std::span<const double> value;
};

// The order of the entries of a row.
enum class EntryOrder : uint8_t {
  Given,        // in the order of the lines
  ByNeighbour,  // by column ascending, lines of one column in the order of the lines
  Summed,       // one entry per column, ascending, its value the sum in the order of the lines
};

struct GraphShape {
  int32_t rows = 0;
  int32_t columns = 0;     // 0: as many as rows
  bool symmetric = false;  // every line also in the row of its head (rows = columns)
  EntryOrder order = EntryOrder::Given;
};

// The graph of the lines: line k an entry of row from[k] (and of row to[k] with symmetric,
// unless it is a loop). False, with out left empty, when an end lies outside 1..rows or
// 1..columns, the arrays differ in length, or symmetric is asked of rows != columns.
// O(rows + lines), plus O(d log d) for a row of d entries with ByNeighbour or Summed.
bool GraphFromLines(const LineArrays& lines, const GraphShape& shape, WeightedGraph& out);

// ---------------------------------------------------------------- from a network
struct IndexGraphOptions {
  // ModeOut: the lines out of each vertex (an edge both ways, a directed graph);
  // ModeIn: the lines into it (the transpose); ModeAll: every line at it (symmetric).
  uint8_t mode = ModeAll;
  // Only lines of these relation numbers; every line when empty.
  std::span<const int32_t> relations;
  // The relation number of every entry kept in the graph's relation.
  bool keepRelations = false;
};

// The lines of the network of index A at each vertex that fit the mode, in ring order,
// with their values (read from the line records: the network must be unchanged since A
// was built). O(vertices + lines); large networks on several threads.
WeightedGraph GraphOfIndex(const AdjacencyIndex& A, const IndexGraphOptions& options = {});

// ---------------------------------------------------------------- aggregation
// The graph of the clusters of G (rows = columns): cluster[v] in 1..clusters for every
// vertex v = 1..G.rows (cluster[0] unused). Row c lists every cluster d that some entry
// (u, w) with u in c and w in d reaches, d ascending, with the sum of their values (also
// when it is 0); the sum runs over the members u of c ascending and the entries of each
// row in order. The weight within a cluster becomes its loop (c, c): in a directed graph
// every entry within it, in a symmetric graph every line within it once (a line between
// two vertices from the row of the smaller one, a loop from its row), so that the twin
// entries (c, d) and (d, c) of a symmetric result hold the same sum. Relations are not
// kept. False, with out left empty, when a cluster number lies outside 1..clusters or G is
// not a graph of one vertex set. O(vertices + entries + c log c for a cluster of c
// neighbours); many clusters on several threads.
bool AggregateGraph(const WeightedGraph& G, std::span<const int32_t> cluster, int32_t clusters,
                    WeightedGraph& out);

// ---------------------------------------------------------------- rows by their sums
// Called with the rows done so far and the rows in all.
using RowProgress = std::function<void(int32_t done, int32_t rows)>;

// A graph whose rows are sums: contribute(r, add) calls add(column, x) for the terms of row
// r (1..rows, columns 1..columns) in the order they are to be added. Each row gets one
// entry per column it reaches, columns ascending, its value the sum of the column's terms
// in their order (from 0); a sum of 0 stays only with keepZeros. The rows are computed in
// chunks of 4096 on every core (contribute must not depend on the thread), and the result
// does not depend on the number of threads. O(terms), plus O(t log t) for a row of t terms.
template <class Contribute>
WeightedGraph GatherRows(int32_t rows, int32_t columns, bool keepZeros, const RowProgress& progress,
                         const Contribute& contribute) {
  constexpr int64_t kChunk = 4096;
  constexpr size_t kFew = 48;
  const int64_t chunks = (int64_t{rows} + kChunk - 1) / kChunk;
  struct Part {
    std::vector<int32_t> rowLength;
    std::vector<int32_t> column;
    std::vector<double> value;
  };
  std::vector<Part> parts(static_cast<size_t>(chunks));
  struct Term {
    int32_t column;
    double x;
  };
  struct Scratch {
    std::vector<Term> terms;
    std::vector<int32_t> mark;  // the table, made for the first long row
    std::vector<double> sum;
    std::vector<int32_t> touched;
  };
  const int threads = UsableCpus();
  std::vector<Scratch> scratch(static_cast<size_t>(threads));
  OnChunks(
      rows, kChunk, threads,
      [&](int64_t worker, int64_t c, int64_t from, int64_t to) {
        Scratch& s = scratch[static_cast<size_t>(worker)];
        Part& part = parts[static_cast<size_t>(c)];
        part.rowLength.resize(static_cast<size_t>(to - from));
        auto emit = [&](int32_t column, double x) {
          if (!keepZeros && x == 0) return false;
          part.column.push_back(column);
          part.value.push_back(x);
          return true;
        };
        for (int64_t r0 = from; r0 < to; ++r0) {
          const auto r = static_cast<int32_t>(r0 + 1);
          s.terms.clear();
          contribute(r, [&](int32_t column, double x) { s.terms.push_back({column, x}); });
          int32_t length = 0;
          if (s.terms.size() <= kFew) {
            // Insertion sort keeps the terms of one column in their order.
            for (size_t i = 1; i < s.terms.size(); ++i) {
              const Term t = s.terms[i];
              size_t j = i;
              for (; j > 0 && s.terms[j - 1].column > t.column; --j) s.terms[j] = s.terms[j - 1];
              s.terms[j] = t;
            }
            for (size_t i = 0; i < s.terms.size();) {
              double sum = 0.0;
              size_t j = i;
              for (; j < s.terms.size() && s.terms[j].column == s.terms[i].column; ++j) sum += s.terms[j].x;
              length += emit(s.terms[i].column, sum);
              i = j;
            }
          } else {
            if (s.mark.empty()) {
              s.mark.assign(static_cast<size_t>(columns) + 1, 0);
              s.sum.assign(static_cast<size_t>(columns) + 1, 0.0);
            }
            s.touched.clear();
            for (const Term& t : s.terms) {
              const auto b = static_cast<size_t>(t.column);
              if (s.mark[b] != r) {
                s.mark[b] = r;
                s.sum[b] = 0.0;
                s.touched.push_back(t.column);
              }
              s.sum[b] += t.x;
            }
            std::sort(s.touched.begin(), s.touched.end());
            for (int32_t column : s.touched) length += emit(column, s.sum[static_cast<size_t>(column)]);
          }
          part.rowLength[static_cast<size_t>(r0 - from)] = length;
        }
      },
      [&](int64_t done) {
        if (progress) progress(static_cast<int32_t>(done), rows);
      });
  WeightedGraph out;
  out.rows = rows;
  out.columns = columns;
  out.start.assign(static_cast<size_t>(rows) + 2, 0);
  std::vector<int64_t> offset(static_cast<size_t>(chunks) + 1, 0);
  for (int64_t c = 0; c < chunks; ++c) {
    const Part& part = parts[static_cast<size_t>(c)];
    for (size_t k = 0; k < part.rowLength.size(); ++k) {
      const auto r = static_cast<size_t>(c * kChunk) + k + 1;
      out.start[r + 1] = out.start[r] + part.rowLength[k];
    }
    offset[static_cast<size_t>(c) + 1] = offset[static_cast<size_t>(c)] + static_cast<int64_t>(part.column.size());
  }
  out.column.resize(static_cast<size_t>(offset.back()));
  out.value.resize(static_cast<size_t>(offset.back()));
  OnChunks(
      chunks, 1, threads,
      [&](int64_t, int64_t c, int64_t, int64_t) {
        Part& part = parts[static_cast<size_t>(c)];
        std::copy(part.column.begin(), part.column.end(), out.column.begin() + offset[static_cast<size_t>(c)]);
        std::copy(part.value.begin(), part.value.end(), out.value.begin() + offset[static_cast<size_t>(c)]);
        part = Part{};
      },
      [](int64_t) {});
  return out;
}

}  // namespace omrex
