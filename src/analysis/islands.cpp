/*
 * Computes both kinds of islands in two sweeps over an array of merge nodes. The first joins sets
 * by decreasing value through FindRoot, so a node has a higher number than the nodes it absorbed.
 * The second runs from the highest number down and therefore meets a parent before its children.
 * It lets CutOf judge only nodes without a parent, and assign then makes the children either
 * inherit the outcome or be judged themselves.
 */
#include "analysis/islands.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// Union-find over the hierarchy's nodes: the root of a set is its newest node.
int32_t FindRoot(std::vector<int32_t>& up, int32_t x) {
  int32_t root = x;
  while (up[root] != root) root = up[root];
  // The second walk hangs the whole path directly under the root, which keeps later searches
  // short.
  while (up[x] != root) {
    const int32_t next = up[x];
    up[x] = root;
    x = next;
  }
  return root;
}

// Whether a root node of size size, peak flag and type becomes an island, is cut into its
// parts (its children examined on their own) or is dropped whole (too small).
enum class Cut { Small, Parts, Island };
// Size is tested against the minimum first, because the parts of a node that is too small are
// smaller still and need no look. With a minimum above the maximum no size gets as far as Island.
Cut CutOf(int32_t size, bool peak, uint8_t type, const IslandParams& p) {
  if (size < p.minSize) return Cut::Small;
  if (size > p.maxSize || !peak || (p.simple && type == 2)) return Cut::Parts;
  return Cut::Island;
}

}  // namespace

LineIslandResult ComputeLineIslands(const net1& N, const IslandParams& params) {
  LineIslandResult r;
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  r.island.assign(static_cast<size_t>(n) + 1, 0);
  r.height.assign(static_cast<size_t>(n) + 1, 0.0);
  if (n < 1) return r;
  std::vector<ValuedLine> sorted;
  sorted.reserve(static_cast<size_t>(CountLines(&N)));
  ForEachLine(&N, [&](linesp l) { sorted.push_back({l->val, l}); });
  SortValuedLines(sorted);
  const int64_t m = static_cast<int64_t>(sorted.size());

  // Nodes 1..n are the vertices, n + 1 .. the merges.
  const size_t nodes = 2 * static_cast<size_t>(n);
  struct Node {
    int32_t size;
    int32_t line;  // place of the merging line in sorted, -1 for a vertex
    int32_t first, second;
    int32_t parent;
    // 0 while all merges inside lie at one level, 1 with a single peak, 2 with several.
    uint8_t type;
    uint8_t peak;
  };
  std::vector<Node> node(nodes, Node{1, -1, -1, -1, -1, 0, 1});
  std::vector<int32_t> up(nodes);
  for (size_t x = 0; x < nodes; ++x) up[x] = static_cast<int32_t>(x);
  auto value = [&](int32_t x) { return sorted[static_cast<size_t>(node[x].line)].value; };
  int32_t next = n + 1;
  // Joining n vertices takes at most n - 1 merges, so the last node number used is 2n - 1.
  for (int64_t s = 0; s < m && next < static_cast<int32_t>(nodes); ++s) {
    if (params.progress && (s & 1023) == 0) params.progress(static_cast<double>(s + 1) / m * 100);
    const double level = sorted[s].value;
    const lines* l = sorted[s].line;
    const int32_t a = FindRoot(up, l->i), b = FindRoot(up, l->j);
    // A loop, or a line inside a set already joined, makes no node.
    if (a == b) continue;
    const int32_t u = next++;
    node[u] = {node[a].size + node[b].size, static_cast<int32_t>(s), a, b, -1, 0, 1};
    // A set built at this same level does not stand above it and loses its peak; a single vertex
    // keeps it.
    node[a].peak = a <= n || value(a) > level;
    node[b].peak = b <= n || value(b) > level;
    const bool flatA = node[a].type == 0 && (a <= n || value(a) == level);
    const bool flatB = node[b].type == 0 && (b <= n || value(b) == level);
    // Two pairs each joined at 5 and merged at 3 give 2. One such pair taking a single vertex at 3
    // gives 1, and taking it at 5 stays 0.
    node[u].type = flatA && flatB                                                   ? 0
                   : (flatA && node[b].type != 2) || (flatB && node[a].type != 2) ? 1
                                                                                   : 2;
    node[a].parent = node[b].parent = u;
    up[a] = up[b] = u;
  }

  // From the last merge down: islands get their numbers, their parts their island.
  int32_t g = 0;
  // Writes only the two ends of the merging line. That is enough: the line that first merges a
  // vertex ends at it, and its node is the last one visited that writes this vertex.
  auto assign = [&](int32_t h, int32_t island, int32_t newParent) {
    const lines* l = sorted[static_cast<size_t>(node[h].line)].line;
    const double height = island != 0 ? value(newParent) : 0.0;
    r.island[l->i] = r.island[l->j] = island;
    r.height[l->i] = r.height[l->j] = height;
    node[node[h].first].parent = node[node[h].second].parent = newParent;
  };
  for (int32_t h = next - 1; h > n; --h) {
    if (node[h].parent < 1) {
      switch (CutOf(node[h].size, node[h].peak, node[h].type, params)) {
        case Cut::Small: assign(h, 0, h); break;
        case Cut::Parts: assign(h, 0, -1); break;
        case Cut::Island: assign(h, ++g, h); break;
      }
    } else {
      const int32_t p = node[h].parent;
      // Since newParent is handed down unchanged, p is the top node of the island or dropped set,
      // so value(p) is the level of the whole island.
      assign(h, r.island[sorted[static_cast<size_t>(node[p].line)].line->i], p);
    }
  }
  r.count = g;
  return r;
}

