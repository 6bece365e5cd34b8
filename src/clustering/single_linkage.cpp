// Single linkage from a minimum spanning tree, with the merges, heights and children of the
// search of the closest pair (see SingleLinkageBySpanningTree in hierarchical.h).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

#include "clustering/hierarchical.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {

namespace {

// A line of the spanning tree, or the shortest found so far from a cluster: its length and
// ends (i < j). Lines are ordered by length, then by ends, so that no two are equal and
// each cluster's shortest is one line whatever the order of reading.
struct TreeLine {
  double d = std::numeric_limits<double>::infinity();
  int32_t i = 0, j = 0;
  bool Before(double e, int32_t a, int32_t b) const {
    return e < d || (e == d && (a < i || (a == i && b < j)));
  }
};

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
  const auto shorter = [](const TreeLine& a, const TreeLine& b) { return b.Before(a.d, a.i, a.j); };
  JoinedItems joined(n);
  std::vector<TreeLine> tree;
  tree.reserve(static_cast<size_t>(n - 1));
  const size_t whole = static_cast<size_t>(n - 1);
  for (size_t from = 0, part = 8 * static_cast<size_t>(n);
       from < lines.size() && tree.size() < whole; part *= 2) {
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(from);
    const size_t to = std::min(lines.size(), from + part);
    const auto end = lines.begin() + static_cast<std::ptrdiff_t>(to);
    if (end != lines.end()) std::nth_element(first, end, lines.end(), shorter);
    std::sort(first, end, shorter);
    for (; from < to && tree.size() < whole; ++from)
      if (joined.Join(lines[from].i, lines[from].j)) tree.push_back(lines[from]);
    from = to;
  }
  if (tree.size() != whole) return {};
  return tree;
}

