/*
 * Measures how far a signed network split into clusters is from a block pattern of positive,
 * negative and null blocks, and searches for splits with a smaller error. The check functions test
 * a partition and its constraints and work out the block shape. Blocks then holds the positive and
 * negative line sums of each block, filled once by Compute and kept up to date by Gather and Place
 * as RelaxedSearch moves single vertices. Clusters count from 1; in a 2-mode network the column
 * clusters follow the row clusters in a partition, but Blocks numbers them from 1 again, so the
 * offset k1 is added or taken off between the two.
 */
#include "blockmodel/relaxed_balance.h"

#include <algorithm>
#include <cmath>

#include "model/core/constants.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

// The comparison is exact, so a lower-case "p" or an empty cell counts as Free, which is charged
// the cheaper of the positive and negative errors.
SignedBlockType BlockTypeOfCell(const std::string& text) {
  if (text == "0") return SignedBlockType::Null;
  if (text == "P") return SignedBlockType::Positive;
  if (text == "N") return SignedBlockType::Negative;
  return SignedBlockType::Free;
}

// Returns an empty text when the partition fits and the reason when it does not. The shape is
// filled on the way, so it is complete just after an empty result.
std::string CheckRelaxedPartition(const SignedLines& L, const std::vector<int32_t>& p,
                                  int32_t rows, BlockShape& shape) {
  const int32_t n = L.n;
  const int32_t k = SignedPartitionClusters(p, n);
  if (k < 0) return "Network and Partition of equal size needed.";
  if (k == 0) return "Value 0 in Partition not allowed.";
  shape = {};
  // No row count means a 1-mode network, whose blocks lie between the same k clusters on both
  // sides.
  if (rows <= 0) {
    shape.k1 = shape.k2 = k;
    return {};
  }
  shape.twoMode = true;
  // With rows equal to n there would be no column vertex left.
  if (rows >= n) return "Partition is not compatible with selected 2-mode network.";
  int32_t rowMax = 0, colMin = MissingValue, colMax = 0;
  for (int32_t v = 1; v <= rows; ++v) rowMax = std::max(rowMax, p[static_cast<size_t>(v)]);
  for (int32_t v = rows + 1; v <= n; ++v) {
    colMin = std::min(colMin, p[static_cast<size_t>(v)]);
    colMax = std::max(colMax, p[static_cast<size_t>(v)]);
  }
  // The two modes must use separate numbers, with the rows' first. Rows in clusters 1 to 3 and
  // columns in 4 and 5 give k1 = 3 and k2 = 2, while a column vertex in cluster 3 is refused.
  if (colMin <= rowMax) return "Partition is not compatible with selected 2-mode network.";
  shape.k1 = rowMax;
  shape.k2 = colMax - rowMax;
  if (shape.k1 > rows || shape.k2 > n - rows)
    return "More clusters than vertices in a mode of the 2-mode network.";
  // A line must join a row to a column, because Compute visits the lines from the row end and
  // takes k1 off the cluster at the other end; a line inside a mode would land in a wrong block.
  for (int32_t v = 1; v <= n; ++v)
    for (const SignedLines::Entry* e = L.begin(v); e != L.end(v); ++e)
      if ((v <= rows) == (e->other <= rows))
        return "Lines inside one mode of the 2-mode network: " + IntStr(v) + " - " +
               IntStr(e->other) + ".";
  // A loop joins a vertex to itself and so lies inside one mode; the first one found is enough to
  // refuse the network.
  for (const SignedLines::Loop& l : L.loops)
    return "Lines inside one mode of the 2-mode network: " + IntStr(l.vertex) + " - " +
           IntStr(l.vertex) + ".";
  return {};
}

std::string CheckConstraintRanges(const SignedConstraints& c, int32_t n, int32_t rows,
                                  const BlockShape& shape) {
  // The cluster numbers open to a vertex: with k1 = 3 and k2 = 2 a row vertex has 1 to 3 and a
  // column vertex 4 to 5. A 1-mode vertex has 1 to k1.
  auto range = [&](int32_t v, int32_t& lo, int32_t& hi) {
    if (shape.twoMode && v > rows) {
      lo = shape.k1 + 1;
      hi = shape.k1 + shape.k2;
    } else {
      lo = 1;
      hi = shape.k1;
    }
  };
  for (int32_t v = 1; v <= n; ++v) {
    int32_t lo = 0, hi = 0;
    range(v, lo, hi);
    // An empty list or a 0 entry means that the vertex has no such constraint.
    const int32_t pin = c.pins.empty() ? 0 : c.pins[static_cast<size_t>(v)];
    const int32_t forbid = c.forbids.empty() ? 0 : c.forbids[static_cast<size_t>(v)];
    if (pin != 0 && (pin < lo || pin > hi))
      return "Vertex " + IntStr(v) + " cannot belong to cluster " + IntStr(pin) +
             ": it is not a cluster of its mode.";
    if (forbid != 0 && (forbid < lo || forbid > hi))
      return "Vertex " + IntStr(v) + " cannot be kept out of cluster " + IntStr(forbid) +
             ": it is not a cluster of its mode.";
    if (forbid != 0 && pin == forbid)
      return "Vertex " + IntStr(v) + " is pinned to the cluster it may not belong to (" +
             IntStr(pin) + ").";
    // With a single cluster in the mode, forbidding it would leave the vertex nowhere to go.
    if (forbid != 0 && hi == lo)
      return "Vertex " + IntStr(v) + " may not belong to the only cluster of its mode.";
  }
  return {};
}

