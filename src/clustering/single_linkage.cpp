// Single linkage from a minimum spanning tree: the tree's lines found in the triangle of
// dissimilarities (SingleLinkageBySpanningTree) or straight in the network's lines
// (SingleLinkageOfShortestLines), and the merges made from them (MergeByLevels).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "clustering/hierarchical.h"
#include "clustering/single_linkage_levels.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {

namespace {

// Dissimilarities from here on, and values that are not numbers, are never the nearest in
// the search: they leave single linkage to it.
constexpr double kFar = 1e30;
constexpr double kNone = std::numeric_limits<double>::infinity();

// The items 1..n joined into trees by lines: each tree named by its smallest item.
class JoinedItems {
 public:
  explicit JoinedItems(int32_t n) : parent_(static_cast<size_t>(n) + 1) {
    for (int32_t i = 1; i <= n; ++i) parent_[static_cast<size_t>(i)] = i;
  }
  int32_t Root(int32_t x) {
    while (parent_[static_cast<size_t>(x)] != x)
      x = parent_[static_cast<size_t>(x)] = parent_[static_cast<size_t>(parent_[static_cast<size_t>(x)])];
    return x;
  }
  // Joins the trees of i and j; false when they are one already.
  bool Join(int32_t i, int32_t j) {
    const int32_t a = Root(i), b = Root(j);
    if (a == b) return false;
    parent_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    return true;
  }

 private:
  std::vector<int32_t> parent_;
};

// Kruskal's algorithm: the lines by length (then by ends), and those that join two trees;
// empty when they do not join all n items. The lines (reordered) are sorted a part at a
// time, the shortest first, until the tree joins all: random lengths join n items with the
// shortest n ln n / 2 or so.
std::vector<TreeLine> KruskalTree(std::vector<TreeLine>& lines, int32_t n) {
  JoinedItems joined(n);
  std::vector<TreeLine> tree;
  tree.reserve(static_cast<size_t>(n - 1));
  const size_t whole = static_cast<size_t>(n - 1);
  for (size_t from = 0, part = 8 * static_cast<size_t>(n);
       from < lines.size() && tree.size() < whole; part *= 2) {
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(from);
    const size_t to = std::min(lines.size(), from + part);
    const auto end = lines.begin() + static_cast<std::ptrdiff_t>(to);
    if (end != lines.end()) std::nth_element(first, end, lines.end(), ShorterLine);
    std::sort(first, end, ShorterLine);
    for (; from < to && tree.size() < whole; ++from)
      if (joined.Join(lines[from].i, lines[from].j)) tree.push_back(lines[from]);
    from = to;
  }
  if (tree.size() != whole) return {};
  return tree;
}

// A spanning tree of n items from lines of length d (lists of their ends); empty when they
// do not join all.
std::vector<TreeLine> TreeOfLinesOfOneLength(const std::vector<ItemPairs>& found, double d,
                                             int32_t n) {
  JoinedItems joined(n);
  std::vector<TreeLine> tree;
  tree.reserve(static_cast<size_t>(n - 1));
  const size_t whole = static_cast<size_t>(n - 1);
  for (size_t t = 0; t < found.size() && tree.size() < whole; ++t)
    for (const auto& [i, j] : found[t]) {
      if (joined.Join(i, j)) tree.push_back({d, i, j});
      if (tree.size() == whole) break;
    }
  if (tree.size() != whole) return {};
  return tree;
}

// Two values at a time, as a vector register holds them, for the passes that read every
// value of the triangle; comparisons give masks of all ones or zeros.
using Pair = double __attribute__((vector_size(16)));
using PairMask = int64_t __attribute__((vector_size(16)));
inline Pair LoadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline bool Any(PairMask m) { return (m[0] | m[1]) != 0; }
// The mask's two lanes as bits t and t + 1.
inline uint32_t Bits(PairMask m, int t) {
  return (static_cast<uint32_t>(m[0] & 1) | static_cast<uint32_t>(m[1] & 2)) << t;
}

// Moves `from` into `to` when it ends: a thread grows its own vector through a pass, and
// hands it over however the pass ends (the threads' vectors side by side would share
// cache lines, which every growth writes).
template <class T>
struct HandOver {
  T& from;
  T& to;
  ~HandOver() { to = std::move(from); }
};

// Rows of the triangle in chunks of about this many values, taken by the threads in turn.
constexpr int64_t kRowChunkValues = int64_t{1} << 20;
constexpr int kMostThreads = 8;

// The most lines of n items that a pass keeps aside: a sixteenth of the pairs (a quarter
// of the triangle's memory, with their lists of neighbours), and no more than the memory
// still available holds; those that would keep more leave the merges to the search.
size_t MostLines(int32_t n) {
  size_t most =
      std::max<size_t>(size_t{1} << 16, static_cast<size_t>(n) * static_cast<size_t>(n) / 16);
  if (const int64_t available = AvailableMemory(); available >= 0)
    most = std::min(most, static_cast<size_t>(available) / 64);
  return most;
}

// One pass over the rows of the triangle of n items on several threads: each thread takes
// chunks of rows of about kRowChunkValues values in turn (Take) until there are none left or
// one of them stops the pass (Stop, after which no thread takes another chunk).
class RowPass {
 public:
  explicit RowPass(int32_t n) {
    from_.push_back(1);
    for (int32_t i = 1, values = 0; i < n; ++i) {
      values += n - i;
      if (values >= kRowChunkValues) {
        from_.push_back(i + 1);
        values = 0;
      }
    }
    from_.push_back(n + 1);
    chunks_ = static_cast<int64_t>(from_.size()) - 1;
    threads_ = static_cast<int>(std::min<int64_t>(WorkerThreads(kMostThreads), chunks_));
  }
  int Threads() const { return threads_; }
  // The rows [first, end) of the next chunk; false when the pass is over.
  bool Take(int32_t& first, int32_t& end) {
    const int64_t c = next_.fetch_add(1, std::memory_order_relaxed);
    if (c >= chunks_) return false;
    first = from_[static_cast<size_t>(c)];
    end = from_[static_cast<size_t>(c + 1)];
    return true;
  }
  void Stop() { next_.store(chunks_, std::memory_order_relaxed); }