// Two values at a time, as a vector register holds them (what every processor this is built
// for has), for the passes that check every value of the triangle; comparisons give masks
// of all ones or zeros.
using Pair = double __attribute__((vector_size(16)));
using PairMask = int64_t __attribute__((vector_size(16)));
inline Pair LoadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline Pair Abs(Pair v) {
  return reinterpret_cast<Pair>(reinterpret_cast<PairMask>(v) &
                                std::numeric_limits<int64_t>::max());
}
// a where m is set, else b.
inline Pair Select(PairMask m, Pair a, Pair b) {
  return reinterpret_cast<Pair>((reinterpret_cast<PairMask>(a) & m) |
                                (reinterpret_cast<PairMask>(b) & ~m));
}
inline bool Any(PairMask m) { return (m[0] | m[1]) != 0; }
// The mask's two lanes as bits t and t + 1.
inline uint32_t Bits(PairMask m, int t) {
  return (static_cast<uint32_t>(m[0] & 1) | static_cast<uint32_t>(m[1] & 2)) << t;
}
inline PairMask IsMinusZero(Pair x) {
  return reinterpret_cast<PairMask>(x) == std::numeric_limits<int64_t>::min();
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

// What the values read say of the exactness of the single-linkage update (see
// SingleLinkageBySpanningTree): the largest biased exponent, the smallest exponent of a
// lowest set bit (biased the same way, so that a value is a multiple of 2^(lowest - 1075)),
// and whether one rules it out.
struct ExactnessCheck {
  uint64_t highest = 0, lowest = 4096, unfit = 0;
  void Read(double d) {
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    if ((bits << 1) == 0) {
      unfit |= bits;  // -0 rules out, +0 lies on every grid
      return;
    }
    const uint64_t exponent = (bits >> 52) & 0x7ff;
    // Finite, 2^-1021 and more, below 2^99 (so below 1e30) in size.
    unfit |= static_cast<uint64_t>(exponent < 2 || exponent >= 1023 + 99);
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    highest = std::max(highest, exponent);
    lowest = std::min(lowest, exponent + static_cast<uint64_t>(std::countr_zero(mantissa)));
  }
  void Add(const ExactnessCheck& o) {
    highest = std::max(highest, o.highest);
    lowest = std::min(lowest, o.lowest);
    unfit |= o.unfit;
  }
  // Every value a multiple of 2^s and below 2^(51+s) in size, and none ruled out.
  bool Exact() const { return unfit == 0 && highest + 2 <= lowest; }
};

// The same check for values on a grid known beforehand, 2^s (from the first row), made
// fast: x 2^-s is an integer below 2^51 in size (so x is finite and, with s at most 47,
// below 1e30) and x is not -0. Values that fail it may still pass the full check.
struct GridCheck {
  double scale = 0;  // 2^-s; 0 when there is no grid to check against
  static GridCheck Of(const ExactnessCheck& row) {
    GridCheck g;
    const int64_t s = static_cast<int64_t>(row.lowest) - 1075;
    if (row.lowest != 4096 && s >= -1000 && s <= 47)
      g.scale = std::ldexp(1.0, static_cast<int>(-s));
    return g;
  }
  // 1 when x fails (without branches, so that a block of values is checked at once).
  uint64_t Fails(double x) const {
    const double y = x * scale;
    constexpr double kRound = 0x1.8p52, kBelow = 0x1p51;
    return static_cast<uint64_t>((y + kRound) - kRound != y) |
           static_cast<uint64_t>(!(std::fabs(y) < kBelow)) |
           static_cast<uint64_t>(std::bit_cast<uint64_t>(x) == (uint64_t{1} << 63));
  }
  // The same of two values: all ones where one fails.
  PairMask Fails(Pair x) const {
    const Pair y = x * scale;
    constexpr double kRound = 0x1.8p52, kBelow = 0x1p51;
    return ((y + kRound) - kRound != y) | ~(Abs(y) < kBelow) | IsMinusZero(x);
  }
};

// Rows of the triangle in chunks of about this many values, taken by the threads in turn.
constexpr int64_t kRowChunkValues = int64_t{1} << 20;
constexpr int kMostSpanningThreads = 8;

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

// Where row i of the triangle of n items would start if it held (i, 1) .. (i, n): (i, j)
// for i <= j is at start[i] + j.
std::vector<int64_t> TriangleRowStarts(int32_t n) {
  std::vector<int64_t> start(static_cast<size_t>(n) + 1, 0);
  for (int64_t i = 1; i <= n; ++i)
    start[static_cast<size_t>(i)] = (i - 1) * (2 * int64_t{n} - i + 2) / 2 - i;
  return start;
}

// Rows cut into chunks of about the same number of values, from row 1 to n + 1.
std::vector<int32_t> RowChunks(int32_t n) {
  std::vector<int32_t> chunkFrom{1};
  for (int32_t i = 1, values = 0; i <= n; ++i) {
    values += n - i;
    if (values >= kRowChunkValues && i < n) {
      chunkFrom.push_back(i + 1);
      values = 0;
    }
  }
  chunkFrom.push_back(n + 1);
  return chunkFrom;
}

// One pass over the rows of the triangle of n items on several threads: each thread takes
// the chunks of RowChunks in turn (Take) until there are none left or one of them stops the
// pass (Stop, after which no thread takes another chunk). Restart begins another pass.
class RowPass {
 public:
  explicit RowPass(int32_t n)
      : from_(RowChunks(n)),
        chunks_(static_cast<int64_t>(from_.size()) - 1),
        threads_(static_cast<int>(std::min<int64_t>(WorkerThreads(kMostSpanningThreads), chunks_))) {}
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
  void Restart() { next_.store(0, std::memory_order_relaxed); }

 private:
  std::vector<int32_t> from_;
  int64_t chunks_;
  int threads_;
  std::atomic<int64_t> next_{0};
};

// A minimum spanning tree of the items of D by Boruvka's rounds, its lines by length (then
// by ends); empty when a value rules the exact update out or the items cannot all be joined.
std::vector<TreeLine> SpanningTree(const DissimilarityTriangle& D,
                                   const std::vector<int64_t>& start) {
  const int32_t n = D.size();
  const size_t slots = static_cast<size_t>(n) + 1;
  const double* const base = D.data().data();
  RowPass pass(n);
  const int threads = pass.Threads();

  // Each pass over the triangle finds every cluster's shortest line to another cluster
  // (each thread for the rows it takes; the shortest of the threads' after), and the lines
  // found join the clusters. The first pass reads every value and checks them; each round
  // at least halves the clusters.
  std::vector<int32_t> cluster(slots);
  for (int32_t i = 1; i <= n; ++i) cluster[static_cast<size_t>(i)] = i;
  JoinedItems joined(n);
  std::vector<std::vector<TreeLine>> shortest(static_cast<size_t>(threads),
                                              std::vector<TreeLine>(slots));
  std::vector<ExactnessCheck> checks(static_cast<size_t>(threads));
  std::vector<TreeLine> tree;
  tree.reserve(static_cast<size_t>(n - 1));
  for (bool first = true; static_cast<int32_t>(tree.size()) < n - 1; first = false) {
    for (auto& s : shortest) std::fill(s.begin(), s.end(), TreeLine{});
    pass.Restart();
    OnThreads(threads, [&](int worker) {
      std::vector<TreeLine>& mine = shortest[static_cast<size_t>(worker)];
      // Kept here while the pass lasts (the threads' checks share cache lines).
      ExactnessCheck check = checks[static_cast<size_t>(worker)];
      const int32_t* const of = cluster.data();
      for (int32_t from, end; pass.Take(from, end);) {
        for (int32_t i = from; i < end; ++i) {
          const double* const row = base + (start[static_cast<size_t>(i)] + i);  // (i, i) onwards
          const int32_t ci = of[i];
          TreeLine own = mine[static_cast<size_t>(ci)];
          for (int32_t j = i + 1; j <= n; ++j) {
            const int32_t cj = of[j];
            if (cj == ci) continue;
            const double d = row[j - i];
            if (first) check.Read(d);
            if (own.Before(d, i, j)) own = {d, i, j};
            TreeLine& other = mine[static_cast<size_t>(cj)];
            if (other.Before(d, i, j)) other = {d, i, j};
          }
          mine[static_cast<size_t>(ci)] = own;
        }
      }
      checks[static_cast<size_t>(worker)] = check;
    });
    if (first) {
      for (size_t t = 1; t < checks.size(); ++t) checks[0].Add(checks[t]);
      if (!checks[0].Exact()) return {};
    }
    const size_t before = tree.size();
    for (int32_t c = 1; c <= n; ++c) {
      if (cluster[static_cast<size_t>(c)] != c) continue;  // not a cluster's name
      TreeLine best = shortest[0][static_cast<size_t>(c)];
      for (size_t t = 1; t < shortest.size(); ++t) {
        const TreeLine& l = shortest[t][static_cast<size_t>(c)];
        if (best.Before(l.d, l.i, l.j)) best = l;
      }
      if (best.i == 0) continue;
      if (joined.Join(best.i, best.j)) tree.push_back(best);  // else found from both of its clusters
    }
    if (tree.size() == before) return {};  // nothing comparable left to join
    // A cluster is named by its smallest vertex.
    for (int32_t i = 1; i <= n; ++i) cluster[static_cast<size_t>(i)] = joined.Root(i);
  }
  std::sort(tree.begin(), tree.end(),
            [](const TreeLine& a, const TreeLine& b) { return b.Before(a.d, a.i, a.j); });
  return tree;
}

// The merges of the search from the tree's lines, one length (a level) at a time. With the
// update an exact minimum, a cluster's smallest dissimilarity to the others is the shortest
// tree line leaving it, and does not change while it lasts; at a level d every cluster as
// near as d to another is merged, each connected group of the clusters made before the
// level (joined by lines of length d) in turn, the group first in list order first:
// the new cluster comes first in the list, and is the one merged next until its group is
// whole. The group's first cluster p0 is joined with its nearest neighbour as the search
// kept it (see NearestAtLevel); every later merge joins the new cluster with the first, in
// list order, of the group's clusters as near as d to it.
class LevelMerger {
 public:
  // D (with the row starts of its triangle) serves the levels that were not prepared;
  // without it, they fail.
  LevelMerger(const DissimilarityTriangle* D, const std::vector<int64_t>& start, int32_t n,
              std::vector<HierarchicalMerge>& merges)
      : D_(D), start_(start), merges_(merges), n_(n) {
    const size_t slots = static_cast<size_t>(n_) + 1;
    parent_.resize(slots);
    place_.resize(slots);
    size_.assign(slots, 1);
    id_.resize(slots);
    nextMember_.assign(slots, 0);
    lastMember_.resize(slots);
    group_.assign(slots, 0);
    seen_.assign(slots, 0);
    for (int32_t i = 1; i <= n_; ++i) {
      const size_t is = static_cast<size_t>(i);
      parent_[is] = place_[is] = id_[is] = lastMember_[is] = i;
    }
  }

  // The lines of length d between all the vertices, found beforehand: the neighbours at
  // that level.
  void Prepare(double d, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& found) {
    Adjacency(found);
    prepared_ = true;
    preparedLength_ = d;
  }

  bool Run(const std::vector<TreeLine>& tree) {
    for (size_t a = 0; a < tree.size();) {
      size_t b = a + 1;
      while (b < tree.size() && tree[b].d == tree[a].d) ++b;
      if (!Level(tree, a, b)) return false;
      a = b;
    }
    return k_ == n_ - 1;
  }

 private:
  int32_t Root(int32_t x) {
    int32_t r = x;
    while (parent_[static_cast<size_t>(r)] != r) r = parent_[static_cast<size_t>(r)];
    while (parent_[static_cast<size_t>(x)] != r)
      x = std::exchange(parent_[static_cast<size_t>(x)], r);
    return r;
  }
  // Merge k + 1 of the clusters with roots p and q, p the first in list order; p stays the
  // root.
  void Join(int32_t p, int32_t q, double d) {
    const size_t ps = static_cast<size_t>(p), qs = static_cast<size_t>(q);
    ++k_;
    HierarchicalMerge& m = merges_[static_cast<size_t>(k_)];
    m.height = LinkageHeight(d);
    const bool pLarger = size_[ps] >= size_[qs];
    m.left = pLarger ? id_[ps] : id_[qs];
    m.right = pLarger ? id_[qs] : id_[ps];
    parent_[qs] = p;
    size_[ps] += size_[qs];
    place_[ps] = -k_;
    id_[ps] = kMergedClusterBase + k_;
    nextMember_[static_cast<size_t>(lastMember_[ps])] = q;
    lastMember_[ps] = lastMember_[qs];
  }

  // The lines of length d between the vertices marked in relevant, as lists of neighbours;
  // false when there are too many of them (the search serves those merges), or no D. One
  // pass over their rows, on several threads.
  bool Neighbours(double d, const std::vector<uint8_t>& relevant) {
    if (!D_) return false;
    const double* const base = D_->data().data();
    const size_t most = MostLines(n_);
    RowPass pass(n_);
    std::vector<std::vector<std::pair<int32_t, int32_t>>> found(static_cast<size_t>(pass.Threads()));
    std::atomic<size_t> total{0};
    OnThreads(pass.Threads(), [&](int worker) {
      std::vector<std::pair<int32_t, int32_t>> mine;
      const HandOver<std::vector<std::pair<int32_t, int32_t>>> handOver{
          mine, found[static_cast<size_t>(worker)]};
      for (int32_t from, end; pass.Take(from, end);) {
        for (int32_t i = from; i < end; ++i) {
          if (!relevant[static_cast<size_t>(i)]) continue;
          const double* const row = base + start_[static_cast<size_t>(i)];  // (i, j) at row[j]
          const size_t had = mine.size();
          for (int32_t j = i + 1; j <= n_; ++j)
            if (row[j] == d && relevant[static_cast<size_t>(j)]) mine.push_back({i, j});
          if (total.fetch_add(mine.size() - had, std::memory_order_relaxed) + (mine.size() - had) >
              most) {
            pass.Stop();
            return;
          }
        }
      }
    });
    if (total.load() > most) return false;
    Adjacency(found);
    return true;
  }
  // The neighbours of every vertex by the lines found.
  // Each vertex's neighbours come in the order of the lists, and of the lines in each; the
  // lists are counted and written on several threads when there are many lines, each into
  // its own places.
  void Adjacency(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& found) {
    const size_t lists = found.size(), slots = static_cast<size_t>(n_) + 2;
    size_t lines = 0;
    for (const auto& pairs : found) lines += pairs.size();
    const int threads = lines < (size_t{1} << 16) ? 1 : WorkerThreads(kMostSpanningThreads);
    // at[t slots + v]: list t's count of v's neighbours, then where it writes the first.
    std::vector<int64_t> at(lists * slots, 0);
    OnThreadsTaking(lists, threads, [&](size_t t) {
      int64_t* const mine = at.data() + t * slots;
      for (const auto& [i, j] : found[t]) {
        ++mine[i];
        ++mine[j];
      }
    });
    adjacentFrom_.assign(slots, 0);
    int64_t place = 0;
    for (size_t v = 0; v < slots; ++v) {
      adjacentFrom_[v] = place;
      for (size_t t = 0; t < lists; ++t) {
        const int64_t count = at[t * slots + v];
        at[t * slots + v] = place;
        place += count;
      }
    }
    adjacent_.resize(static_cast<size_t>(place));
    OnThreadsTaking(lists, threads, [&](size_t t) {
      int64_t* const mine = at.data() + t * slots;
      int32_t* const to = adjacent_.data();
      for (const auto& [i, j] : found[t]) {
        to[mine[i]++] = j;
        to[mine[j]++] = i;
      }
    });
  }
  template <class F>
  void ForNeighbours(int32_t v, F&& f) const {
    for (int64_t x = adjacentFrom_[static_cast<size_t>(v)];
         x < adjacentFrom_[static_cast<size_t>(v) + 1]; ++x)
      f(adjacent_[static_cast<size_t>(x)]);
  }
  template <class F>
  void ForMembers(int32_t r, F&& f) const {
    for (int32_t v = r, c = size_[static_cast<size_t>(r)]; c > 0;
         --c, v = nextMember_[static_cast<size_t>(v)])
      f(v);
  }

  // The nearest neighbour that the search holds for p0, the first in list order of its
  // group, at the start of the level: as near as d, p0's smallest dissimilarity since it was
  // made (or since the start, for a vertex). It was the first in list order of the clusters
  // that near when p0 was made, and changes only when merged; but those clusters are of
  // p0's group, which holds none newer than p0 (the newest merged cluster comes first in
  // list order), so none of them was merged since: it is still the first of them.
  int32_t NearestAtLevel(int32_t p0) {
    ++stamp_;
    int32_t best = 0;
    ForMembers(p0, [&](int32_t v) {
      ForNeighbours(v, [&](int32_t w) {
        const int32_t r = Root(w);
        if (r == p0 || seen_[static_cast<size_t>(r)] == stamp_) return;  // within p0, or seen
        seen_[static_cast<size_t>(r)] = stamp_;
        if (best == 0 || place_[static_cast<size_t>(r)] < place_[static_cast<size_t>(best)])
          best = r;
      });
    });
    return best;
  }

  bool Level(const std::vector<TreeLine>& tree, size_t a, size_t b) {
    const double d = tree[a].d;
    if (b - a == 1) {  // two clusters alone
      int32_t p = Root(tree[a].i), q = Root(tree[a].j);
      if (place_[static_cast<size_t>(q)] < place_[static_cast<size_t>(p)]) std::swap(p, q);
      Join(p, q, d);
      return true;
    }
    // The groups of the clusters made before the level that its lines join, each named by
    // a cluster of it (group_ links a cluster to another of its group).
    std::vector<int32_t> touched;
    const auto groupRoot = [&](int32_t x) {
      while (group_[static_cast<size_t>(x)] != x)
        x = group_[static_cast<size_t>(x)] =
            group_[static_cast<size_t>(group_[static_cast<size_t>(x)])];
      return x;
    };
    for (size_t t = a; t < b; ++t) {
      const int32_t x = Root(tree[t].i), y = Root(tree[t].j);
      for (const int32_t z : {x, y})
        if (group_[static_cast<size_t>(z)] == 0) {
          group_[static_cast<size_t>(z)] = z;
          touched.push_back(z);
        }
      const int32_t gx = groupRoot(x), gy = groupRoot(y);
      if (gx != gy) group_[static_cast<size_t>(std::max(gx, gy))] = std::min(gx, gy);
    }
    // Each group's clusters, the groups by the list order of their first.
    std::vector<std::pair<int32_t, int32_t>> byGroup;  // (group, cluster)
    byGroup.reserve(touched.size());
    for (const int32_t z : touched) byGroup.push_back({groupRoot(z), z});
    for (const int32_t z : touched) group_[static_cast<size_t>(z)] = 0;
    std::sort(byGroup.begin(), byGroup.end());
    struct Group {
      size_t from, to;
      int32_t first;
    };
    std::vector<Group> groups;
    bool anyLarge = false;
    std::vector<uint8_t> relevant;
    for (size_t x = 0; x < byGroup.size();) {
      size_t y = x;
      int32_t first = byGroup[x].second;
      for (; y < byGroup.size() && byGroup[y].first == byGroup[x].first; ++y)
        if (place_[static_cast<size_t>(byGroup[y].second)] < place_[static_cast<size_t>(first)])
          first = byGroup[y].second;
      groups.push_back({x, y, first});
      if (y - x > 2) {
        if (!anyLarge) relevant.assign(static_cast<size_t>(n_) + 1, 0);
        anyLarge = true;
        for (size_t z = x; z < y; ++z)
          ForMembers(byGroup[z].second, [&](int32_t v) { relevant[static_cast<size_t>(v)] = 1; });
      }
      x = y;
    }
    std::sort(groups.begin(), groups.end(), [&](const Group& g, const Group& h) {
      return place_[static_cast<size_t>(g.first)] < place_[static_cast<size_t>(h.first)];
    });
    if (anyLarge && !(prepared_ && d == preparedLength_) && !Neighbours(d, relevant)) return false;
    for (const Group& g : groups) {
      if (g.to - g.from == 2) {
        const int32_t p = g.first, q = byGroup[g.from].second == p ? byGroup[g.from + 1].second
                                                                   : byGroup[g.from].second;
        Join(p, q, d);
        continue;
      }
      const int32_t p0 = g.first, q0 = NearestAtLevel(p0);
      if (q0 == 0 || Root(q0) != q0 || q0 == p0) return false;
      // The group's clusters as near as d to the new cluster, taken by list order.
      std::priority_queue<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>,
                          std::greater<>>
          next;
      ++stamp_;
      const auto offer = [&](int32_t r) {
        ForMembers(r, [&](int32_t v) {
          ForNeighbours(v, [&](int32_t w) {
            const int32_t c = Root(w);
            if (c == p0 || seen_[static_cast<size_t>(c)] == stamp_) return;
            seen_[static_cast<size_t>(c)] = stamp_;
            next.push({place_[static_cast<size_t>(c)], c});
          });
        });
      };
      seen_[static_cast<size_t>(q0)] = stamp_;
      offer(p0);
      offer(q0);
      Join(p0, q0, d);
      size_t joined = 2;
      while (!next.empty()) {
        const int32_t c = next.top().second;
        next.pop();
        offer(c);
        Join(p0, c, d);
        ++joined;
      }
      if (joined != g.to - g.from) return false;
    }
    return true;
  }

  const DissimilarityTriangle* D_;
  const std::vector<int64_t>& start_;
  std::vector<HierarchicalMerge>& merges_;
  const int32_t n_;
  int32_t k_ = 0;
  // Union-find of the clusters; a root holds its place in list order (merge k at -k, a
  // single vertex at its number), size, name and vertices (a list from the root on through
  // nextMember_, lastMember_ its end).
  std::vector<int32_t> parent_, place_, size_, id_, nextMember_, lastMember_;
  std::vector<int32_t> group_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  std::vector<int64_t> adjacentFrom_;
  std::vector<int32_t> adjacent_;
  bool prepared_ = false;
  double preparedLength_ = 0;
};

// A spanning tree of n items from lines of length d (lists of their ends); empty when they
// do not join all.
std::vector<TreeLine> TreeOfLinesOfOneLength(
    const std::vector<std::vector<std::pair<int32_t, int32_t>>>& found, double d, int32_t n) {
  JoinedItems joined(n);
  std::vector<TreeLine> tree;
  tree.reserve(static_cast<size_t>(n - 1));
  // Once the tree joins all the items, no other line joins two trees.
  const size_t whole = static_cast<size_t>(n - 1);
  for (size_t t = 0; t < found.size() && tree.size() < whole; ++t)
    for (const auto& [i, j] : found[t]) {
      if (joined.Join(i, j)) tree.push_back({d, i, j});
      if (tree.size() == whole) break;
    }
  if (tree.size() != whole) return {};
  return tree;
}

// The lines of the smallest value read so far, up to `most` of them (over: more were read),
// as a thread keeps them through a pass.
struct SmallestLines {
  double d = std::numeric_limits<double>::infinity();
  std::vector<std::pair<int32_t, int32_t>> at;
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
};

// The lines of the smallest value d of the threads' together, moved into found: false when
// some were not kept, or there are more than `most` of them.
bool GatherSmallest(std::vector<SmallestLines>& threads, size_t most, double& d,
                    std::vector<std::vector<std::pair<int32_t, int32_t>>>& found) {
  d = std::numeric_limits<double>::infinity();
  for (const SmallestLines& t : threads) d = std::min(d, t.d);
  size_t total = 0;
  for (SmallestLines& t : threads) {
    if (t.d != d) continue;
    if (t.over) return false;
    total += t.at.size();
    found.push_back(std::move(t.at));
  }
  return total <= most;
}

// The shortest lines of D when they alone join all its items: one pass over the triangle
// (on several threads) checks every value on the grid for the exact update and keeps the
// lines of the smallest value so far, up to `most` of them.
struct ShortestLines {
  double d = std::numeric_limits<double>::infinity();
  std::vector<std::vector<std::pair<int32_t, int32_t>>> found;  // those of d, in lists
  std::vector<TreeLine> tree;  // a spanning tree of them; empty when they do not join all
  bool onGrid = false;         // every value passed the grid check
  bool whole = false;          // found holds every line of length d
};
ShortestLines FindShortestLines(const DissimilarityTriangle& D, const std::vector<int64_t>& start,
                                const GridCheck& grid) {
  const int32_t n = D.size();
  const double* const base = D.data().data();
  RowPass pass(n);
  const int threads = pass.Threads();
  const size_t most = MostLines(n);
  ShortestLines r;
  std::vector<SmallestLines> smallest(static_cast<size_t>(threads));
  std::vector<uint8_t> failed(static_cast<size_t>(threads), 0);
  OnThreads(threads, [&](int worker) {
    const size_t w = static_cast<size_t>(worker);
    SmallestLines mine;
    const HandOver<SmallestLines> handOver{mine, smallest[w]};
    uint64_t fails = 0;
    const GridCheck check = grid;
    double lowest = mine.d;
    const auto take = [&](int32_t i, int32_t j, double x) {
      mine.Take(i, j, x, most);
      lowest = mine.d;
    };
    for (int32_t from, end; pass.Take(from, end);) {
      for (int32_t i = from; i < end; ++i) {
        const double* const row = base + start[static_cast<size_t>(i)];  // (i, j) at row[j]
        int32_t j = i + 1;
        // Blocks of values checked together, then read one by one only where one is as
        // small as the smallest before the block (and still as small as the smallest then).
        constexpr int32_t kBlock = 16;
        for (; j + kBlock - 1 <= n; j += kBlock) {
          PairMask bad = {0, 0};
          uint32_t low = 0;
          const double least = lowest;
          const double* const x = row + j;
          for (int32_t t = 0; t < kBlock; t += 2) {
            const Pair v = LoadPair(x + t);
            bad |= check.Fails(v);
            low |= Bits(v <= least, t);
          }
          fails |= static_cast<uint64_t>(Any(bad));
          for (; low != 0; low &= low - 1) {
            const int32_t t = std::countr_zero(low);
            if (x[t] <= lowest) take(i, j + t, x[t]);
          }
        }
        for (; j <= n; ++j) {
          fails |= grid.Fails(row[j]);
          if (row[j] <= lowest) take(i, j, row[j]);
        }
      }
    }
    failed[w] = fails != 0;
  });
  for (const uint8_t f : failed)
    if (f) return r;
  r.onGrid = true;
  if (!GatherSmallest(smallest, most, r.d, r.found)) return r;
  r.whole = true;
  r.tree = TreeOfLinesOfOneLength(r.found, r.d, n);
  return r;
}

// The lines shorter than `below`, when fails(x) is 0 for every value x (fails also takes a
// Pair, and sets the mask of each that fails); the largest size of a value; false when a
// value fails or there are more than MostLines of them. One pass over the triangle on
// several threads.
template <class Fails>
bool LinesBelow(const DissimilarityTriangle& D, const std::vector<int64_t>& start, double below,
                const Fails& fails, std::vector<TreeLine>& lines, double& largest) {
  const int32_t n = D.size();
  const double* const base = D.data().data();
  RowPass pass(n);
  const int threads = pass.Threads();
  const size_t most = MostLines(n);
  std::vector<std::vector<TreeLine>> found(static_cast<size_t>(threads));
  std::vector<double> large(static_cast<size_t>(threads), 0);
  std::vector<uint8_t> failed(static_cast<size_t>(threads), 0);
  std::atomic<size_t> total{0};
  OnThreads(threads, [&](int worker) {
    const size_t w = static_cast<size_t>(worker);
    std::vector<TreeLine> mine;
    const HandOver<std::vector<TreeLine>> handOver{mine, found[w]};
    const Fails check = fails;
    uint64_t bad = 0;
    double size = 0;
    for (int32_t from, end; pass.Take(from, end);) {
      const size_t had = mine.size();
      for (int32_t i = from; i < end; ++i) {
        const double* const row = base + start[static_cast<size_t>(i)];  // (i, j) at row[j]
        int32_t j = i + 1;
        // Blocks of values checked together; those shorter than below taken after.
        constexpr int32_t kBlock = 16;
        for (; j + kBlock - 1 <= n; j += kBlock) {
          PairMask fail = {0, 0};
          uint32_t low = 0;
          Pair big = {size, size};
          const double* const x = row + j;
          for (int32_t t = 0; t < kBlock; t += 2) {
            const Pair v = LoadPair(x + t), a = Abs(v);
            fail |= check(v);
            big = Select(big < a, a, big);
            low |= Bits(v < below, t);
          }
          bad |= static_cast<uint64_t>(Any(fail));
          size = std::max(big[0], big[1]);
          for (; low != 0; low &= low - 1) {
            const int32_t t = std::countr_zero(low);
            mine.push_back({x[t], i, j + t});
          }
        }
        for (; j <= n; ++j) {
          bad |= check(row[j]);
          size = std::max(size, std::fabs(row[j]));
          if (row[j] < below) mine.push_back({row[j], i, j});
        }
      }
      if (bad != 0 ||
          total.fetch_add(mine.size() - had, std::memory_order_relaxed) + (mine.size() - had) >
              most) {
        failed[w] = 1;
        pass.Stop();
        return;
      }
    }
    large[w] = size;
  });
  for (const uint8_t f : failed)
    if (f) return false;
  largest = *std::max_element(large.begin(), large.end());
  lines.clear();
  lines.reserve(total.load());
  for (const auto& f : found) lines.insert(lines.end(), f.begin(), f.end());
  return true;
}

// A minimum spanning tree of D from its lines shorter than `below` alone, when they join
// every item (Kruskal's algorithm, which never needs the longer lines then) and every value
// is on the grid for the exact update. Empty otherwise.
std::vector<TreeLine> TreeOfLinesBelow(const DissimilarityTriangle& D,
                                       const std::vector<int64_t>& start, const GridCheck& grid,
                                       double below) {
  std::vector<TreeLine> lines;
  double largest = 0;
  if (!LinesBelow(
          D, start, below, [grid](auto x) { return grid.Fails(x); }, lines, largest))
    return {};
  return KruskalTree(lines, D.size());
}

}  // namespace