namespace {

// Size limits are stored as real numbers and compared as whole ones; halves round away from zero,
// so 2.5 counts as 3.
int32_t Rounded(double x) { return static_cast<int32_t>(std::lround(x)); }

bool Pinned(const SignedConstraints& c, int32_t v) {
  return !c.pins.empty() && c.pins[static_cast<size_t>(v)] != 0;
}
int32_t Forbidden(const SignedConstraints& c, int32_t v) {
  return c.forbids.empty() ? 0 : c.forbids[static_cast<size_t>(v)];
}
// 0 stands for no upper limit, which the callers must test before comparing; in MinOf below 0
// needs no test, as a size cannot fall under it.
int32_t MaxOf(const SignedConstraints& c, int32_t cluster) {
  return c.maxSizes.empty() ? 0 : Rounded(c.maxSizes[static_cast<size_t>(cluster)]);
}
int32_t MinOf(const SignedConstraints& c, int32_t cluster) {
  return c.minSizes.empty() ? 0 : Rounded(c.minSizes[static_cast<size_t>(cluster)]);
}

// The block sums of a partition, kept as vertices move.
class Blocks {
 public:
  // The lines and the parameters are kept by reference and must outlive this object. The shape is
  // copied.
  Blocks(const SignedLines& L, const BlockShape& shape, const RelaxedBalanceParams& p)
      : L_(L), s_(shape), p_(p), n_(L.n), rows_(shape.twoMode ? p.rows : 0) {
    const size_t cells = static_cast<size_t>(s_.k1) * static_cast<size_t>(s_.k2);
    pos_.assign(cells, 0.0);
    neg_.assign(cells, 0.0);
    null_.assign(cells, false);
    t_.reserve(cells);
    rowSize_.assign(static_cast<size_t>(s_.k1) + 1, 0);
    colSize_.assign(static_cast<size_t>(s_.k2) + 1, 0);
    // The gathered sums are indexed by row cluster for some vertices and by column cluster for
    // others, so the arrays take the larger count. Entry 0 stays unused.
    accPos_.assign(static_cast<size_t>(std::max(s_.k1, s_.k2)) + 1, 0.0);
    accNeg_ = accPos_;
    inPos_ = accPos_;
    inNeg_ = accPos_;
    if (s_.twoMode) {
      rowsN_ = rows_;
      colsN_ = n_ - rows_;
    } else {
      rowsN_ = colsN_ = n_;
    }
  }

  // Blocks are stored row by row from position 0: with k2 = 4, block (2, 3) is at 1 * 4 + 2 = 6.
  // The prescribed types are read in the same order.
  size_t Index(int32_t i, int32_t j) const {
    return static_cast<size_t>(i - 1) * static_cast<size_t>(s_.k2) + static_cast<size_t>(j - 1);
  }
  int32_t RowSize(int32_t i) const { return rowSize_[static_cast<size_t>(i)]; }
  int32_t ColSize(int32_t j) const {
    // In 1-mode rows and columns are the same clusters, so the row sizes serve for both and
    // colSize_ stays at 0.
    return s_.twoMode ? colSize_[static_cast<size_t>(j)] : rowSize_[static_cast<size_t>(j)];
  }

