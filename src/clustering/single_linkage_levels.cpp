#include "clustering/single_linkage_levels.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <new>
#include <queue>
#include <utility>
#include <vector>

#include <sys/mman.h>

#include "model/core/parallel.h"

namespace omrex {

namespace {

// The clusters of the merges made so far, and the merges of one level after another.
class LevelMerger {
 public:
  LevelMerger(int32_t n, const LinesOfLength& linesOfLength, std::vector<HierarchicalMerge>& merges)
      : linesOfLength_(linesOfLength), merges_(merges), n_(n) {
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
  // The clusters made before a level that its lines join, in their groups: byGroup[from, to)
  // holds the group's clusters, first the first of them in list order.
  struct Group {
    size_t from, to;
    int32_t first;
  };

  int32_t Root(int32_t x) {
    int32_t r = x;
    while (parent_[static_cast<size_t>(r)] != r) r = parent_[static_cast<size_t>(r)];
    while (parent_[static_cast<size_t>(x)] != r)
      x = std::exchange(parent_[static_cast<size_t>(x)], r);
    return r;
  }
  int32_t Place(int32_t x) const { return place_[static_cast<size_t>(x)]; }

  // Merge k + 1 of the clusters with roots p and q, p the first in list order; p stays the
  // root, named by the merge and first in the list.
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

  template <class F>
  void ForMembers(int32_t r, F&& f) const {
    for (int32_t v = r, c = size_[static_cast<size_t>(r)]; c > 0;
         --c, v = nextMember_[static_cast<size_t>(v)])
      f(v);
  }
  template <class F>
  void ForNeighbours(int32_t v, F&& f) const {
    for (int64_t x = adjacentFrom_[static_cast<size_t>(v)];
         x < adjacentFrom_[static_cast<size_t>(v) + 1]; ++x)
      f(adjacent_[static_cast<size_t>(x)]);
  }
  // Calls f once for every cluster but `except` (and those seen since the last NewStamp) that
  // a vertex of cluster r has a line of the level to.
  template <class F>
  void ForNearClusters(int32_t r, int32_t except, F&& f) {
    ForMembers(r, [&](int32_t v) {
      ForNeighbours(v, [&](int32_t w) {
        const int32_t c = Root(w);
        if (c == except || seen_[static_cast<size_t>(c)] == stamp_) return;
        seen_[static_cast<size_t>(c)] = stamp_;
        f(c);
      });
    });
  }

  // The neighbours of every vertex by the lines found. Each vertex's neighbours come in the
  // order of the lists, and of the lines in each; the lists are counted and written on
  // several threads when there are many lines, each into its own places.
  void Adjacency(const std::vector<ItemPairs>& found) {
    const size_t lists = found.size(), slots = static_cast<size_t>(n_) + 2;
    size_t lines = 0;
    for (const auto& pairs : found) lines += pairs.size();
    constexpr int kMostThreads = 8;
    const int threads = lines < (size_t{1} << 16) ? 1 : WorkerThreads(kMostThreads);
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

  // The groups of the clusters that the level's lines tree[a, b) join, in byGroup, the
  // groups by the list order of their first cluster; `large` when one has three or more.
  std::vector<Group> Groups(const std::vector<TreeLine>& tree, size_t a, size_t b,
                            std::vector<std::pair<int32_t, int32_t>>& byGroup, bool& large) {
    // group_ links a cluster to another of its group (0: not in one yet).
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
    byGroup.clear();  // (group, cluster)
    for (const int32_t z : touched) byGroup.push_back({groupRoot(z), z});
    for (const int32_t z : touched) group_[static_cast<size_t>(z)] = 0;
    std::sort(byGroup.begin(), byGroup.end());
    std::vector<Group> groups;
    large = false;
    for (size_t x = 0; x < byGroup.size();) {
      size_t y = x;
      for (; y < byGroup.size() && byGroup[y].first == byGroup[x].first; ++y)
        if (Place(byGroup[y].second) < Place(byGroup[x].second)) std::swap(byGroup[x], byGroup[y]);
      groups.push_back({x, y, byGroup[x].second});
      large = large || y - x > 2;
      x = y;
    }
    std::sort(groups.begin(), groups.end(),
              [&](const Group& g, const Group& h) { return Place(g.first) < Place(h.first); });
    return groups;
  }

  // The lines of length d among the vertices of the groups of three clusters or more.
  bool Neighbours(double d, const std::vector<Group>& groups,
                  const std::vector<std::pair<int32_t, int32_t>>& byGroup) {
    std::vector<uint8_t> relevant(static_cast<size_t>(n_) + 1, 0);
    for (const Group& g : groups)
      if (g.to - g.from > 2)
        for (size_t z = g.from; z < g.to; ++z)
          ForMembers(byGroup[z].second, [&](int32_t v) { relevant[static_cast<size_t>(v)] = 1; });
    std::vector<ItemPairs> found;
    if (!linesOfLength_(d, relevant, found)) return false;
    Adjacency(found);
    return true;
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
    ForNearClusters(p0, p0, [&](int32_t r) {
      if (best == 0 || Place(r) < Place(best)) best = r;
    });
    return best;
  }

  // The merges of a group of three clusters or more at level d: its first with its nearest,
  // then the new cluster with the first in list order of the group's clusters as near as d.
  bool MergeGroup(const Group& g, double d) {
    const int32_t p0 = g.first, q0 = NearestAtLevel(p0);
    if (q0 == 0 || Root(q0) != q0 || q0 == p0) return false;
    // The group's clusters as near as d to the new cluster, by list order.
    std::priority_queue<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>,
                        std::greater<>>
        next;
    const auto offer = [&](int32_t r) {
      ForNearClusters(r, p0, [&](int32_t c) { next.push({Place(c), c}); });
    };
    ++stamp_;
    seen_[static_cast<size_t>(q0)] = stamp_;
    offer(p0);
    offer(q0);
    Join(p0, q0, d);
    size_t joined = 2;
    for (; !next.empty(); ++joined) {
      const int32_t c = next.top().second;
      next.pop();
      offer(c);
      Join(p0, c, d);
    }
    return joined == g.to - g.from;
  }

  bool Level(const std::vector<TreeLine>& tree, size_t a, size_t b) {
    const double d = tree[a].d;
    if (b - a == 1) {  // two clusters alone
      int32_t p = Root(tree[a].i), q = Root(tree[a].j);
      if (Place(q) < Place(p)) std::swap(p, q);
      Join(p, q, d);
      return true;
    }
    bool large = false;
    const std::vector<Group> groups = Groups(tree, a, b, byGroup_, large);
    if (large && !Neighbours(d, groups, byGroup_)) return false;
    for (const Group& g : groups) {
      if (g.to - g.from > 2) {
        if (!MergeGroup(g, d)) return false;
      } else {
        Join(g.first, byGroup_[g.from + 1].second, d);
      }
    }
    return true;
  }

  const LinesOfLength& linesOfLength_;
  std::vector<HierarchicalMerge>& merges_;
  const int32_t n_;
  int32_t k_ = 0;
  // Union-find of the clusters; a root holds its place in list order (merge k at -k, a
  // single vertex at its number), size, name and vertices (a list from the root on through
  // nextMember_, lastMember_ its end).
  std::vector<int32_t> parent_, place_, size_, id_, nextMember_, lastMember_;
  std::vector<int32_t> group_;
  std::vector<std::pair<int32_t, int32_t>> byGroup_;
  // Clusters met since the last ++stamp_.
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  // The neighbours of the vertices at the level: those of v at adjacent_[adjacentFrom_[v],
  // adjacentFrom_[v + 1]).
  std::vector<int64_t> adjacentFrom_;
  std::vector<int32_t> adjacent_;
};

}  // namespace

bool MergeByLevels(const std::vector<TreeLine>& tree, int32_t n, const LinesOfLength& linesOfLength,
                   std::vector<HierarchicalMerge>& merges) {
  return LevelMerger(n, linesOfLength, merges).Run(tree);
}

LevelLines::LevelLines(int32_t n) : n_(n), words_(RowWords(n)) {
  const size_t bytes = static_cast<size_t>(Bytes(n));
  // From half a large page on, whole large pages of a mapping aligned to them.
  constexpr size_t kLarge = size_t{2} << 20;
  if (bytes < kLarge / 2) {
    small_.assign(bytes / sizeof(uint64_t), 0);
    bits_ = small_.data();
    return;
  }
  const size_t pages = (bytes + kLarge - 1) / kLarge * kLarge;
  mappedBytes_ = pages + kLarge;
  mapped_ = ::mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped_ == MAP_FAILED) {
    mapped_ = nullptr;
    throw std::bad_alloc();
  }
  const uintptr_t at = (reinterpret_cast<uintptr_t>(mapped_) + kLarge - 1) & ~(kLarge - 1);
  bits_ = reinterpret_cast<uint64_t*>(at);
  ::madvise(bits_, pages, MADV_HUGEPAGE);
}

LevelLines::~LevelLines() {
  if (mapped_) ::munmap(mapped_, mappedBytes_);
}

void LevelLines::Writer::Flush() {
  if (held_ != 0) std::atomic_ref<uint64_t>(*word_).fetch_or(held_, std::memory_order_relaxed);
  held_ = 0;
}

void LevelLines::Clear() { std::fill(bits_, bits_ + static_cast<size_t>(n_) * words_, uint64_t{0}); }

namespace {

// Transposes the 64 x 64 bits of x (bit c of x[r] is the bit of row r, column c).
void Transpose(uint64_t x[64]) {
  uint64_t m = 0x00000000FFFFFFFFull;
  for (int j = 32; j != 0; j >>= 1, m ^= m << j)
    for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
      const uint64_t t = ((x[k] >> j) ^ x[k | j]) & m;
      x[k] ^= t << j;
      x[k | j] ^= t;
    }
}

}  // namespace

void LevelLines::Mirror() {
  // In blocks of 64 x 64: block (R, C) of the upper half, transposed, goes to (C, R); the
  // blocks on the diagonal take their own. The threads take the block rows C in turn, each
  // writing only its own rows.
  const size_t blocks = words_, rows = static_cast<size_t>(n_);
  uint64_t* const base = bits_;
  constexpr int kMostThreads = 8;
  OnThreadsTaking(blocks, n_ < 2048 ? 1 : WorkerThreads(kMostThreads), [&](size_t c) {
    uint64_t x[64];
    for (size_t r = 0; r <= c; ++r) {
      for (size_t t = 0; t < 64; ++t) {
        const size_t row = 64 * r + t;
        x[t] = row < rows ? base[row * words_ + c] : 0;
      }
      Transpose(x);
      for (size_t t = 0; t < 64 && 64 * c + t < rows; ++t) base[(64 * c + t) * words_ + r] |= x[t];
    }
  });
}

bool MergeOneLevel(const LevelLines& lines, double d, std::vector<HierarchicalMerge>& merges) {
  const int32_t n = lines.size();
  if (n < 2) return false;
  const size_t words = lines.rowWords();
  // The vertices joined, and those a line of d joins to one of them.
  std::vector<uint64_t> joined(words, 0), near(words, 0);
  const auto join = [&](int32_t v) {
    joined[static_cast<size_t>(v - 1) >> 6] |= uint64_t{1} << ((v - 1) & 63);
    const uint64_t* const row = lines.Row(v);
    for (size_t w = 0; w < words; ++w) near[w] |= row[w];
  };
  const auto firstIn = [&](const uint64_t* bits, size_t from) -> int32_t {
    for (size_t w = from; w < words; ++w)
      if (const uint64_t x = bits[w] & ~joined[w]; x != 0)
        return static_cast<int32_t>(64 * w) + std::countr_zero(x) + 1;
    return 0;
  };
  const double height = LinkageHeight(d);
  const int32_t q0 = firstIn(lines.Row(1), 0);
  if (q0 == 0) return false;
  merges[1] = {height, 1, q0};
  join(1);
  join(q0);
  size_t from = 0;  // no vertex of the words before it is left
  for (int32_t k = 2; k < n; ++k) {
    while (joined[from] == ~uint64_t{0}) ++from;
    const int32_t c = firstIn(near.data(), from);
    if (c == 0) return false;
    merges[static_cast<size_t>(k)] = {height, kMergedClusterBase + k - 1, c};
    join(c);
  }
  return true;
}

}  // namespace omrex
