#include "analysis/components.h"

#include <algorithm>
#include <span>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// Tarjan's search over the lines that fit mode. onComponent(root, members) is called
// when root closes a component; members are the vertices on the component stack from
// root to the top (root first), still marked on-stack; the search clears the marks and
// pops them afterwards.
template <class OnComponent>
void TarjanTraversal(const net1& N, uint8_t mode, const ProgressCallback& progress,
                     OnComponent&& onComponent) {
  const int32_t n = N.dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  std::vector<int32_t> number(size, 0), low(size, 0);
  std::vector<uint8_t> onStack(size, 0);
  std::vector<int32_t> componentStack;
  // Descent path: each entry is a vertex entered and the line it was entered by.
  struct Step {
    int32_t child;
    linesp line;
  };
  std::vector<Step> descent;
  int32_t nextNumber = 1;

  auto visit = [&](int32_t x) {
    number[x] = low[x] = nextNumber++;
    componentStack.push_back(x);
    onStack[x] = 1;
  };

  int32_t j = 0;
  while (true) {
    if (progress && n > 0) progress(static_cast<double>(j) / n * 100);
    ++j;
    while (j <= n && number[j] != 0) ++j;
    if (j > n) break;

    int32_t v = j;
    visit(v);
    linesp line = FirstLineAt(N.vl[v], v, mode);
    while (true) {
      if (line) {
        const int32_t w = OtherEnd(line, v);
        if (number[w] == 0) {
          descent.push_back({w, line});
          visit(w);
          v = w;
          line = FirstLineAt(N.vl[v], v, mode);
          continue;
        }
        if (number[w] < number[v] && onStack[w]) low[v] = std::min(low[v], number[w]);
        line = NextLineAt(N.vl[v], line, v, mode);
        continue;
      }
      // Every line of v is done.
      if (low[v] == number[v]) {
        size_t pos = componentStack.size();
        do {
          --pos;
        } while (componentStack[pos] != v);
        std::span<const int32_t> members(componentStack.data() + pos, componentStack.size() - pos);
        onComponent(v, members);
        for (int32_t x : members) onStack[x] = 0;
        componentStack.resize(pos);
      }
      if (descent.empty()) break;
      const Step step = descent.back();
      descent.pop_back();
      const int32_t parent = OtherEnd(step.line, step.child);
      low[parent] = std::min(low[parent], low[step.child]);
      v = parent;
      line = NextLineAt(N.vl[v], step.line, v, mode);
    }
  }
}

// The network's vertex rings cover 1..dimen.
bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

}  // namespace

ComponentResult ComputeComponents(const net1& N, const ComponentParams& params) {
  ComponentResult r;
  if (!UsableNetwork(N)) return r;
  const int32_t n = N.dimen;
  r.classes.assign(static_cast<size_t>(n) + 1, 0);
  int32_t next = 1;
  TarjanTraversal(N, static_cast<uint8_t>(params.kind), params.progress,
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
  TarjanTraversal(N, static_cast<uint8_t>(ComponentKind::Strong), progress,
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
      for (linesp l = FirstLineAt(N.vl[u], u, ModeOut); l;
           l = NextLineAt(N.vl[u], l, u, ModeOut)) {
        const int32_t w = OtherEnd(l, u);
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