VertexIslandResult ComputeVertexIslands(const net1& N, const std::vector<double>& weights,
                                        const IslandParams& params) {
  VertexIslandResult r;
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  r.island.assign(static_cast<size_t>(n) + 1, 0);
  if (n < 1 || weights.size() < static_cast<size_t>(n) + 1) return r;
  std::vector<double> level(weights.begin(), weights.begin() + n + 1);
  std::vector<int32_t> order;
  SortIndexByRealDesc(level, order, n);
  const auto index = Adjacency(N);

  // Node i stands for the vertex at place i of the order.
  struct Node {
    int32_t parent;
    int32_t first;  // the roots it absorbed, newest first, through next
    int32_t next;
    int32_t size;
    uint8_t type;
    uint8_t peak;
  };
  std::vector<Node> node(static_cast<size_t>(n) + 1, Node{-1, -1, -1, 1, 0, 1});
  std::vector<int32_t> up(static_cast<size_t>(n) + 1), place(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 0; i <= n; ++i) up[i] = i;
  for (int32_t i = 1; i <= n; ++i) {
    if (params.progress && (i & 1023) == 0) params.progress(static_cast<double>(i) / n * 100);
    const int32_t v = order[i];
    place[v] = i;
    for (const AdjacencyEntry& e : index->at(v)) {
      const int32_t w = place[e.other()];
      // Place 0 marks a vertex not taken yet.
      if (w == 0) continue;
      const int32_t b = FindRoot(up, w);
      if (b == i) continue;
      Node& nb = node[b];
      Node& ni = node[i];
      nb.parent = i;
      nb.next = ni.first;
      ni.first = b;
      ni.size += nb.size;
      up[b] = i;
      const bool higher = level[b] > level[i];
      nb.peak = higher;
      // With weights 5, 3, 5 along a path, the middle vertex comes last and absorbs two higher
      // sets: its type goes from 0 to 1 to 2. Sets of equal level add up their peaks instead.
      if (higher)
        ni.type = ni.type != 0 || nb.type == 2 ? 2 : 1;
      else
        ni.type = static_cast<uint8_t>(std::min(2, ni.type + nb.type));
    }
  }

  int32_t g = 0;
  auto assign = [&](int32_t t, int32_t island, int32_t newParent) {
    r.island[order[t]] = island;
    for (int32_t c = node[t].first; c >= 0; c = node[c].next) node[c].parent = newParent;
  };
  // Single vertices are nodes here, so a minimum of 1 allows islands of one vertex.
  for (int32_t t = n; t >= 1; --t) {
    if (node[t].parent < 1) {
      switch (CutOf(node[t].size, node[t].peak, node[t].type, params)) {
        case Cut::Small: assign(t, 0, t); break;
        case Cut::Parts: assign(t, 0, -1); break;
        case Cut::Island: assign(t, ++g, t); break;
      }
    } else {
      assign(t, r.island[order[node[t].parent]], node[t].parent);
    }
  }
  r.count = g;
  return r;
}

}  // namespace omrex