 private:
  std::vector<int32_t> from_;
  int64_t chunks_ = 0;
  int threads_ = 1;
  std::atomic<int64_t> next_{0};
};

// Calls take(j, value) for every value of row i of the triangle of n items (the values of
// (i, j) at row[j]) that below(value) holds for, and tells whether one is not below kFar.
// Blocks of values are checked together, and read one by one only where one is below.
template <class Below, class Take>
bool ReadRow(const double* row, int32_t i, int32_t n, const Below& below, const Take& take) {
  constexpr int32_t kBlock = 16;
  const Pair far = {kFar, kFar};
  PairMask unfit = {0, 0};
  int32_t j = i + 1;
  for (; j + kBlock - 1 <= n; j += kBlock) {
    const double* const x = row + j;
    const double bound = below.Bound();
    const Pair pairBound = {bound, bound};
    uint32_t low = 0;
    for (int32_t t = 0; t < kBlock; t += 2) {
      const Pair v = LoadPair(x + t);
      unfit |= ~(v < far);
      low |= Bits(below.Holds(v, pairBound), t);
    }
    for (; low != 0; low &= low - 1) {
      const int32_t t = std::countr_zero(low);
      if (below(x[t])) take(j + t, x[t]);
    }
  }
  bool bad = Any(unfit);
  for (; j <= n; ++j) {
    bad = bad || !(row[j] < kFar);
    if (below(row[j])) take(j, row[j]);
  }
  return bad;
}

// The lines of the smallest value read so far, up to `most` of them (over: more were read),
// as a thread keeps them through a pass.
struct SmallestLines {
  double d = kNone;
  ItemPairs at;
  bool over = false;
  // (i, j) of value x, as small as d.
  void Take(int32_t i, int32_t j, double x, size_t most) {
    if (x < d) {
      d = x;
      at.clear();
      over = false;
    }
    if (at.size() < most)
      at.push_back({i, j});
    else
      over = true;
  }
  // As ReadRow asks: values as small as the smallest so far.
  double Bound() const { return d; }
  PairMask Holds(Pair v, Pair bound) const { return v <= bound; }
  bool operator()(double x) const { return x <= d; }
};

// The lines of the smallest value of a pass, and a spanning tree of them.
struct ShortestLines {
  double d = kNone;
  std::vector<ItemPairs> found;  // those of d, in lists
  std::vector<TreeLine> tree;    // empty when they do not join all the items
  bool unfit = false;            // a value was not below kFar
  bool whole = false;            // found holds every line of length d
};

// The lines of the smallest value d of the threads' together, moved into r.found, and a
// spanning tree of them when they join all n items.
void GatherSmallest(std::vector<SmallestLines>& threads, size_t most, int32_t n, ShortestLines& r) {
  r.d = kNone;
  for (const SmallestLines& t : threads) r.d = std::min(r.d, t.d);
  size_t total = 0;
  for (SmallestLines& t : threads) {
    if (t.d != r.d) continue;
    if (t.over) return;
    total += t.at.size();
    r.found.push_back(std::move(t.at));
  }
  if (total > most) return;
  r.whole = true;
  r.tree = TreeOfLinesOfOneLength(r.found, r.d, n);
}

// The shortest lines of D: one pass over the triangle on several threads keeps the lines of
// the smallest value so far, up to MostLines of them.
ShortestLines FindShortestLines(const DissimilarityTriangle& D, const std::vector<int64_t>& start) {
  const int32_t n = D.size();
  const double* const base = D.data().data();
  RowPass pass(n);
  const size_t most = MostLines(n);
  std::vector<SmallestLines> smallest(static_cast<size_t>(pass.Threads()));
  std::atomic<bool> unfit{false};
  OnThreads(pass.Threads(), [&](int worker) {
    SmallestLines mine;
    const HandOver<SmallestLines> handOver{mine, smallest[static_cast<size_t>(worker)]};
    bool bad = false;
    for (int32_t from, end; pass.Take(from, end);)
      for (int32_t i = from; i < end; ++i)
        bad |= ReadRow(base + start[static_cast<size_t>(i)], i, n, mine,
                       [&](int32_t j, double x) { mine.Take(i, j, x, most); });
    if (bad) unfit = true;
  });
  ShortestLines r;
  r.unfit = unfit;
  if (!r.unfit) GatherSmallest(smallest, most, n, r);
  return r;
}

// The lines of D shorter than `below`, or none when there are more than MostLines; unfit
// when a value is not below kFar. One pass over the triangle on several threads.
struct LinesRead {
  std::vector<TreeLine> lines;
  bool unfit = false, over = false;
};
LinesRead LinesBelow(const DissimilarityTriangle& D, const std::vector<int64_t>& start,
                     double below) {
  const int32_t n = D.size();
  const double* const base = D.data().data();
  RowPass pass(n);
  const size_t most = MostLines(n);
  std::vector<std::vector<TreeLine>> found(static_cast<size_t>(pass.Threads()));
  std::atomic<size_t> total{0};
  std::atomic<bool> unfit{false};
  struct Below {
    double bound;
    double Bound() const { return bound; }
    PairMask Holds(Pair v, Pair b) const { return v < b; }
    bool operator()(double x) const { return x < bound; }
  } const shorter{below};
  OnThreads(pass.Threads(), [&](int worker) {
    std::vector<TreeLine> mine;
    const HandOver<std::vector<TreeLine>> handOver{mine, found[static_cast<size_t>(worker)]};
    for (int32_t from, end; pass.Take(from, end);) {
      const size_t had = mine.size();
      bool bad = false;
      for (int32_t i = from; i < end; ++i)
        bad |=
            ReadRow(base + start[static_cast<size_t>(i)], i, n, shorter, [&](int32_t j, double x) {
              mine.push_back({x, i, j});
            });
      if (bad) unfit = true;
      if (bad || total.fetch_add(mine.size() - had) + (mine.size() - had) > most) {
        pass.Stop();
        return;
      }
    }
  });
  LinesRead r;
  r.unfit = unfit;
  r.over = total.load() > most;
  if (r.unfit || r.over) return r;
  r.lines.reserve(total.load());
  for (const auto& f : found) r.lines.insert(r.lines.end(), f.begin(), f.end());
  return r;
}

// A minimum spanning tree of the items of D by Boruvka's rounds, its lines by length (then
// by ends); empty when a value is not below kFar. Each round finds every cluster's shortest
// line to another cluster (each thread for the rows it takes; the shortest of the threads'
// after), and the lines found join the clusters, at least halving them.
std::vector<TreeLine> SpanningTree(const DissimilarityTriangle& D,
                                   const std::vector<int64_t>& start) {
  const int32_t n = D.size();
  const size_t slots = static_cast<size_t>(n) + 1;
  const double* const base = D.data().data();
  std::vector<int32_t> cluster(slots);
  for (int32_t i = 1; i <= n; ++i) cluster[static_cast<size_t>(i)] = i;
  JoinedItems joined(n);
  std::vector<TreeLine> tree;
  tree.reserve(static_cast<size_t>(n - 1));
  while (static_cast<int32_t>(tree.size()) < n - 1) {
    RowPass pass(n);
    std::vector<std::vector<TreeLine>> shortest(static_cast<size_t>(pass.Threads()),
                                                std::vector<TreeLine>(slots));
    std::atomic<bool> unfit{false};
    OnThreads(pass.Threads(), [&](int worker) {
      std::vector<TreeLine>& mine = shortest[static_cast<size_t>(worker)];
      const int32_t* const of = cluster.data();
      bool bad = false;
      for (int32_t from, end; pass.Take(from, end);)
        for (int32_t i = from; i < end; ++i) {
          const double* const row = base + start[static_cast<size_t>(i)];  // (i, j) at row[j]
          const int32_t ci = of[i];
          TreeLine own = mine[static_cast<size_t>(ci)];
          for (int32_t j = i + 1; j <= n; ++j) {
            const int32_t cj = of[j];
            if (cj == ci) continue;
            const double d = row[j];
            bad |= !(d < kFar);
            if (own.Before(d, i, j)) own = {d, i, j};
            TreeLine& other = mine[static_cast<size_t>(cj)];
            if (other.Before(d, i, j)) other = {d, i, j};
          }
          mine[static_cast<size_t>(ci)] = own;
        }
      if (bad) unfit = true;
    });
    if (unfit) return {};
    const size_t before = tree.size();
    for (int32_t c = 1; c <= n; ++c) {
      if (cluster[static_cast<size_t>(c)] != c) continue;  // not a cluster's name
      TreeLine best = shortest[0][static_cast<size_t>(c)];
      for (size_t t = 1; t < shortest.size(); ++t) {
        const TreeLine& l = shortest[t][static_cast<size_t>(c)];
        if (best.Before(l.d, l.i, l.j)) best = l;
      }
      if (best.i != 0 && joined.Join(best.i, best.j)) tree.push_back(best);  // else found from both
    }
    if (tree.size() == before) return {};
    // A cluster is named by its smallest vertex.
    for (int32_t i = 1; i <= n; ++i) cluster[static_cast<size_t>(i)] = joined.Root(i);
  }
  std::sort(tree.begin(), tree.end(), ShorterLine);
  return tree;
}

// The lines of length d of D between vertices marked in relevant, as lists; false when
// there are more than MostLines. One pass over their rows on several threads.
bool LinesOfLengthInTriangle(const DissimilarityTriangle& D, const std::vector<int64_t>& start,
                             double d, const std::vector<uint8_t>& relevant,
                             std::vector<ItemPairs>& found) {
  const int32_t n = D.size();
  const double* const base = D.data().data();
  const size_t most = MostLines(n);
  RowPass pass(n);
  found.assign(static_cast<size_t>(pass.Threads()), {});
  std::atomic<size_t> total{0};
  OnThreads(pass.Threads(), [&](int worker) {
    ItemPairs mine;
    const HandOver<ItemPairs> handOver{mine, found[static_cast<size_t>(worker)]};
    for (int32_t from, end; pass.Take(from, end);)
      for (int32_t i = from; i < end; ++i) {
        if (!relevant[static_cast<size_t>(i)]) continue;
        const double* const row = base + start[static_cast<size_t>(i)];  // (i, j) at row[j]
        const size_t had = mine.size();
        for (int32_t j = i + 1; j <= n; ++j)
          if (row[j] == d && relevant[static_cast<size_t>(j)]) mine.push_back({i, j});
        if (total.fetch_add(mine.size() - had) + (mine.size() - had) > most) {
          pass.Stop();
          return;
        }
      }
  });
  return total.load() <= most;
}

// Lines shorter than this many of the first row's values are taken for the tree of the
// short lines: about that many for every item, which join random values with room to spare.
constexpr size_t kShortPerItem = 32;

// A bound for the tree of the short lines from the first row's values (which it reorders):
// above its kShortPerItem + 1 shortest, and above the smallest when it repeats (its lines
// alone did not join all); none (kNone) for rows too short to tell.
double ShortLinesBound(std::vector<double>& first, bool repeats) {
  if (first.size() <= kShortPerItem) return kNone;
  std::nth_element(first.begin(), first.begin() + kShortPerItem, first.end());
  const double below = first[kShortPerItem];
  if (!repeats) return below;
  double above = kNone;
  for (const double x : first)
    if (x > below) above = std::min(above, x);
  return above;
}

}  // namespace