  // Builds the sums and sizes from nothing. It must run before Total or Place, and again when a
  // partition is replaced as a whole and not by single moves.
  void Compute(const std::vector<int32_t>& p) {
    std::fill(pos_.begin(), pos_.end(), 0.0);
    std::fill(neg_.begin(), neg_.end(), 0.0);
    std::fill(rowSize_.begin(), rowSize_.end(), 0);
    std::fill(colSize_.begin(), colSize_.end(), 0);
    for (int32_t v = 1; v <= n_; ++v) {
      const int32_t c = p[static_cast<size_t>(v)];
      if (s_.twoMode && v > rows_) ++colSize_[static_cast<size_t>(c - s_.k1)];
      else ++rowSize_[static_cast<size_t>(c)];
    }
    for (int32_t v = 1; v <= n_; ++v) {
      const int32_t a = p[static_cast<size_t>(v)];
      if (s_.twoMode) {
        if (v > rows_) continue;  // every line at its row end
        for (const SignedLines::Entry* e = L_.begin(v); e != L_.end(v); ++e)
          Add(a, p[static_cast<size_t>(e->other)] - s_.k1, e->value, 1.0);
        continue;
      }
      // A line shows up at both its ends; taking just the entries that go out of v counts an arc
      // once. Loops are held apart from the entries and are added to the diagonal block below.
      for (const SignedLines::Entry* e = L_.begin(v); e != L_.end(v); ++e)
        if (e->out) Add(a, p[static_cast<size_t>(e->other)], e->value, 1.0);
      const size_t d = Index(a, a);
      pos_[d] += L_.loopPos[static_cast<size_t>(v)];
      neg_[d] += L_.loopNeg[static_cast<size_t>(v)];
    }
  }

  double NullError(int32_t i, int32_t j) const {
    const size_t b = Index(i, j);
    // Lines of both signs are errors in a null block, positive ones weighted by 1 - alpha and
    // negative ones by alpha. The penalty is scaled by the share of the matrix outside the block:
    // 2 of 10 rows by 5 of 10 columns cover 0.1, so 0.9 of it is charged, and larger null blocks
    // cost less.
    return (1.0 - p_.alpha) * pos_[b] + p_.alpha * neg_[b] +
           p_.penalty * (1.0 - static_cast<double>(RowSize(i)) * static_cast<double>(ColSize(j)) /
                                   (static_cast<double>(rowsN_) * static_cast<double>(colsN_)));
  }
  double PnError(int32_t i, int32_t j) const {
    const size_t b = Index(i, j);
    // A diagonal block that must be positive is charged for its negative lines even when calling
    // it negative would be cheaper.
    if (!s_.twoMode && p_.diagonalPositive && i == j) return p_.alpha * neg_[b];
    // The block takes the sign that fits better: with alpha 0.5, positive sum 4 and negative sum 1
    // it costs min(2, 0.5) = 0.5, as a positive block.
    return std::min((1.0 - p_.alpha) * pos_[b], p_.alpha * neg_[b]);
  }
  double TypedError(int32_t i, int32_t j, SignedBlockType t) const {
    const size_t b = Index(i, j);
    switch (t) {
      case SignedBlockType::Null: return NullError(i, j);
      case SignedBlockType::Positive: return p_.alpha * neg_[b];
      case SignedBlockType::Negative: return (1.0 - p_.alpha) * pos_[b];
      default: return std::min((1.0 - p_.alpha) * pos_[b], p_.alpha * neg_[b]);
    }
  }

  // The total error; marks the null blocks it chose.
  double Total() {
    // The error depends on which blocks are null, and that choice can change with a single move,
    // so it is made again at each call over the present sums.
    const int32_t k1 = s_.k1, k2 = s_.k2;
    double total = 0.0;
    // Prescribed types leave nothing to choose, so null_ is not touched in this case.
    if (p_.prespecified) {
      for (int32_t i = 1; i <= k1; ++i)
        for (int32_t j = 1; j <= k2; ++j) total += TypedError(i, j, TypeOf(i, j));
      return total;
    }
    std::fill(null_.begin(), null_.end(), false);
    // The rows and columns of a 2-mode network are different clusters, so it has no diagonal and
    // the location setting does not apply.
    const int32_t location = s_.twoMode ? NullAnywhere : p_.nullLocation;
    if (p_.nullBlocks > 0 && location >= NullAnywhere && location <= NullOffDiagonal) {
      t_.clear();
      for (int32_t i = 1; i <= k1; ++i)
        for (int32_t j = 1; j <= k2; ++j) {
          if (location == NullOnDiagonal && i != j) continue;
          if (location == NullOffDiagonal && i == j) continue;
          t_.push_back({NullError(i, j), Index(i, j)});
        }
      // Fewer blocks may qualify than are asked for: 5 null blocks on the diagonal of 3 clusters
      // make 3.
      const size_t z = std::min(static_cast<size_t>(p_.nullBlocks), t_.size());
      // The z blocks with the smallest null error come to the front, without a full sort. Errors
      // of 0.5, 0.1 and 0.3 with z = 2 pick 0.1 and 0.3. Equal errors are decided by the block's
      // position, the second part of the pair, so the outcome is repeatable.
      if (z < t_.size())
        std::nth_element(t_.begin(), t_.begin() + static_cast<std::ptrdiff_t>(z), t_.end());
      for (size_t c = 0; c < z; ++c) null_[t_[c].second] = true;
    }
    for (int32_t i = 1; i <= k1; ++i)
      for (int32_t j = 1; j <= k2; ++j)
        total += null_[Index(i, j)] ? NullError(i, j) : PnError(i, j);
    return total;
  }

