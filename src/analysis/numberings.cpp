/*
 * Turns the lines of a network into vertex orders and first-fit colours, reading them through its
 * adjacency index and leaving the network as it is. An unusable network counts as one without
 * vertices. Vectors are 1-based, with slot 0 unused. SearchNumbers returns a rank for each vertex,
 * the other orders a vertex for each position. GreedyColoring takes an order of the second form
 * and fills the caller's colours, which FindColoringConflict can check beforehand for clashes.
 */
#include "analysis/numberings.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "analysis/cores.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/random.h"
#include "model/core/sorting.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// The lines at v in insertion order: the ring's newest line comes last.
struct InsertionOrder {
  const AdjacencyIndex& index;
  int64_t begin(int32_t v) const { return index.begin(v); }
  int64_t count(int32_t v) const { return index.end(v) - index.begin(v); }
  // Ring offset 0 holds the newest line and the older ones follow from offset 1, so three lines
  // are read at offsets 1, 2, 0 and a single line at 0. t must lie in 0..count(v) - 1.
  const AdjacencyEntry& at(int32_t v, int64_t t) const {
    const int64_t k = count(v);
    return index.entry(index.begin(v) + (t + 1 == k ? 0 : t + 1));
  }
};

// The c-th (from 1) vertex not yet taken, in increasing number, over a Fenwick tree of the
// vertices left.
class FreeVertices {
 public:
  explicit FreeVertices(int32_t n) : n_(n), tree_(static_cast<size_t>(n) + 1, 0) {
    // Linear build: a node is complete when the loop reaches it and then adds its sum to its
    // parent. For n = 6, tree_[4] becomes 4 and tree_[6] 2.
    for (int32_t v = 1; v <= n; ++v) {
      tree_[v] += 1;
      const int32_t up = v + (v & -v);
      if (up <= n) tree_[up] += tree_[v];
    }
    step_ = 1;
    while (step_ * 2 <= n_) step_ *= 2;
  }
  void take(int32_t v) {
    for (; v <= n_; v += v & -v) --tree_[v];
  }
  // Needs 1 <= c <= the number of vertices left. The descent skips blocks holding fewer than c
  // free vertices: with n = 6 and vertex 2 taken, c = 3 passes block 1..2 (one free), then vertex
  // 3, and gives 4.
  int32_t nth(int32_t c) const {
    int32_t pos = 0;
    for (int32_t s = step_; s > 0; s /= 2)
      if (pos + s <= n_ && tree_[pos + s] < c) {
        pos += s;
        c -= tree_[pos];
      }
    return pos + 1;
  }

 private:
  int32_t n_;
  int32_t step_ = 1;
  std::vector<int32_t> tree_;
};

}  // namespace

std::vector<int32_t> SearchNumbers(const net1& N, SearchKind kind, uint8_t mode) {
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  std::vector<int32_t> number(static_cast<size_t>(n) + 1, 0);
  if (n < 1) return number;
  const auto index = Adjacency(N);
  const InsertionOrder order{*index};
  int32_t counter = 0;
  if (kind == SearchKind::DepthFirst) {
    struct Step {
      int32_t v;
      int64_t t;  // the next line of v to try
    };
    std::vector<Step> stack;
    for (int32_t root = 1; root <= n; ++root) {
      if (number[root] != 0) continue;
      number[root] = ++counter;
      stack.push_back({root, 0});
      while (!stack.empty()) {
        // s refers into the stack, which push_back below may move, so the loop is left straight
        // after a push.
        Step& s = stack.back();
        const int64_t k = order.count(s.v);
        bool descended = false;
        while (s.t < k) {
          const AdjacencyEntry& e = order.at(s.v, s.t++);
          if (!e.fits(mode)) continue;
          const int32_t w = e.other();
          if (number[w] != 0) continue;
          number[w] = ++counter;
          stack.push_back({w, 0});
          descended = true;
          break;
        }
        if (!descended) stack.pop_back();
      }
    }
    return number;
  }
  // Lines from 1 to 2, 1 to 3 and 2 to 4, added in that order, give vertices 1 to 4 the numbers 1,
  // 2, 4, 3 depth first but 1, 2, 3, 4 here. A vertex is numbered as it enters the queue, so it
  // enters once and n places are enough.
  std::vector<int32_t> queue;
  queue.reserve(static_cast<size_t>(n));
  for (int32_t root = 1; root <= n; ++root) {
    if (number[root] != 0) continue;
    number[root] = ++counter;
    queue.clear();
    queue.push_back(root);
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t v = queue[head];
      const int64_t k = order.count(v);
      for (int64_t t = 0; t < k; ++t) {
        const AdjacencyEntry& e = order.at(v, t);
        if (!e.fits(mode)) continue;
        const int32_t w = e.other();
        if (number[w] != 0) continue;
        number[w] = ++counter;
        queue.push_back(w);
      }
    }
  }
  return number;
}

