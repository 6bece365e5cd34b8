#include "analysis/components.h"

#include <algorithm>
#include <atomic>
#include <span>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// Tarjan's search over the lines that fit mode, walked on the network's adjacency index
// in ring order. onComponent(root, members) is called when root closes a component;
// members are the vertices on the component stack from root to the top (root first), still
// on the stack; the search pops them afterwards.
template <class OnComponent>
void TarjanTraversal(const AdjacencyIndex& index, uint8_t mode, const ProgressCallback& progress,
                     OnComponent&& onComponent) {
  const int32_t n = index.vertices();
  // Per vertex, in one record so that entering a vertex costs one miss: where its lines
  // begin (its lines end where the next vertex's begin), its first line that fits mode (as
  // the vertex it leads to, 0 for none, and its place among the vertex's lines), its search
  // number (0 before it is visited, negative once it has left the component stack, so one
  // read tells both) and the lowest number it reaches.
  struct Visit {
    int64_t begin;
    int32_t number;
    int32_t low;
    int32_t first;
    uint32_t firstAt;
  };
  std::vector<Visit> state;
  AssignWithHugePages(state, static_cast<size_t>(n) + 2, Visit{0, 0, 0, 0, 0});
  for (int32_t v = 1; v <= n; ++v) {
    Visit& x = state[static_cast<size_t>(v)];
    x.begin = index.begin(v);
    int64_t p = x.begin;
    const int64_t end = index.end(v);
    while (p < end && !index.entry(p).fits(mode)) ++p;
    x.first = p < end ? index.entry(p).other() : 0;
    x.firstAt = static_cast<uint32_t>(p - x.begin);
  }
  state[static_cast<size_t>(n) + 1].begin = n > 0 ? index.end(n) : 0;
  std::vector<int32_t> componentStack;
  // Descent path: each entry is the vertex a child was entered from, the place of the line
  // it was entered by among that vertex's lines and the end of those lines.
  struct Step {
    int32_t parent;
    int64_t position;
    int64_t end;
  };
  std::vector<Step> descent;
  int32_t nextNumber = 1;

  auto visit = [&](int32_t x) {
    state[x].number = nextNumber;
    state[x].low = nextNumber;
    ++nextNumber;
    componentStack.push_back(x);
  };
  // The records of the vertices at the next lines of a walk are brought into the cache
  // some lines ahead.
  constexpr int64_t kAhead = 4;
  auto prefetch = [&](int64_t p, int64_t end) {
    if (p + kAhead < end) __builtin_prefetch(&state[index.entry(p + kAhead).other()]);
  };
  // Entering x, its first line is known from its record: the search can go on to the
  // vertex it leads to while x's lines are brought in.
  int32_t known = 0;
  auto enter = [&](int32_t x, int64_t& p, int64_t& end) {
    const Visit& r = state[static_cast<size_t>(x)];
    p = r.begin + r.firstAt;
    end = state[static_cast<size_t>(x) + 1].begin;
    known = r.first;
    if (known) {
      __builtin_prefetch(&state[known]);
      index.prefetch(p);
    }
  };

  int32_t j = 0;
  while (true) {
    if (progress && n > 0) progress(static_cast<double>(j) / n * 100);
    ++j;
    while (j <= n && state[j].number != 0) ++j;
    if (j > n) break;

    int32_t v = j;
    visit(v);
    int64_t p, end;
    enter(v, p, end);
    while (true) {
      int32_t w = known;
      if (w) {
        known = 0;  // p is at the line it comes from
      } else {
        while (p < end && !index.entry(p).fits(mode)) ++p;
        if (p < end) w = index.entry(p).other();
      }
      if (w) {
        prefetch(p, end);
        const int32_t number = state[w].number;
        if (number == 0) {
          descent.push_back({v, p, end});
          visit(w);
          v = w;
          enter(v, p, end);
          continue;
        }
        if (number > 0 && number < state[v].number) state[v].low = std::min(state[v].low, number);
        ++p;
        continue;
      }
      // Every line of v is done.
      if (state[v].low == state[v].number) {
        size_t pos = componentStack.size();
        do {
          --pos;
        } while (componentStack[pos] != v);
        std::span<const int32_t> members(componentStack.data() + pos, componentStack.size() - pos);
        onComponent(v, members);
        for (int32_t x : members) state[x].number = -state[x].number;
        componentStack.resize(pos);
      }
      if (descent.empty()) break;
      const Step step = descent.back();
      descent.pop_back();
      // The walk goes on at the parent; the grandparent's next line comes after.
      if (!descent.empty()) index.prefetch(descent.back().position + 1);
      state[step.parent].low = std::min(state[step.parent].low, state[v].low);
      v = step.parent;
      p = step.position + 1;
      end = step.end;
    }
  }
}