  SignedBlockType TypeOf(int32_t i, int32_t j) const {
    const size_t b = Index(i, j);
    // A block beyond the end of the list of types counts as Free.
    return b < p_.types.size() ? p_.types[b] : SignedBlockType::Free;
  }

  // The sums of the lines at x by the cluster of their other end (row vertices of a
  // 2-mode network: by column index).
  void Gather(int32_t x, const std::vector<int32_t>& p) {
    // The sums depend on where x's neighbours are and not on x's own cluster, so one call serves
    // for taking x out and for trying it in the other clusters. It must be repeated once a
    // neighbour has moved.
    std::fill(accPos_.begin(), accPos_.end(), 0.0);
    std::fill(accNeg_.begin(), accNeg_.end(), 0.0);
    std::fill(inPos_.begin(), inPos_.end(), 0.0);
    std::fill(inNeg_.begin(), inNeg_.end(), 0.0);
    // The neighbours of a row vertex are columns, numbered from k1 + 1 in the partition: with k1 =
    // 3, cluster 5 becomes column index 2.
    const int32_t shift = s_.twoMode && x <= rows_ ? s_.k1 : 0;
    for (const SignedLines::Entry* e = L_.begin(x); e != L_.end(x); ++e) {
      const size_t c = static_cast<size_t>(p[static_cast<size_t>(e->other)] - shift);
      const bool positive = e->value > 0;
      const double w = positive ? e->value : std::fabs(e->value);
      // In 1-mode the outgoing sums belong to the row of x's cluster and the incoming ones to its
      // column, so they are held apart. A 2-mode line has one place whatever its direction.
      if (s_.twoMode || e->out) (positive ? accPos_ : accNeg_)[c] += w;
      if (!s_.twoMode && e->in) (positive ? inPos_ : inNeg_)[c] += w;
    }
  }

  // Adds (sign 1) or takes out (sign -1) x's gathered sums with x in cluster a (a column
  // vertex of a 2-mode network: column index a).
  void Place(int32_t x, int32_t a, double sign) {
    // Changes the sums of the blocks in x's row or column instead of computing all blocks anew. It
    // uses whatever Gather left last, so that must have been called for the same x.
    if (s_.twoMode) {
      if (x <= rows_) {
        for (int32_t j = 1; j <= s_.k2; ++j) {
          pos_[Index(a, j)] += sign * accPos_[static_cast<size_t>(j)];
          neg_[Index(a, j)] += sign * accNeg_[static_cast<size_t>(j)];
        }
        rowSize_[static_cast<size_t>(a)] += static_cast<int32_t>(sign);
      } else {
        for (int32_t i = 1; i <= s_.k1; ++i) {
          pos_[Index(i, a)] += sign * accPos_[static_cast<size_t>(i)];
          neg_[Index(i, a)] += sign * accNeg_[static_cast<size_t>(i)];
        }
        colSize_[static_cast<size_t>(a)] += static_cast<int32_t>(sign);
      }
      return;
    }
    // Outgoing lines go to row a and incoming ones to column a. At j = a both parts reach the
    // diagonal block, which is right, since lines from x to a's members and back both lie in it.
    for (int32_t j = 1; j <= s_.k1; ++j) {
      pos_[Index(a, j)] += sign * accPos_[static_cast<size_t>(j)];
      neg_[Index(a, j)] += sign * accNeg_[static_cast<size_t>(j)];
      pos_[Index(j, a)] += sign * inPos_[static_cast<size_t>(j)];
      neg_[Index(j, a)] += sign * inNeg_[static_cast<size_t>(j)];
    }
    // The loop of x lies in the diagonal block wherever x goes, so it is added once, outside the
    // loop over clusters.
    pos_[Index(a, a)] += sign * L_.loopPos[static_cast<size_t>(x)];
    neg_[Index(a, a)] += sign * L_.loopNeg[static_cast<size_t>(x)];
    rowSize_[static_cast<size_t>(a)] += static_cast<int32_t>(sign);
  }