bool SingleLinkageBySpanningTree(const DissimilarityTriangle& D,
                                 std::vector<HierarchicalMerge>& merges) {
  const int32_t n = D.size();
  if (n < 2 || D.full()) return false;
  // The first row, read before the rest. Its smallest value more than once there hints at
  // values that repeat, whose smallest may join all the items alone; otherwise the lines
  // shorter than the first row's few shortest may join them all.
  bool repeats = false;
  std::vector<double> first(static_cast<size_t>(n - 1));
  double lowest = kNone;
  for (int32_t j = 2; j <= n; ++j) {
    const double x = first[static_cast<size_t>(j - 2)] = D.at(1, j);
    if (!(x < kFar)) return false;
    repeats = x == lowest || (x > lowest && repeats);
    lowest = std::min(lowest, x);
  }
  const std::vector<int64_t> start = TriangleRowStarts(n);
  ShortestLines shortest;
  std::vector<TreeLine> tree;
  if (repeats) {
    shortest = FindShortestLines(D, start);
    if (shortest.unfit) return false;
    tree = std::move(shortest.tree);
  }
  if (tree.empty()) {
    if (const double below = ShortLinesBound(first, repeats); below < kNone) {
      LinesRead read = LinesBelow(D, start, below);
      if (read.unfit) return false;
      if (!read.over) tree = KruskalTree(read.lines, n);
    }
  }
  if (tree.empty()) tree = SpanningTree(D, start);
  if (tree.empty()) return false;
  // The lines of a level: those of the smallest value as found, else from the triangle.
  const LinesOfLength linesOfLength = [&](double d, const std::vector<uint8_t>& relevant,
                                          std::vector<ItemPairs>& found) {
    if (shortest.whole && d == shortest.d) {
      found = std::move(shortest.found);
      shortest.whole = false;
      return true;
    }
    return LinesOfLengthInTriangle(D, start, d, relevant, found);
  };
  std::vector<HierarchicalMerge> mine(merges.size());
  if (!MergeByLevels(tree, n, linesOfLength, mine)) return false;
  merges = std::move(mine);
  return true;
}