// The network's vertex rings cover 1..dimen.
bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// Weak components by union-find over the lines, in one pass over the adjacency index, each
// line taken at its smaller end. A weak component is what Tarjan's search over every line
// both ways closes at the component's smallest vertex, so the components are numbered in
// the order of their smallest vertices.
void WeakComponents(const AdjacencyIndex& index, const ComponentParams& params,
                    ComponentResult& r) {
  const int32_t n = index.vertices();
  std::vector<int32_t> parent;
  AssignWithHugePages(parent, static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 0; v <= n; ++v) parent[static_cast<size_t>(v)] = v;
  // A vertex's parent is never above it, and a root is linked only to a smaller root, by a
  // compare-and-swap, so that each component's root is its smallest vertex however the
  // threads meet. Large networks share the vertices among a few threads.
  auto at = [&](int32_t v) { return std::atomic_ref<int32_t>(parent[static_cast<size_t>(v)]); };
  auto find = [&](int32_t v) {
    while (true) {
      int32_t up = at(v).load(std::memory_order_relaxed);
      if (up == v) return v;
      const int32_t upper = at(up).load(std::memory_order_relaxed);
      if (upper != up) at(v).compare_exchange_weak(up, upper, std::memory_order_relaxed);
      v = upper;
    }
  };
  auto unite = [&](int32_t a, int32_t b) {
    while (true) {
      a = find(a);
      b = find(b);
      if (a == b) return a;
      if (a > b) std::swap(a, b);
      int32_t root = b;
      if (at(b).compare_exchange_strong(root, a, std::memory_order_relaxed)) return a;
    }
  };
  const int threads = index.lineCount() >= AdjacencyIndex::threadedFrom ? WorkerThreads(4) : 1;
  constexpr int64_t kAhead = 8;
  OnThreads(threads, [&](int t) {
    const int32_t last = RangeFrom(n, threads, t + 1) - 1;
    for (int32_t v = RangeFrom(n, threads, t); v <= last; ++v) {
      int32_t a = v;
      const int64_t end = index.end(v);
      for (int64_t p = index.begin(v); p < end; ++p) {
        index.prefetch(p + kAhead);
        if (p + kAhead < index.end(last))
          __builtin_prefetch(&parent[static_cast<size_t>(index.entry(p + kAhead).other())]);
        const int32_t w = index.entry(p).other();
        if (w <= v) continue;  // taken at w, or a loop
        a = unite(a, w);
      }
    }
  });
  // Sizes at the roots; then each component's number, given at its smallest vertex.
  std::vector<int32_t> size(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) ++size[static_cast<size_t>(find(v))];
  int32_t next = 1;
  for (int32_t v = 1; v <= n; ++v) {
    if (params.progress && (v & 0xFFFF) == 0) params.progress(static_cast<double>(v) / n * 100);
    const int32_t root = find(v);
    if (root == v) {
      const int32_t s = size[static_cast<size_t>(v)];
      // The root's size is spent: it now holds the component's number, or 0.
      size[static_cast<size_t>(v)] = s >= params.minSize ? next++ : 0;
      if (s >= params.minSize) r.largest = std::max(r.largest, s);
    }
    r.classes[static_cast<size_t>(v)] = size[static_cast<size_t>(root)];
  }
  r.count = next - 1;
}

}  // namespace

ComponentResult ComputeComponents(const net1& N, const ComponentParams& params) {
  ComponentResult r;
  if (!UsableNetwork(N)) return r;
  const int32_t n = N.dimen;
  r.classes.assign(static_cast<size_t>(n) + 1, 0);
  if (params.kind == ComponentKind::Weak) {
    WeakComponents(*Adjacency(N), params, r);
    return r;
  }
  int32_t next = 1;
  TarjanTraversal(*Adjacency(N), static_cast<uint8_t>(params.kind), params.progress,
                  [&](int32_t, std::span<const int32_t> members) {
                    const auto size = static_cast<int32_t>(members.size());
                    if (size < params.minSize) return;
                    for (int32_t x : members) r.classes[x] = next;
                    ++next;
                    r.largest = std::max(r.largest, size);
                  });
  r.count = next - 1;
  return r;
}

PeriodicResult ComputePeriodicComponents(const net1& N, int32_t minSize,
                                         const ProgressCallback& progress) {
  PeriodicResult r;
  if (!UsableNetwork(N)) return r;
  const int32_t n = N.dimen;
  r.componentOf.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t>& componentOf = r.componentOf;
  std::vector<int32_t>& level = r.classes;  // breadth-first levels while a component is classified
  level.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> queue;
  int32_t c = 1;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  TarjanTraversal(*index, static_cast<uint8_t>(ComponentKind::Strong), progress,
                  [&](int32_t root, std::span<const int32_t> members) {
    if (static_cast<int32_t>(members.size()) < minSize) return;
    for (int32_t x : members) {
      componentOf[x] = c;
      level[x] = -1;
    }
    // The period is the gcd of level(u) - level(w) + 1 over the lines u -> w inside the
    // component; it cannot fall below 1, so the scan stops there.
    queue.clear();
    queue.push_back(root);
    level[root] = 0;
    int64_t t = 0;
    for (size_t head = 0; head < queue.size() && t != 1; ++head) {
      const int32_t u = queue[head];
      for (const AdjacencyEntry& e : index->at(u)) {
        if (!e.out()) continue;
        const int32_t w = e.other();
        if (componentOf[w] != componentOf[u]) continue;
        if (level[w] == -1) {
          level[w] = level[u] + 1;
          queue.push_back(w);
        } else {
          t = Gcd(t, static_cast<int64_t>(level[u]) - level[w] + 1);
          if (t == 1) break;
        }
      }
    }
    if (t == 0) t = 1;
    const auto period = static_cast<int32_t>(t);
    for (int32_t x : members) level[x] = period == 1 ? c : c + level[x] % period;
    c += period;
  });
  r.count = c - 1;
  return r;
}

}  // namespace omrex