  BlockAnalysis Analysis() {
    BlockAnalysis A;
    A.shape = s_;
    // Total must run first, because it marks the null blocks that the loop below reads.
    A.total = Total();
    A.rowSizes = rowSize_;
    A.colSizes = s_.twoMode ? colSize_ : rowSize_;
    A.pos = pos_;
    A.neg = neg_;
    A.null.assign(pos_.size(), false);
    A.errors.assign(pos_.size(), 0.0);
    for (int32_t i = 1; i <= s_.k1; ++i)
      for (int32_t j = 1; j <= s_.k2; ++j) {
        const size_t b = Index(i, j);
        if (p_.prespecified) {
          A.null[b] = TypeOf(i, j) == SignedBlockType::Null;
          A.errors[b] = TypedError(i, j, TypeOf(i, j));
        } else {
          A.null[b] = null_[b];
          A.errors[b] = null_[b] ? NullError(i, j) : PnError(i, j);
        }
      }
    return A;
  }

 private:
  void Add(int32_t i, int32_t j, double w, double f) {
    if (w > 0) pos_[Index(i, j)] += f * w;
    else neg_[Index(i, j)] += f * std::fabs(w);
  }

  const SignedLines& L_;
  BlockShape s_;
  const RelaxedBalanceParams& p_;
  int32_t n_, rows_, rowsN_ = 0, colsN_ = 0;
  // pos_ and neg_ hold absolute sums per block; the acc and in arrays hold those of the vertex
  // gathered last, per cluster.
  std::vector<double> pos_, neg_, accPos_, accNeg_, inPos_, inNeg_;
  std::vector<bool> null_;
  // Working space for choosing null blocks, kept as a member because Total runs for each move
  // tried and would otherwise allocate anew.
  std::vector<std::pair<double, size_t>> t_;
  std::vector<int32_t> rowSize_, colSize_;
};

class RelaxedSearch {
 public:
  // The random generator is dereferenced here, so RelaxedBalanceSearch tests the pointer before
  // building this object.
  RelaxedSearch(const SignedLines& L, const BlockShape& shape, const RelaxedBalanceParams& p)
      : s_(shape), p_(p), random_(*p.random), n_(L.n), rows_(shape.twoMode ? p.rows : 0),
        blocks_(L, shape, p) {}

  RelaxedBalanceResult Run(const std::vector<int32_t>& given) {
    RelaxedBalanceResult r;
    // The given partition needs n + 1 entries, with entry 0 unused.
    std::vector<int32_t> W(given.begin(), given.begin() + n_ + 1);
    std::vector<int32_t> scratch(static_cast<size_t>(n_) + 1), firstCanon;
    const bool pre = p_.prespecified;
    // Setting P to 0 forgets the ties of a former best error without clearing the list, whose old
    // entries are then overwritten.
    size_t P = 0;
    std::vector<std::vector<int32_t>> list;  // stored partitions, the first P valid
    for (int32_t i = 1; i <= p_.repetitions; ++i) {
      if (p_.progress) p_.progress(i);
      // The question whether to go on is left out before the first repetition, so a stopped search
      // still returns the outcome of the given partition.
      if (i > 1 && p_.goOn && !p_.goOn(i)) {
        r.stopped = true;
        break;
      }
      r.repetitions = i;
      if (i == 1) {
        // The first repetition keeps the caller's partition, apart from repairs to meet the
        // constraints, and startModified tells whether those were needed.
        if (pre && !p_.startRepaired) r.startModified = Repair(W);
        r.start = W;
        r.first = W;
      } else {
        RandomStart(W);
        // With prescribed types a block's meaning hangs on its cluster numbers, so they are kept
        // and just the constraints are enforced. Otherwise the numbers are free and are put in
        // standard form.
        if (pre) Repair(W);
        else Renumber(W, W);
      }
      blocks_.Compute(W);
      e_ = blocks_.Total();
      if (i == 1) {
        best_ = e_;
        r.initial = e_;
        P = 0;
        r.attraction = 1;
      } else if (e_ < best_) {
        // A start can beat the best error before a vertex has moved. It is recorded at once; if
        // the sweeps find nothing better, the equal case below raises attraction from 0 to 1.
        r.first = W;
        best_ = e_;
        P = 0;
        if (p_.improved) p_.improved(i, e_);
        r.attraction = 0;  // counted when the repetition ends at this error
      }
      Sweeps(W);
      // Two partitions that differ just in cluster numbers are the same solution, so they are
      // compared in standard form, except where prescribed types tell the numbers apart.
      const std::vector<int32_t>& key = pre ? W : Canonical(W, scratch);
      if (e_ < best_) {
        best_ = e_;
        P = 0;
        r.attraction = 1;
        r.first = key;
        if (p_.improved) p_.improved(i, e_);
      } else if (e_ == best_) {
        // Counts the repetitions that ended at the best error. The first one was counted when it
        // was set up.
        if (i > 1) ++r.attraction;
        const std::vector<int32_t>& firstKey = pre ? r.first : Canonical(r.first, firstCanon);
        // A tie is kept when it differs from the first solution and from the P ties already
        // stored.
        bool fresh = IntArraysDiffer(key, firstKey, n_);
        for (size_t s = 0; fresh && s < P; ++s) fresh = IntArraysDiffer(key, list[s], n_);
        if (fresh) {
          ++P;
          // Slots left over from a worse error are filled first. When none is left the new
          // partition goes in at the front; the earlier ones move up by one and the first P
          // entries are still the valid ones.
          if (P - 1 < list.size()) list[P - 1] = key;
          else list.insert(list.begin(), key);
          if (p_.improved) p_.improved(i, e_);
        }
      }
    }
    r.best = best_;
    r.further.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(P));
    return r;
  }