// Lines shorter than this many of the first row's values are taken for the tree of the
// short lines: about that many for every item, which join random values with room to spare.
constexpr size_t kShortPerItem = 32;

bool SingleLinkageBySpanningTree(const DissimilarityTriangle& D,
                                 std::vector<HierarchicalMerge>& merges) {
  const int32_t n = D.size();
  if (n < 2) return false;
  // The first row, read before the whole triangle: a value there that rules the update's
  // exactness out rules it out for all of them.
  // Its smallest value more than once there hints at values that repeat, whose smallest
  // may join all the items alone.
  // Otherwise lines shorter than the first row's few shortest may join them all.
  bool repeats = false;
  ExactnessCheck check;
  std::vector<double> first(static_cast<size_t>(n - 1));
  {
    double lowest = std::numeric_limits<double>::infinity();
    for (int32_t j = 2; j <= n; ++j) {
      const double x = first[static_cast<size_t>(j - 2)] = D.at(1, j);
      check.Read(x);
      repeats = x == lowest || (x > lowest && repeats);
      lowest = std::min(lowest, x);
    }
    if (!check.Exact()) return false;
  }
  const std::vector<int64_t> start = TriangleRowStarts(n);
  std::vector<HierarchicalMerge> mine(merges.size());
  LevelMerger merger(&D, start, n, mine);
  std::vector<TreeLine> tree;
  const GridCheck grid = GridCheck::Of(check);
  bool onGrid = grid.scale != 0;
  if (repeats && onGrid) {
    ShortestLines shortest = FindShortestLines(D, start, grid);
    onGrid = shortest.onGrid;
    if (shortest.whole) merger.Prepare(shortest.d, shortest.found);
    tree = std::move(shortest.tree);
  }
  if (tree.empty() && onGrid && first.size() > kShortPerItem) {
    // The lines shorter than a value above the first row's 33rd shortest (those of the
    // smallest value alone did not join all when it repeats).
    std::nth_element(first.begin(), first.begin() + kShortPerItem, first.end());
    double below = first[kShortPerItem];
    if (repeats) {
      double above = std::numeric_limits<double>::infinity();
      for (const double x : first)
        if (x > below) above = std::min(above, x);
      below = above;
    }
    if (below < std::numeric_limits<double>::infinity())
      tree = TreeOfLinesBelow(D, start, grid, below);
  }
  if (tree.empty()) tree = SpanningTree(D, start);
  if (tree.empty()) return false;
  if (!merger.Run(tree)) return false;
  merges = std::move(mine);
  return true;
}

