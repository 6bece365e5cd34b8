// Networks as sparse matrices whose entries are line values: the product of two networks
// (and only its diagonal), and the 1-mode networks of the rows or the columns of a 2-mode
// network (the product of the network with its transpose, or one line for every pair of
// lines that meet at a vertex of the other mode).
//
// The commands (products_commands.h) make the networks and vectors, report, label and log.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"
#include "model/core/weighted_graph.h"
#include "netops/new_line.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
// Where the matrix of a network lies: rows are the vertices rowBase + 1 .. rowBase + rows,
// columns the vertices columnBase + 1 .. columnBase + columns.
struct MatrixRange {
  int32_t rowBase = 0;
  int32_t rows = 0;
  int32_t columnBase = 0;
  int32_t columns = 0;
};

// The entries of the line p in the matrix of range: put(row, column) for an arc from a row
// vertex to a column vertex and for an edge between them (an edge between two vertices that
// are both rows and columns gives one each way, an edge loop one); other lines have no place.
template <class Put>
void EntriesOf(const lines* p, const MatrixRange& range, const Put& put) {
  auto entry = [&](int32_t from, int32_t to) {
    const int32_t r = from - range.rowBase, c = to - range.columnBase;
    if (r >= 1 && r <= range.rows && c >= 1 && c <= range.columns) put(r, c);
  };
  if (p->edge) {
    entry(p->i, p->j);
    if (p->i != p->j) entry(p->j, p->i);
  } else if (p->smer) {
    entry(p->i, p->j);
  } else {
    entry(p->j, p->i);
  }
}

// The lines of N in the matrix from row vertices rowBase + 1 .. rowBase + rows to column
// vertices columnBase + 1 .. columnBase + columns (EntriesOf). Each row lists its entries by
// column, lines of one column by relation number and then newest line first: the order of
// the lines in rings sorted by neighbour. O(n + m).
WeightedGraph LineRows(const net1& N, int32_t rowBase, int32_t rows, int32_t columnBase,
                    int32_t columns);

// The part of the rows of all vertices (the rows SortRingsByNeighbour gives the products)
// that lies in range, renumbered from 1; all itself when range covers every vertex.
WeightedGraph RowsInRange(WeightedGraph&& all, const MatrixRange& range);

// A bound on the entries of the product of the matrices of first (in a) and second (in b):
// for each row of the first, the products it adds (the entries of the second in the rows its
// entries name), but no more than the second's columns. O(n + m) without sorting.
int64_t ProductBound(const net1& first, const MatrixRange& a, const net1& second, const MatrixRange& b);

// Called with the rows done so far and the rows of the product.
using ProductProgress = RowProgress;

// C = A B (A.columns must equal B.rows): one entry per cell that some product reaches, its
// value the sum of the products of the entries of A and B that meet there, also when that
// sum is 0. Within a row the columns ascend. Each cell adds its products in the order of
// the inner index, then of A's entries, then of B's, so the sums are those of the column
// by column accumulation. The rows are computed in parallel.
WeightedGraph MultiplyRows(const WeightedGraph& A, const WeightedGraph& B, const ProductProgress& progress = {});

// The diagonal of A B (A.columns = B.rows, B.columns = A.rows): d[r], r = 1..A.rows, added
// in the same order as MultiplyRows adds the cell (r, r).
std::vector<double> ProductDiagonal(const WeightedGraph& A, const WeightedGraph& B);

// The affiliation product of a 2-mode network (every line joins the modes): the 1-mode
// network of the rows (rows true: vertices 1..dimen2) or of the columns. For every vertex f
// of the other mode, its lines sorted by neighbour, every line h and every line l after h
// (from h itself with loops) add h.val * l.val to the cell (result vertex of h, result
// vertex of l). The rows of the result list their cells with a sum other than 0, columns
// ascending, upper triangle only.
WeightedGraph AffiliationProduct(const net1& N, bool rows, bool loops);
// The pairs AffiliationProduct or AffiliationPairs forms: the sum over the vertices of the
// other mode of d(d + 1) / 2 with loops, d(d - 1) / 2 without.
int64_t AffiliationPairCount(const net1& N, bool rows, bool loops);

// The pairs of lines that meet at each vertex j of the other mode, in the order of j's
// ring (newest line first, then the oldest onwards): f(j, g, h, q, r) for the line q and
// every line r after it (or from q itself with loops), g and h the result vertices of their
// other ends.
void ForEachAffiliationPair(const net1& N, bool rows, bool loops,
                            const std::function<void(int32_t j, int32_t g, int32_t h,
                                                     const lines* q, const lines* r)>& f);

// line(k, out) describes the k-th line to add (k = 0, 1, ...); it is called on every core.
using NewLineSource = std::function<void(int64_t k, NewLine& out)>;
// Adds count lines to N exactly as AddLine called for each in turn would: the same records
// in the same order of ids, network ring and vertex rings. The rings are linked in passes
// over arrays (on every core) instead of one insertion after another. With rowStart (as
// WeightedGraph::start: rows + 2 entries, rowStart[rows + 1] = count) the lines come row by
// row: line k runs from the vertex r with rowStart[r] <= k < rowStart[r + 1], which
// line(k, out) finds in out.from and must leave there; the rings are then linked from the
// buckets of the other ends alone.
void AppendLinesInOrder(net1& N, int64_t count, const NewLineSource& line, std::span<const int64_t> rowStart = {});

}  // namespace omrex