 private:
  // The result is the caller's buffer itself, which is why Run uses two: the key and the first
  // solution must both exist while they are compared.
  const std::vector<int32_t>& Canonical(const std::vector<int32_t>& a, std::vector<int32_t>& out) {
    out.resize(static_cast<size_t>(n_) + 1);
    Renumber(a, out);
    return out;
  }

  // The clusters numbered by their first vertex. A 2-mode search numbers the rows' clusters
  // and the columns' apart, the columns' from k1 + 1 on: a minimum size of 0 lets the search
  // empty a row cluster, and the columns must keep column clusters then.
  void Renumber(const std::vector<int32_t>& a, std::vector<int32_t>& out) const {
    if (!s_.twoMode) {
      CanonicalRenumber(a, out, n_, false);
      return;
    }
    const int32_t K = s_.k1 + s_.k2;
    std::vector<int32_t> number(static_cast<size_t>(K) + 1, 0);
    int32_t row = 0, column = s_.k1;
    // Numbers are given in the order of first appearance: with k1 = 2, row clusters 2, 1, 2 become
    // 1, 2, 1 and column clusters 4, 3 become 3, 4. A value outside 1 to K is passed through
    // unchanged.
    for (int32_t v = 1; v <= n_; ++v) {
      const int32_t c = a[static_cast<size_t>(v)];
      if (c < 1 || c > K) {
        out[static_cast<size_t>(v)] = c;
        continue;
      }
      int32_t& to = number[static_cast<size_t>(c)];
      if (to == 0) to = v <= rows_ ? ++row : ++column;
      out[static_cast<size_t>(v)] = to;
    }
  }

  void RandomStart(std::vector<int32_t>& W) {
    std::vector<int32_t> part;
    if (!s_.twoMode) {
      if (p_.reseed) p_.reseed();
      RandomBalancedClasses(W, n_, s_.k1, random_);
      return;
    }
    // The modes are drawn separately so that rows and columns cannot share a cluster. The column
    // draw counts from 1 within its mode: vertex rows + 1 takes the first value, raised by k1.
    if (p_.reseed) p_.reseed();
    RandomBalancedClasses(part, rows_, s_.k1, random_);
    for (int32_t v = 1; v <= rows_; ++v) W[static_cast<size_t>(v)] = part[static_cast<size_t>(v)];
    if (p_.reseed) p_.reseed();
    RandomBalancedClasses(part, n_ - rows_, s_.k2, random_);
    for (int32_t v = rows_ + 1; v <= n_; ++v)
      W[static_cast<size_t>(v)] = part[static_cast<size_t>(v - rows_)] + s_.k1;
  }

  bool Repair(std::vector<int32_t>& W) {
    const SignedConstraints& c = p_.constraints;
    if (!c.any()) return false;
    const int32_t K = s_.twoMode ? s_.k1 + s_.k2 : s_.k1;
    std::vector<int32_t> sizes(static_cast<size_t>(K) + 1, 0);
    // EnforceSignedConstraints expects sizes that match the partition, so they are counted just
    // before it.
    for (int32_t v = 1; v <= n_; ++v) ++sizes[static_cast<size_t>(W[static_cast<size_t>(v)])];
    if (!s_.twoMode)
      return EnforceSignedConstraints(W, sizes, 1, n_, 1, s_.k1, p_.minSize, c, random_, p_.reseed);
    // Both results are stored before they are joined; with the calls inside the || a change among
    // the rows would skip the columns.
    const bool rowsChanged =
        EnforceSignedConstraints(W, sizes, 1, rows_, 1, s_.k1, p_.minSize, c, random_, p_.reseed);
    const bool colsChanged = EnforceSignedConstraints(W, sizes, rows_ + 1, n_, s_.k1 + 1, K,
                                                      p_.minColSize, c, random_, p_.reseed);
    return rowsChanged || colsChanged;
  }