std::vector<int32_t> CuthillMcKeeOrder(const net1& N, int32_t start, RandomGenerator& random) {
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  if (n < 1) return order;
  const std::vector<int32_t> degree = LineDegrees(N, ModeAll);
  const auto index = Adjacency(N);
  std::vector<uint8_t> numbered(static_cast<size_t>(n) + 1, 0);
  FreeVertices free(n);
  int32_t count = 0;
  auto number = [&](int32_t v) {
    numbered[v] = 1;
    free.take(v);
    order[++count] = v;
  };
  std::vector<int32_t> siblings;
  size_t head = 1;  // the queue is order[head..count]
  while (count < n) {
    int32_t s;
    // start counts only for the first component; one out of range falls through to the draw like
    // 0. The tree holds n - count free vertices here.
    if (start >= 1 && start <= n && count == 0)
      s = start;
    else
      s = free.nth(random.Int(n - count) + 1);
    number(s);
    head = static_cast<size_t>(count);
    while (head <= static_cast<size_t>(count)) {
      const int32_t u = order[head++];
      siblings.clear();
      for (const AdjacencyEntry& e : index->at(u)) {
        const int32_t w = e.other();
        if (numbered[w]) continue;
        // Without this mark a parallel line would list w twice and order would overrun.
        numbered[w] = 1;  // reserved until its turn among the siblings
        siblings.push_back(w);
      }
      // Ascending degree; among equal degrees the later met first.
      std::reverse(siblings.begin(), siblings.end());
      // The sort must be stable to keep the reversal: neighbours a, b, c met with degrees 3, 1, 3
      // come out as b, c, a.
      std::stable_sort(siblings.begin(), siblings.end(),
                       [&](int32_t a, int32_t b) { return degree[a] < degree[b]; });
      for (int32_t w : siblings) {
        free.take(w);
        order[++count] = w;
      }
    }
  }
  return order;
}

int32_t GreedyColoring(const net1& N, std::span<const int32_t> order, std::vector<int32_t>& C) {
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  int32_t result = 1;
  if (n < 1) return result;
  const auto index = Adjacency(N);
  // used[c] == i: colour c is taken by a neighbour of the i-th vertex in the order.
  std::vector<int32_t> used(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = order[static_cast<size_t>(i)];
    if (v < 1 || v > n) continue;
    if (C[v] == 0) {
      for (const AdjacencyEntry& e : index->at(v)) {
        const int32_t c = C[e.other()];
        if (c > 0 && c <= n) used[c] = i;
      }
      // v itself still has colour 0, so at most n - 1 other vertices can block colours and one up
      // to n stays free. Neighbours with colours 1, 2 and 4 give v colour 3.
      int32_t k = 1;
      while (k < n && used[k] == i) ++k;
      C[v] = k;
    }
    result = std::max(result, C[v]);
  }
  return result;
}

ColoringConflict FindColoringConflict(const net1& N, const std::vector<int32_t>& C) {
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  if (n < 1) return {};
  const auto index = Adjacency(N);
  for (int32_t i = 1; i <= n; ++i) {
    // Colours below 1 mean uncoloured, so two such neighbours do not clash.
    if (C[i] < 1) continue;
    for (const AdjacencyEntry& e : index->at(i))
      if (C[e.other()] == C[i]) return {i, e.other()};
  }
  return {};
}

