#include "analysis/seriation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {

namespace {

// The index of a network with the value of the line at every position.
struct ValuedIndex {
  std::shared_ptr<const AdjacencyIndex> index;
  std::vector<double> value;  // by position in the index

  explicit ValuedIndex(const net1& N) : index(Adjacency(N)) {
    const int32_t n = index->vertices();
    value.resize(static_cast<size_t>(n > 0 ? index->end(n) : 0));
    for (int32_t v = 1; v <= n; ++v)
      for (int64_t p = index->begin(v); p < index->end(v); ++p)
        value[static_cast<size_t>(p)] = index->line(index->entry(p).id()).val;
  }
};

std::vector<int32_t> StartingOrder(std::span<const int32_t> start, int32_t n) {
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  std::copy_n(start.begin(), std::min(start.size(), order.size()), order.begin());
  return order;
}

bool SameOrder(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int32_t n) {
  return std::equal(a.begin() + 1, a.begin() + 1 + n, b.begin() + 1);
}

// Brent's detection of a cycle among the states an iteration passes through: a state is
// compared with the one saved at the last power of two, so the cycle is found within
// about twice its start plus its length, keeping one state.
class StateCycle {
 public:
  explicit StateCycle(std::vector<int32_t> first) : saved_(std::move(first)) {}
  // After the k-th state: its cycle's length once it repeats the saved state, else 0.
  int32_t Length(const std::vector<int32_t>& state, int32_t k) {
    if (state == saved_ && k - savedAt_ > 1) return k - savedAt_;
    if (k - savedAt_ == power_) {
      saved_ = state;
      savedAt_ = k;
      power_ = power_ <= INT32_MAX / 2 ? power_ * 2 : INT32_MAX;
    }
    return 0;
  }