  bool MayLeave(int32_t x, int32_t cluster, int32_t size) const {
    const SignedConstraints& c = p_.constraints;
    if (Pinned(c, x)) return false;
    // size still includes x, so it must be above the minimum: with a minimum of 3, a vertex may
    // leave a cluster of 4 but not one of 3.
    if (!c.minSizes.empty() && !(size > MinOf(c, cluster))) return false;
    return true;
  }
  bool MayJoin(int32_t x, int32_t cluster, int32_t size) const {
    const SignedConstraints& c = p_.constraints;
    if (Forbidden(c, x) == cluster) return false;
    const int32_t most = MaxOf(c, cluster);
    // size does not include x here, so a maximum of 4 admits it to a cluster of 3.
    return most == 0 || size < most;
  }

  // Goes through the vertices in random order, moves each to the cluster that lowers the total
  // error furthest, and repeats until a whole pass moves nothing. A move must lower the error,
  // since accepting equal errors could shift vertices back and forth without end.
  void Sweeps(std::vector<int32_t>& W) {
    const bool pre = p_.prespecified;
    for (;;) {
      if (p_.reseed) p_.reseed();
      RandomPermutation(order_, n_, random_);
      RandomPermutation(rowOrder_, s_.k1, random_);
      if (s_.twoMode) RandomPermutation(colOrder_, s_.k2, random_);
      bool moved = false;
      for (int32_t t = 1; t <= n_; ++t) {
        const int32_t x = order_[static_cast<size_t>(t)];
        const bool column = s_.twoMode && x > rows_;
        const int32_t offset = column ? s_.k1 : 0;
        // Blocks counts column clusters from 1, the partition from k1 + 1; the offset is taken off
        // here and put back when W is written.
        const int32_t a = W[static_cast<size_t>(x)] - offset;
        const int32_t size = column ? blocks_.ColSize(a) : blocks_.RowSize(a);
        // A cluster at its minimum size gives up no vertex, so x is passed over before its sums
        // are gathered.
        if (size <= (column ? p_.minColSize : p_.minSize)) continue;
        if (pre && !MayLeave(x, a + offset, size)) continue;
        blocks_.Gather(x, W);
        // x is taken out once, and each trial below adds it to a cluster and removes it again, so
        // the sums are without x between trials.
        blocks_.Place(x, a, -1.0);
        const std::vector<int32_t>& candidates = column ? colOrder_ : rowOrder_;
        const int32_t count = column ? s_.k2 : s_.k1;
        int32_t chosen = 0;
        for (int32_t s = 1; s <= count; ++s) {
          const int32_t b = candidates[static_cast<size_t>(s)];
          if (b == a) continue;
          if (pre && !MayJoin(x, b + offset, column ? blocks_.ColSize(b) : blocks_.RowSize(b)))
            continue;
          blocks_.Place(x, b, 1.0);
          const double e = blocks_.Total();
          // e_ falls with each better trial, so the last one chosen is the best: from 5, trials of
          // 4, 3 and 3.5 choose the second. Between equal trials the earlier in the random order
          // wins.
          if (e < e_) {
            e_ = e;
            chosen = b;
          }
          blocks_.Place(x, b, -1.0);
        }
        if (chosen != 0) {
          // W and the sums must change together, since the next Gather reads W. Without a better
          // cluster x goes back to a, and both are as before.
          blocks_.Place(x, chosen, 1.0);
          W[static_cast<size_t>(x)] = chosen + offset;
          moved = true;
        } else {
          blocks_.Place(x, a, 1.0);
        }
      }
      if (!moved) return;
    }
  }

  BlockShape s_;
  const RelaxedBalanceParams& p_;
  RandomGenerator& random_;
  int32_t n_, rows_;
  Blocks blocks_;
  // e_ is the error of the partition being worked on, best_ the smallest over the repetitions so
  // far.
  double e_ = 0.0, best_ = 0.0;
  std::vector<int32_t> order_, rowOrder_, colOrder_;
};

}  // namespace