bool SingleLinkageOfShortestLines(const net1& N, int32_t n,
                                  std::vector<HierarchicalMerge>& merges) {
  if (n < 2) return false;
  int64_t slots = 0;
  const std::vector<LineChunk> chunks = LineSlotChunks(N, slots);
  if (chunks.empty()) return false;
  const int64_t pairs = int64_t{n} * (n - 1) / 2;
  const size_t most = MostLines(n);
  const int threads =
      slots < LineSlotPasses::threadedFrom ? 1 : WorkerThreads(kMostSpanningThreads);
  // What the lines of each chunk show: their pairs (ascending while `ascends`) and the check
  // of their values (`failed` when it rules the exactness out).
  struct Seen {
    uint64_t first = 0, last = 0;
    int64_t count = 0;
    bool ascends = true, failed = false;
    ExactnessCheck check;
  };
  std::vector<Seen> seen(chunks.size());
  std::atomic<bool> stop{false};
  // Each thread keeps the lines of the smallest value it read so far.
  const auto read = [&](size_t c, SmallestLines& shortest) {
    const LineChunk chunk = chunks[c];
    Seen mine;
    // The values are checked on the grid of the lowest bit read so far (fast), and one off
    // it gets the full check, which makes the grid finer: so every value gets the full
    // check, and the largest size is kept apart.
    ExactnessCheck grid;
    double scale = std::numeric_limits<double>::quiet_NaN();  // 2^-s; none before a value
    uint64_t largest = 0;
    double lowest = shortest.d;
    constexpr uint64_t kSign = uint64_t{1} << 63;
    for (uint32_t k = 0; k < chunk.count; ++k) {
      const lines& l = chunk.records[k];
      const int32_t a = std::min(l.i, l.j), b = std::max(l.i, l.j);
      if (a < 1 || b > n || a == b) continue;  // a freed slot, a loop or beyond the items
      const uint64_t byRow = uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b);
      if (byRow <= mine.last) {
        mine.ascends = false;
        break;
      }
      if (mine.last == 0) mine.first = byRow;
      mine.last = byRow;
      ++mine.count;
      const double x = l.val;
      const uint64_t bits = std::bit_cast<uint64_t>(x);
      const double y = x * scale;
      constexpr double kRound = 0x1.8p52;
      if (((y + kRound) - kRound != y) | (bits == kSign)) [[unlikely]] {
        if (bits != 0) {  // +0 lies on every grid
          grid.Read(x);
          scale = grid.unfit != 0 ? 0 : GridCheck::Of(grid).scale;
          const uint64_t high = (std::max(largest, bits & ~kSign) >> 52) & 0x7ff;
          if (scale == 0 || high + 2 > grid.lowest) {
            mine.failed = true;
            break;
          }
        }
      }
      largest = std::max(largest, bits & ~kSign);
      if (x <= lowest) [[unlikely]] {
        shortest.Take(a, b, x, most);
        lowest = shortest.d;
      }
    }
    mine.check.highest = (largest >> 52) & 0x7ff;
    mine.check.lowest = grid.lowest;
    mine.check.unfit = grid.unfit | static_cast<uint64_t>(mine.check.highest >= 1023 + 99);
    if (!mine.ascends || mine.failed || !mine.check.Exact())
      stop.store(true, std::memory_order_relaxed);
    seen[c] = mine;
  };
  // The first chunk alone first: when its smallest value is too rare there for its lines
  // to join all the items, the rest is not read.
  std::vector<SmallestLines> shortest(static_cast<size_t>(threads));
  read(0, shortest[0]);
  if (stop.load() || (seen[0].count > 0 && static_cast<double>(shortest[0].at.size()) *
                                                   static_cast<double>(pairs) /
                                                   static_cast<double>(seen[0].count) <
                                               static_cast<double>(n - 1)))
    return false;
  std::atomic<size_t> next{1};
  OnThreads(threads, [&](int worker) {
    // Kept here while the pass lasts (the threads' vectors side by side share cache lines).
    SmallestLines mine = std::move(shortest[static_cast<size_t>(worker)]);
    const HandOver<SmallestLines> handOver{mine, shortest[static_cast<size_t>(worker)]};
    for (size_t c; !stop.load(std::memory_order_relaxed) &&
                   (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks.size();)
      read(c, mine);
  });
  if (stop.load()) return false;
  // Every pair once, in the order of the chunks, and every value exact for the update.
  ExactnessCheck all;
  int64_t count = 0;
  uint64_t last = 0;
  for (const Seen& s : seen) {
    if (s.count > 0) {
      if (s.first <= last) return false;
      last = s.last;
    }
    count += s.count;
    all.Add(s.check);
  }
  if (count != pairs || !all.Exact()) return false;
  double smallest = 0;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> found;
  if (!GatherSmallest(shortest, most, smallest, found)) return false;
  const std::vector<TreeLine> tree = TreeOfLinesOfOneLength(found, smallest, n);
  if (tree.empty()) return false;
  std::vector<HierarchicalMerge> mine(merges.size());
  const std::vector<int64_t> none;
  LevelMerger merger(nullptr, none, n, mine);
  merger.Prepare(smallest, found);
  if (!merger.Run(tree)) return false;
  merges = std::move(mine);
  return true;
}

}  // namespace omrex