std::vector<int32_t> CoreDegreeOrder(const net1& N, const std::function<void(double)>& progress) {
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  if (n < 1) return order;
  const CoreResult cores = ComputeCores(N, ModeAll, progress);
  const std::vector<int32_t>& core = cores.core;
  const auto index = Adjacency(N);
  std::vector<double> key(static_cast<size_t>(n) + 1, 0.0);
  double d = 0;
  for (int32_t j = 1; j <= n; ++j) {
    int64_t k = 0;
    for (const AdjacencyEntry& e : index->at(j))
      if (core[e.other()] >= core[j]) ++k;
    key[j] = static_cast<double>(k);
    d = std::max(d, key[j]);
  }
  // Keys are at most d, so the core decides first and the key only among equal cores: with d = 4,
  // core 3 and key 0 give 15, core 2 and key 4 give 14.
  const double scale = d + 1;
  for (int32_t j = 1; j <= n; ++j) key[j] = core[j] * scale + key[j];
  SortIndexByRealDesc(key, order, n);
  return order;
}

BeckerResult BeckerOrder(const net1& N, const std::function<void(double)>& progress) {
  BeckerResult r;
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  r.order.assign(static_cast<size_t>(n) + 1, 0);
  if (n < 1) return r;
  std::vector<int32_t> in = LineDegrees(N, ModeIn), out = LineDegrees(N, ModeOut);
  const auto index = Adjacency(N);
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  // A tournament tree over the vertices: each node holds the largest ratio below it and the
  // smallest vertex that has it; placed vertices and sources hold kNone.
  int32_t leaves = 1;
  while (leaves < n) leaves *= 2;
  struct Best {
    double ratio;
    int32_t v;
  };
  std::vector<Best> tree(2 * static_cast<size_t>(leaves), Best{kNone, 0});
  auto ratioOf = [&](int32_t v) {
    return in[v] > 0 ? static_cast<double>(out[v]) / in[v] : kNone;
  };
  // A tie keeps a, the left child, whose subtree holds the smaller numbers.
  auto better = [](const Best& a, const Best& b) { return b.ratio > a.ratio ? b : a; };
  for (int32_t v = 1; v <= n; ++v) tree[leaves + v - 1] = {ratioOf(v), v};
  for (int32_t x = leaves - 1; x >= 1; --x) tree[x] = better(tree[2 * x], tree[2 * x + 1]);
  auto update = [&](int32_t v, double ratio) {
    size_t x = static_cast<size_t>(leaves) + v - 1;
    tree[x].ratio = ratio;
    for (x /= 2; x >= 1; x /= 2) tree[x] = better(tree[2 * x], tree[2 * x + 1]);
  };
  std::vector<uint8_t> placed(static_cast<size_t>(n) + 1, 0);
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> sources;
  for (int32_t v = 1; v <= n; ++v)
    if (in[v] == 0) sources.push(v);
  std::vector<int32_t> candidates;
  int32_t pos = 1;
  while (pos <= n) {
    if (progress) progress(static_cast<double>(pos) / n * 100);
    ++r.iterations;
    candidates.clear();
    // Sources found while this batch is placed wait for the next iteration. With no source, each
    // remaining vertex has in-lines and so a finite ratio, which makes the root a real vertex.
    if (!sources.empty()) {
      while (!sources.empty()) {
        candidates.push_back(sources.top());
        sources.pop();
      }
    } else {
      candidates.push_back(tree[1].v);
    }
    for (int32_t x : candidates) update(x, kNone);
    for (int32_t x : candidates) {
      r.order[pos++] = x;
      placed[x] = 1;
      for (const AdjacencyEntry& e : index->at(x)) {
        const int32_t y = e.other();
        if (placed[y]) continue;
        if (e.out()) {
          if (--in[y] == 0) {
            sources.push(y);
            update(y, kNone);
            continue;
          }
        } else {
          --out[y];
        }
        if (in[y] > 0) update(y, ratioOf(y));
      }
    }
  }
  return r;
}

}  // namespace omrex