// Changes p to meet the constraints for vertices from to to and clusters c0 to c1, in the order
// pins, forbidden clusters, minimum sizes, maximum sizes. The later steps leave pinned vertices
// alone and do not move a vertex into its forbidden cluster. A size limit can stay unmet when no
// vertex is free to move.
bool EnforceSignedConstraints(std::vector<int32_t>& p, std::vector<int32_t>& sizes,
                              int32_t from, int32_t to, int32_t c0, int32_t c1, int32_t minSize,
                              const SignedConstraints& c, RandomGenerator& random,
                              const std::function<void()>& reseed) {
  bool changed = false;
  // Changes of p go through here so that sizes stays in step; the later steps decide by it.
  auto move = [&](int32_t v, int32_t to) {
    --sizes[static_cast<size_t>(p[static_cast<size_t>(v)])];
    p[static_cast<size_t>(v)] = to;
    ++sizes[static_cast<size_t>(to)];
    changed = true;
  };
  for (int32_t v = from; v <= to; ++v)
    if (Pinned(c, v) && p[static_cast<size_t>(v)] != c.pins[static_cast<size_t>(v)])
      move(v, c.pins[static_cast<size_t>(v)]);
  const int32_t clusters = c1 - c0 + 1;
  for (int32_t v = from; v <= to; ++v) {
    const int32_t f = Forbidden(c, v);
    if (f == 0 || p[static_cast<size_t>(v)] != f || clusters < 2) continue;
    // A cluster drawn among the others of the mode.
    int32_t d = c0 + random.Int(clusters - 1);
    // The draw covers one cluster fewer, and numbers from f on move up to leave it out: for
    // clusters 1 to 4 with f = 2, draws of 1, 2 and 3 become 1, 3 and 4.
    if (d >= f) ++d;
    move(v, d);
  }
  const int32_t m = to - from + 1;
  std::vector<int32_t> order, clusterOrder;
  if (!c.minSizes.empty()) {
    for (int32_t t = c0; t <= c1; ++t) {
      // The order is drawn before the size is looked at, so the random numbers used up here do not
      // depend on which clusters are short.
      if (reseed) reseed();
      RandomPermutation(order, m, random);
      const int32_t least = MinOf(c, t);
      if (sizes[static_cast<size_t>(t)] >= least) continue;
      changed = true;
      for (int32_t s = 1; s <= m && sizes[static_cast<size_t>(t)] < least; ++s) {
        // The permutation runs from 1 to m and is shifted to the vertices of this mode: with from
        // = 6, the value 1 means vertex 6.
        const int32_t v = order[static_cast<size_t>(s)] + from - 1;
        const int32_t d = p[static_cast<size_t>(v)];
        if (d == t || Pinned(c, v) || Forbidden(c, v) == t) continue;
        // A cluster gives up a vertex just when it stays at or above its own minimum and the
        // general one, so filling one cluster does not leave another short.
        if (sizes[static_cast<size_t>(d)] > MinOf(c, d) && sizes[static_cast<size_t>(d)] > minSize)
          move(v, t);
      }
    }
  }
  if (!c.maxSizes.empty()) {
    for (int32_t t = c0; t <= c1; ++t) {
      if (reseed) reseed();
      RandomPermutation(clusterOrder, clusters, random);
      RandomPermutation(order, m, random);
      const int32_t most = MaxOf(c, t);
      if (most <= 0 || sizes[static_cast<size_t>(t)] <= most) continue;
      changed = true;
      for (int32_t s = 1; s <= m && sizes[static_cast<size_t>(t)] > most; ++s) {
        const int32_t v = order[static_cast<size_t>(s)] + from - 1;
        // Membership is tested now and not before the loop, because vertices have been leaving t
        // on the way.
        if (p[static_cast<size_t>(v)] != t || Pinned(c, v)) continue;
        for (int32_t q = 1; q <= clusters; ++q) {
          const int32_t d = clusterOrder[static_cast<size_t>(q)] + c0 - 1;
          if (d == t || Forbidden(c, v) == d) continue;
          const int32_t dm = MaxOf(c, d);
          // The vertex goes to the first cluster in the drawn order that has room or no limit, so
          // a cluster already brought down to its maximum is not overfilled again.
          if (dm == 0 || sizes[static_cast<size_t>(d)] < dm) {
            move(v, d);
            break;
          }
        }
      }
    }
  }
  return changed;
}

BlockAnalysis AnalyseBlocks(const SignedLines& L, const std::vector<int32_t>& p,
                            const BlockShape& shape, const RelaxedBalanceParams& params) {
  // Uses the same class as the search, so the errors reported for a partition are measured the
  // same way as those the search compares. The partition is not changed.
  Blocks b(L, shape, params);
  b.Compute(p);
  return b.Analysis();
}

RelaxedBalanceResult RelaxedBalanceSearch(const SignedLines& L, const std::vector<int32_t>& start,
                                          const BlockShape& shape,
                                          const RelaxedBalanceParams& params) {
  // Without a generator, a repetition or a cluster on both sides there is nothing to search, and
  // an empty result is returned before the generator is used.
  if (params.random == nullptr || params.repetitions < 1 || shape.k1 < 1 || shape.k2 < 1)
    return {};
  RelaxedSearch search(L, shape, params);
  return search.Run(start);
}

}  // namespace omrex