 private:
  std::vector<int32_t> saved_;
  int32_t savedAt_ = 0;
  int32_t power_ = 1;
};

// Once the orders cycle, the repetition at which the run stops with the order it would
// have after max repetitions: the rest of the cycle's turns are passed over.
int32_t StopInCycle(int32_t k, int32_t length, int32_t max) { return k + (max - k) % length; }

// ---------------------------------------------------------------- clumping

// The kinds of line FindLine(x, b) looks for: an edge, an arc from x to b (forward) and an
// arc from b to x.
constexpr uint8_t kEdgeKind = 1;
constexpr uint8_t kArcFromX = 2;
constexpr uint8_t kArcToX = 4;

// The end of a line seen from a vertex: 0 when the vertex is its smaller end (or the line
// a loop), 1 otherwise.
inline int Side(int32_t end, int32_t other) { return end <= other ? 0 : 1; }

// For every position of the index at b naming x, the kinds for which its line is the one
// FindLine(x, b, ...) returns: the first line of that kind between x and b in x's ring.
// One pass over the index with a mark per kind and vertex: O(n + lines).
std::vector<uint8_t> FoundFromOtherEnd(const net1& N, const AdjacencyIndex& index) {
  const int32_t n = index.vertices();
  // The kinds at each end of a line, three bits per end (Side).
  std::vector<uint8_t> found(N.pool.slotLimit(), 0);
  std::vector<int32_t> edgeSeen(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> outSeen(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> inSeen(static_cast<size_t>(n) + 1, 0);
  auto first = [](std::vector<int32_t>& seen, int32_t other, int32_t x) {
    if (seen[static_cast<size_t>(other)] == x) return false;
    seen[static_cast<size_t>(other)] = x;
    return true;
  };
  for (int32_t x = 1; x <= n; ++x) {
    for (const AdjacencyEntry& e : index.at(x)) {
      const int32_t b = e.other();
      uint8_t kinds = 0;
      if (e.edge()) {
        if (first(edgeSeen, b, x)) kinds |= kEdgeKind;
      } else {
        if (e.out() && first(outSeen, b, x)) kinds |= kArcFromX;
        if (e.in() && first(inSeen, b, x)) kinds |= kArcToX;
      }
      found[e.id()] |= static_cast<uint8_t>(kinds << (3 * Side(x, b)));
    }
  }
  std::vector<uint8_t> atPosition(static_cast<size_t>(n > 0 ? index.end(n) : 0), 0);
  for (int32_t b = 1; b <= n; ++b)
    for (int64_t p = index.begin(b); p < index.end(b); ++p) {
      const AdjacencyEntry& e = index.entry(p);
      atPosition[static_cast<size_t>(p)] =
          static_cast<uint8_t>((found[e.id()] >> (3 * Side(e.other(), b))) & 7);
    }
  return atPosition;
}

// The clumping list: the vertices in a doubly linked list between two sentinels, each with
// a label that grows along the list, so that the order of two elements is known at once.
// A new element takes the middle of its neighbours' labels; when they are adjacent, the
// smallest aligned range of labels around it that is sparse enough is spread out evenly
// again, which costs O(log n) amortised per insertion.
class LabelledList {
 public:
  explicit LabelledList(int32_t n)
      : tail_(n + 1),
        next_(static_cast<size_t>(n) + 2, 0),
        prev_(static_cast<size_t>(n) + 2, 0),
        label_(static_cast<size_t>(n) + 2, 0) {}

  void Clear() {
    next_[static_cast<size_t>(kHead)] = tail_;
    prev_[static_cast<size_t>(tail_)] = kHead;
    label_[static_cast<size_t>(kHead)] = 0;
    label_[static_cast<size_t>(tail_)] = kTop;
  }
  static constexpr int32_t head() { return kHead; }
  int32_t tail() const { return tail_; }
  int32_t next(int32_t x) const { return next_[static_cast<size_t>(x)]; }
  int32_t prev(int32_t x) const { return prev_[static_cast<size_t>(x)]; }
  uint64_t label(int32_t x) const { return label_[static_cast<size_t>(x)]; }

  // Puts v in front of b (b may be the tail).
  void InsertBefore(int32_t b, int32_t v) {
    const int32_t a = prev(b);
    next_[static_cast<size_t>(a)] = v;
    prev_[static_cast<size_t>(v)] = a;
    next_[static_cast<size_t>(v)] = b;
    prev_[static_cast<size_t>(b)] = v;
    const uint64_t low = label(a), high = label(b);
    if (high - low >= 2)
      label_[static_cast<size_t>(v)] = low + (high - low) / 2;
    else
      Spread(v);
  }

 private:
  static constexpr int32_t kHead = 0;
  static constexpr int kBits = 62;
  static constexpr uint64_t kTop = uint64_t{1} << kBits;  // the tail's label, never moved

  // Relabels the smallest aligned range of 2^bits labels around v's predecessor that holds
  // at most 1.6^bits elements (v included), spacing them evenly.
  void Spread(int32_t v) {
    const uint64_t at = label(prev(v));
    int32_t first = prev(v), last = v;  // the elements whose labels lie in the range, and v
    int64_t count = 2;
    for (int bits = 1; bits <= kBits; ++bits) {
      const uint64_t size = uint64_t{1} << bits;
      const uint64_t base = at & ~(size - 1);
      while (first != kHead && label(prev(first)) >= base) {
        first = prev(first);
        ++count;
      }
      while (next(last) != tail_ && label(next(last)) < base + size) {
        last = next(last);
        ++count;
      }
      if (bits < kBits && static_cast<double>(count) > std::pow(1.6, bits)) continue;
      const uint64_t step = size / static_cast<uint64_t>(count);
      uint64_t value = base;
      for (int32_t x = first;; x = next(x)) {
        label_[static_cast<size_t>(x)] = value;
        value += step;
        if (x == last) break;
      }
      return;
    }
  }

  int32_t tail_;
  std::vector<int32_t> next_, prev_;
  std::vector<uint64_t> label_;
};

class Clumper {
 public:
  Clumper(const net1& N, bool oneMode)
      : oneMode_(oneMode),
        lines_(N),
        found_(FoundFromOtherEnd(N, *lines_.index)),
        similarity_(static_cast<size_t>(lines_.index->vertices()) + 2, 0.0),
        inList_(static_cast<size_t>(lines_.index->vertices()) + 2, 0),
        touched_(static_cast<size_t>(lines_.index->vertices()) + 2, 0),
        list_(lines_.index->vertices()) {}

  // Clumps start[from..to] (at least two vertices) into order[from..to].
  void Clump(const std::vector<int32_t>& start, int32_t from, int32_t to,
             const ClumpingProgress& progress, std::vector<int32_t>& order) {
    list_.Clear();
    for (int32_t i = from; i <= from + 1; ++i) Put(list_.tail(), start[static_cast<size_t>(i)]);
    for (int32_t i = from + 2; i <= to; ++i) {
      if (progress) progress(i);
      Insert(start[static_cast<size_t>(i)]);
    }
    int32_t position = from;
    for (int32_t x = list_.next(list_.head()); x != list_.tail(); x = list_.next(x)) {
      inList_[static_cast<size_t>(x)] = 0;
      order[static_cast<size_t>(position++)] = x;
    }
  }

 private:
  void Put(int32_t before, int32_t v) {
    list_.InsertBefore(before, v);
    inList_[static_cast<size_t>(v)] = 1;
  }

  // similarity[x] += w * value of every line at b that FindLine(x, b) returns for kind,
  // x in the list.
  void AddThrough(int32_t b, double w, uint8_t kind) {
    const AdjacencyIndex& index = *lines_.index;
    for (int64_t p = index.begin(b), end = index.end(b); p < end; ++p) {
      if (!(found_[static_cast<size_t>(p)] & kind)) continue;
      const int32_t x = index.entry(p).other();
      if (!inList_[static_cast<size_t>(x)]) continue;
      if (!touched_[static_cast<size_t>(x)]) {
        touched_[static_cast<size_t>(x)] = 1;
        touchedList_.push_back(x);
      }
      similarity_[static_cast<size_t>(x)] += w * lines_.value[static_cast<size_t>(p)];
    }
  }

  // The similarity of v to every element of the list, the terms added in the order the
  // walk over v's lines (out-lines, then in-lines in 1-mode) meets them.
  void Similarities(int32_t v) {
    const AdjacencyIndex& index = *lines_.index;
    const int64_t begin = index.begin(v), end = index.end(v);
    if (!oneMode_) {
      for (int64_t p = begin; p < end; ++p)
        AddThrough(index.entry(p).other(), lines_.value[static_cast<size_t>(p)], kEdgeKind);
      return;
    }
    for (int64_t p = begin; p < end; ++p) {
      const AdjacencyEntry& e = index.entry(p);
      if (e.out())
        AddThrough(e.other(), lines_.value[static_cast<size_t>(p)],
                   e.edge() ? kEdgeKind : kArcFromX);
    }
    for (int64_t p = begin; p < end; ++p) {
      const AdjacencyEntry& e = index.entry(p);
      if (e.in())
        AddThrough(e.other(), lines_.value[static_cast<size_t>(p)], e.edge() ? kEdgeKind : kArcToX);
    }
  }

  // A gap is named by the element after it (the tail for the last gap); its value is the
  // sum of the similarities of its two neighbours. Every gap that does not touch an element
  // similar to v has the value 0, so the earliest of them and the gaps beside the similar
  // elements are the only candidates: the largest value wins, the earliest gap among equal
  // ones, as a scan of every gap with a strict comparison would find. A vertex for which
  // no gap exceeds -infinity goes to the front.
  void Insert(int32_t v) {
    Similarities(v);
    int32_t bestGap = list_.next(list_.head());
    if (!touchedList_.empty()) {
      bool found = false;
      double best = 0;
      auto consider = [&](double value, int32_t gap) {
        if (!(value > -std::numeric_limits<double>::infinity())) return;
        if (!found || value > best || (value == best && list_.label(gap) < list_.label(bestGap))) {
          found = true;
          best = value;
          bestGap = gap;
        }
      };
      auto s = [&](int32_t x) { return similarity_[static_cast<size_t>(x)]; };
      for (int32_t x : touchedList_) {
        consider(s(list_.prev(x)) + s(x), x);
        consider(s(x) + s(list_.next(x)), list_.next(x));
      }
      // The earliest gap between two elements not similar to v (or a sentinel).
      int32_t a = list_.head();
      while (a != list_.tail() && (touched_[static_cast<size_t>(a)] ||
                                   touched_[static_cast<size_t>(list_.next(a))]))
        a = list_.next(a);
      if (a != list_.tail()) consider(0.0 + 0.0, list_.next(a));
      if (!found) bestGap = list_.next(list_.head());
      for (int32_t x : touchedList_) {
        similarity_[static_cast<size_t>(x)] = 0.0;
        touched_[static_cast<size_t>(x)] = 0;
      }
      touchedList_.clear();
    }
    Put(bestGap, v);
  }

  bool oneMode_;
  ValuedIndex lines_;
  std::vector<uint8_t> found_;
  std::vector<double> similarity_;  // by vertex; 0 outside touchedList_
  std::vector<uint8_t> inList_;
  std::vector<uint8_t> touched_;
  std::vector<int32_t> touchedList_;
  LabelledList list_;
};

}  // namespace

// ---------------------------------------------------------------- seriation

SeriationResult SeriationOneMode(const net1& N, std::span<const int32_t> start,
                                 const SeriationParams& params) {
  const int32_t n = std::max(N.dimen, 0);
  SeriationResult r;
  r.order = StartingOrder(start, n);
  // The lines in network order, so that every sum is taken in that order.
  struct Line {
    int32_t tail, head;
    double value;
    bool edge;
  };
  std::vector<Line> all;
  all.reserve(static_cast<size_t>(CountLines(&N)));
  ForEachLine(&N, [&](const lines* l) {
    if (l->i < 1 || l->j > n) return;
    Line line{0, 0, l->val, l->edge};
    ArcEnds(l, line.tail, line.head);
    all.push_back(line);
  });
  const int32_t max = std::max(params.maxRepetitions, 1);
  std::vector<double> outSum, inSum, outScore, inScore;
  std::vector<double> score(static_cast<size_t>(n) + 1, 0.0);
  std::vector<int32_t> previous;
  auto state = [&] { return std::vector<int32_t>(r.order.begin() + 1, r.order.begin() + 1 + n); };
  StateCycle cycle(state());
  int32_t stopAt = max;
  bool same = false;
  do {
    if (params.progress) params.progress(static_cast<double>(r.repetitions) / max * 100);
    for (std::vector<double>* a : {&outSum, &inSum, &outScore, &inScore})
      a->assign(static_cast<size_t>(n) + 1, 0.0);
    const std::vector<int32_t>& Q = r.order;
    for (const Line& l : all) {
      const size_t t = static_cast<size_t>(l.tail), h = static_cast<size_t>(l.head);
      outSum[t] += l.value;
      inSum[h] += l.value;
      outScore[t] += Q[h] * l.value;
      inScore[h] += Q[t] * l.value;
      if (l.edge) {
        outSum[h] += l.value;
        inSum[t] += l.value;
        outScore[h] += Q[t] * l.value;
        inScore[t] += Q[h] * l.value;
      }
    }
    for (size_t v = 1; v <= static_cast<size_t>(n); ++v)
      score[v] = (inSum[v] == 0 ? 0.0 : inScore[v] / inSum[v]) +
                 (outSum[v] == 0 ? 0.0 : outScore[v] / outSum[v]);
    previous.swap(r.order);
    SortIndexByRealDesc(score, r.order, n);
    ++r.repetitions;
    same = SameOrder(r.order, previous, n);
    if (!same && r.cycle == 0 && r.repetitions < max)
      if ((r.cycle = cycle.Length(state(), r.repetitions)) > 0)
        stopAt = StopInCycle(r.repetitions, r.cycle, max);
  } while (!same && r.repetitions < stopAt);
  if (r.cycle > 0 && r.repetitions == stopAt) r.repetitions = max;
  return r;
}

SeriationResult SeriationTwoMode(const net1& N, std::span<const int32_t> start,
                                 const SeriationParams& params) {
  const int32_t n = std::max(N.dimen, 0);
  const int32_t m = std::clamp(N.dimen2, 0, n);
  const int32_t columns = n - m;
  const std::vector<int32_t> first = StartingOrder(start, n);
  std::vector<int32_t> rowOrder(first.begin(), first.begin() + m + 1);
  std::vector<int32_t> colOrder(static_cast<size_t>(columns) + 1, 0);
  for (int32_t k = 1; k <= columns; ++k) colOrder[k] = first[static_cast<size_t>(m + k)] - m;

  const ValuedIndex lines(N);
  const AdjacencyIndex& index = *lines.index;
  // The sums of the values at every vertex, in ring order.
  std::vector<double> valueSum(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t v = 1; v <= n; ++v)
    for (int64_t p = index.begin(v); p < index.end(v); ++p)
      valueSum[static_cast<size_t>(v)] += lines.value[static_cast<size_t>(p)];
  // score[i] of vertex offset + i by the weights of the other mode's order (lines to the
  // own mode, which a 2-mode network has not, are passed over).
  auto scores = [&](int32_t offset, int32_t count, const std::vector<int32_t>& weight,
                    int32_t shift, std::vector<double>& score) {
    score.assign(static_cast<size_t>(count) + 1, 0.0);
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t v = offset + i;
      double sum = 0;
      for (int64_t p = index.begin(v); p < index.end(v); ++p) {
        const int32_t k = index.entry(p).other() - shift;
        if (k < 1 || k >= static_cast<int32_t>(weight.size())) continue;
        sum += weight[static_cast<size_t>(k)] * lines.value[static_cast<size_t>(p)];
      }
      const double total = valueSum[static_cast<size_t>(v)];
      score[static_cast<size_t>(i)] = total == 0 ? 0.0 : sum / total;
    }
  };

  const int32_t max = std::max(params.maxRepetitions, 1);
  SeriationResult r;
  std::vector<double> score;
  std::vector<int32_t> previousRows, previousColumns;
  bool same = false;
  // The state of a repetition: the rows' order, then the columns'.
  auto state = [&] {
    std::vector<int32_t> both(rowOrder.begin() + 1, rowOrder.begin() + 1 + m);
    both.insert(both.end(), colOrder.begin() + 1, colOrder.begin() + 1 + columns);
    return both;
  };
  StateCycle cycle(state());
  int32_t stopAt = max;
  do {
    if (params.progress) params.progress(static_cast<double>(r.repetitions) / max * 100);
    ++r.repetitions;
    scores(0, m, colOrder, m, score);
    previousRows.swap(rowOrder);
    SortIndexByRealDesc(score, rowOrder, m);
    scores(m, columns, rowOrder, 0, score);
    previousColumns.swap(colOrder);
    SortIndexByRealDesc(score, colOrder, columns);
    same = SameOrder(rowOrder, previousRows, m) && SameOrder(colOrder, previousColumns, columns);
    if (!same && r.cycle == 0 && r.repetitions < max)
      if ((r.cycle = cycle.Length(state(), r.repetitions)) > 0)
        stopAt = StopInCycle(r.repetitions, r.cycle, max);
  } while (!same && r.repetitions < stopAt);
  if (r.cycle > 0 && r.repetitions == stopAt) r.repetitions = max;

  r.order.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= m; ++i) r.order[i] = rowOrder[i];
  for (int32_t k = 1; k <= columns; ++k) r.order[m + k] = colOrder[k] + m;
  return r;
}

// ---------------------------------------------------------------- clumping

std::vector<int32_t> ClumpingOneMode(const net1& N, std::span<const int32_t> start,
                                     const ClumpingProgress& progress) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<int32_t> order = StartingOrder(start, n);
  if (n < 2) return order;
  const std::vector<int32_t> first = order;
  Clumper clumper(N, true);
  clumper.Clump(first, 1, n, progress, order);
  return order;
}

std::vector<int32_t> ClumpingTwoMode(const net1& N, std::span<const int32_t> start,
                                     const ClumpingProgress& progress) {
  const int32_t n = std::max(N.dimen, 0);
  const int32_t m = std::clamp(N.dimen2, 0, n);
  std::vector<int32_t> order = StartingOrder(start, n);
  if (m < 2 || n - m < 2) return order;
  const std::vector<int32_t> first = order;
  Clumper clumper(N, false);
  clumper.Clump(first, 1, m, progress, order);
  clumper.Clump(first, m + 1, n, progress, order);
  return order;
}

}  // namespace omrex