namespace {

// Lines of the network, read from its slots: the line of items a < b of value x in chunk c.
template <class F>
bool ForItemLines(const LineChunk& chunk, int32_t n, F&& f) {
  for (uint32_t k = 0; k < chunk.count; ++k) {
    const lines& l = chunk.records[k];
    const int32_t a = std::min(l.i, l.j), b = std::max(l.i, l.j);
    if (a < 1 || b > n || a == b) continue;  // a freed slot, a loop or beyond the items
    if (!f(a, b, l.val)) return false;
  }
  return true;
}

// The value up to which the lines are kept, from those of the first chunks, at least
// kSampleLines of them (a sample of all the pairs'): its smallest, when that many lines of
// it would likely join all the n items (a random graph needs about n ln n / 2 lines, 4 n to
// 5 n here), else the value below which about kShortPerItem lines an item lie.
constexpr size_t kSampleLines = size_t{1} << 14;
double KeptBound(const std::vector<LineChunk>& chunks, int32_t n, int64_t pairs, bool& smallest) {
  smallest = false;
  std::vector<double> values;
  for (size_t c = 0; c < chunks.size() && values.size() < kSampleLines; ++c)
    ForItemLines(chunks[c], n, [&](int32_t, int32_t, double x) {
      values.push_back(x);
      return true;
    });
  if (values.empty()) return kNone;
  const double share = static_cast<double>(pairs) / static_cast<double>(values.size());
  const double lowest = *std::min_element(values.begin(), values.end());
  const auto atLowest = std::count(values.begin(), values.end(), lowest);
  smallest = static_cast<double>(atLowest) * share >= 5.0 * n;
  if (smallest) return lowest;
  const size_t k = std::min(values.size() - 1,
                            static_cast<size_t>(kShortPerItem * static_cast<double>(n) / share));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

// The merges from the lines kept (every line of value up to the bound of a network whose
// pairs all have one line), when they join all n items.
bool MergeKeptLines(std::vector<std::vector<TreeLine>>& kept, int32_t n,
                    std::vector<HierarchicalMerge>& merges) {
  double lowest = kNone, highest = -kNone;
  size_t total = 0;
  for (const auto& lines : kept)
    for (const TreeLine& l : lines) {
      lowest = std::min(lowest, l.d);
      highest = std::max(highest, l.d);
      ++total;
    }
  std::vector<TreeLine> all;
  std::vector<ItemPairs> ofLowest;  // every line of one length, when all have one
  std::vector<TreeLine> tree;
  if (lowest == highest) {
    for (const auto& lines : kept) {
      ItemPairs& pairs = ofLowest.emplace_back();
      pairs.reserve(lines.size());
      for (const TreeLine& l : lines) pairs.push_back({l.i, l.j});
    }
    tree = TreeOfLinesOfOneLength(ofLowest, lowest, n);
  } else {
    all.reserve(total);
    for (const auto& lines : kept) all.insert(all.end(), lines.begin(), lines.end());
    tree = KruskalTree(all, n);
  }
  kept.clear();
  if (tree.empty()) return false;
  // The lines of a level are all kept (its length is no more than the bound); levels that
  // need them are few unless many values repeat, which a bound on the lines read serves.
  size_t read = 0;
  const LinesOfLength linesOfLength = [&](double d, const std::vector<uint8_t>&,
                                          std::vector<ItemPairs>& found) {
    if (!ofLowest.empty()) {
      found = std::move(ofLowest);
      return true;
    }
    read += all.size();
    if (read > 16 * all.size() + static_cast<size_t>(n) * 64) return false;
    ItemPairs& pairs = found.emplace_back();
    for (const TreeLine& l : all)
      if (l.d == d) pairs.push_back({l.i, l.j});
    return true;
  };
  std::vector<HierarchicalMerge> mine(merges.size());
  if (!MergeByLevels(tree, n, linesOfLength, mine)) return false;
  merges = std::move(mine);
  return true;
}

// What the lines of a chunk show: their pairs, and whether one does not ascend as in a
// matrix read row by row or has a value not below kFar (fails).
struct SeenPairs {
  uint64_t first = 0, last = 0;
  int64_t count = 0;
  bool fails = false;
};

// Whether the chunks, in their order, hold every pair of the items once.
bool EveryPairOnce(const std::vector<SeenPairs>& seen, int64_t pairs) {
  int64_t count = 0;
  uint64_t last = 0;
  for (const SeenPairs& s : seen) {
    if (s.count > 0) {
      if (s.first <= last) return false;
      last = s.last;
    }
    count += s.count;
  }
  return count == pairs;
}

// Single linkage from the lines of the smallest value, marked in a matrix of bits as they
// are read, when they join all the items: the values that repeat much. The smallest value
// of the first chunk, read alone first, is the one marked; when it is too rare there for
// its lines to join all the items, the rest is not read. A smaller value met later has its
// lines marked in a second pass.
bool MergeLinesOfTheSmallestValue(const std::vector<LineChunk>& chunks, int64_t slots, int32_t n,
                                  std::vector<HierarchicalMerge>& merges) {
  const int64_t pairs = int64_t{n} * (n - 1) / 2;
  double d = kNone;
  int64_t atD = 0, read = 0;
  ForItemLines(chunks[0], n, [&](int32_t, int32_t, double x) {
    ++read;
    if (x < d) {
      d = x;
      atD = 0;
    }
    atD += x == d;
    return true;
  });
  if (!(d < kFar) || static_cast<double>(atD) * static_cast<double>(pairs) <
                         static_cast<double>(read) * static_cast<double>(n - 1))
    return false;
  if (const int64_t available = AvailableMemory(); available >= 0 && LevelLines::Bytes(n) > available)
    return false;
  LevelLines level(n);
  const int threads = slots < LineSlotPasses::threadedFrom ? 1 : WorkerThreads(kMostThreads);
  std::vector<SeenPairs> seen(chunks.size());
  // Marks the lines of value d, and gives the smallest value below d (kNone for none);
  // false when the lines are not every pair once as a matrix's row by row, below kFar.
  const auto mark = [&](double& lower) {
    std::atomic<bool> stop{false};
    std::vector<double> below(static_cast<size_t>(threads), kNone);
    std::atomic<size_t> next{0};
    OnThreads(threads, [&](int worker) {
      LevelLines::Writer marks(level);
      const double upTo = d;  // in a register through the loop
      double smaller = kNone;
      for (size_t c; !stop.load(std::memory_order_relaxed) &&
                     (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks.size();) {
        const LineChunk chunk = chunks[c];
        SeenPairs mine;
        for (uint32_t k = 0; k < chunk.count; ++k) {
          const lines& l = chunk.records[k];
          const int32_t a = std::min(l.i, l.j), b = std::max(l.i, l.j);
          if (a < 1 || b > n || a == b) continue;  // a freed slot, a loop or beyond the items
          const uint64_t byRow = uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b);
          const double x = l.val;
          if (byRow <= mine.last || !(x < kFar)) [[unlikely]] {
            mine.fails = true;
            break;
          }
          if (mine.last == 0) mine.first = byRow;
          mine.last = byRow;
          ++mine.count;
          if (x <= upTo) [[unlikely]] {
            if (x == upTo)
              marks.Add(a, b);
            else
              smaller = std::min(smaller, x);
          }
        }
        marks.Flush();
        if (mine.fails) stop.store(true, std::memory_order_relaxed);
        seen[c] = mine;
      }
      below[static_cast<size_t>(worker)] = smaller;
    });
    lower = *std::min_element(below.begin(), below.end());
    return !stop.load() && EveryPairOnce(seen, pairs);
  };
  double lower = kNone;
  if (!mark(lower)) return false;
  if (lower < d) {  // the smallest value lies beyond the first chunk
    d = lower;
    level.Clear();
    if (!mark(lower)) return false;
  }
  level.Mirror();
  std::vector<HierarchicalMerge> mine(merges.size());
  if (!MergeOneLevel(level, d, mine)) return false;
  merges = std::move(mine);
  return true;
}

// Single linkage from the lines up to a bound, kept as they are read, when they join all
// the items: values that repeat little.
bool MergeLinesUpTo(double bound, const std::vector<LineChunk>& chunks, int64_t slots, int32_t n,
                    std::vector<HierarchicalMerge>& merges) {
  const int64_t pairs = int64_t{n} * (n - 1) / 2;
  const size_t most = MostLines(n);
  const int threads = slots < LineSlotPasses::threadedFrom ? 1 : WorkerThreads(kMostThreads);
  std::vector<SeenPairs> seen(chunks.size());
  std::vector<std::vector<TreeLine>> kept(static_cast<size_t>(threads));
  std::atomic<size_t> total{0};
  std::atomic<bool> stop{false};
  std::atomic<size_t> next{0};
  OnThreads(threads, [&](int worker) {
    // Kept here while the pass lasts (the threads' vectors side by side share cache lines).
    std::vector<TreeLine> mine;
    const HandOver<std::vector<TreeLine>> handOver{mine, kept[static_cast<size_t>(worker)]};
    for (size_t c; !stop.load(std::memory_order_relaxed) &&
                   (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks.size();) {
      SeenPairs s;
      const size_t had = mine.size();
      const LineChunk chunk = chunks[c];
      const double upTo = bound;  // in a register through the loop
      const int32_t items = n;
      uint64_t last = 0;
      int64_t count = 0;
      for (uint32_t k = 0; k < chunk.count; ++k) {
        const lines& l = chunk.records[k];
        const int32_t a = std::min(l.i, l.j), b = std::max(l.i, l.j);
        if (a < 1 || b > items || a == b) continue;  // a freed slot, a loop or beyond the items
        const uint64_t byRow = uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b);
        const double x = l.val;
        if (byRow <= last || !(x < kFar)) [[unlikely]] {
          s.fails = true;
          break;
        }
        if (count++ == 0) s.first = byRow;
        last = byRow;
        if (x <= upTo) [[unlikely]]
          mine.push_back({x, a, b});
      }
      s.last = last;
      s.count = count;
      if (s.fails || total.fetch_add(mine.size() - had) + (mine.size() - had) > most)
        stop.store(true, std::memory_order_relaxed);
      seen[c] = s;
    }
  });
  if (stop.load()) return false;
  return EveryPairOnce(seen, pairs) && MergeKeptLines(kept, n, merges);
}

}  // namespace

bool SingleLinkageOfShortestLines(const net1& N, int32_t n,
                                  std::vector<HierarchicalMerge>& merges) {
  if (n < 2) return false;
  int64_t slots = 0;
  const std::vector<LineChunk> chunks = LineSlotChunks(N, slots);
  if (chunks.empty()) return false;
  bool smallest = false;
  const double bound = KeptBound(chunks, n, int64_t{n} * (n - 1) / 2, smallest);
  return smallest ? MergeLinesOfTheSmallestValue(chunks, slots, n, merges)
                  : MergeLinesUpTo(bound, chunks, slots, n, merges);
}

}  // namespace omrex
