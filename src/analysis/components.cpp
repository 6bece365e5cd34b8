#include "analysis/components.h"

#include <algorithm>
#include <span>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// Tarjan's search over the lines that fit mode. onComponent(root, members) is called
// when root closes a component; members are the vertices on the component stack from
// root to the top (root first), still marked on-stack; the search clears the marks and
// pops them afterwards.
template <class OnComponent>
void TarjanTraversal(const net1* N, uint8_t mode, bool showProgress, OnComponent&& onComponent) {
  const int32_t n = N->dimen;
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
  const double start = NowSeconds();

  auto visit = [&](int32_t x) {
    number[x] = low[x] = nextNumber++;
    componentStack.push_back(x);
    onStack[x] = 1;
  };

  int32_t j = 0;
  while (true) {
    if (showProgress && n > 0 && ProgressDue())
      ReportProgress(static_cast<double>(j) / n * 100, 7, "% finished. Time spent: ", start);
    ++j;
    while (j <= n && number[j] != 0) ++j;
    if (j > n) break;

    int32_t v = j;
    visit(v);
    linesp line = FirstLineAt(N->vl[v], v, mode);
    while (true) {
      if (line) {
        const int32_t w = OtherEnd(line, v);
        if (number[w] == 0) {
          descent.push_back({w, line});
          visit(w);
          v = w;
          line = FirstLineAt(N->vl[v], v, mode);
          continue;
        }
        if (number[w] < number[v] && onStack[w]) low[v] = std::min(low[v], number[w]);
        line = NextLineAt(N->vl[v], line, v, mode);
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
      line = NextLineAt(N->vl[v], step.line, v, mode);
    }
  }
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
}

// The network's vertex rings cover 1..dimen.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

}  // namespace

int32_t ComputeComponents(std::vector<int32_t>& values, uint8_t kind, int32_t minSize,
                          bool showProgress, int32_t& largest) {
  largest = 0;
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return 0;
  const int32_t n = N->dimen;
  if (values.size() < static_cast<size_t>(n) + 1) values.resize(static_cast<size_t>(n) + 1);
  std::fill(values.begin() + 1, values.begin() + n + 1, 0);
  int32_t next = 1;
  TarjanTraversal(N, kind, showProgress, [&](int32_t, std::span<const int32_t> members) {
    const auto size = static_cast<int32_t>(members.size());
    if (size < minSize) return;
    for (int32_t x : members) values[x] = next;
    ++next;
    largest = std::max(largest, size);
  });
  return next - 1;
}

int32_t Components(kazclu& partition, uint8_t kind, int32_t minSize, bool writeLog) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return 0;
  const int32_t n = N->dimen;
  const bool strong = kind == StrongComponents;
  BeginReport(strong ? "Strong Components" : "Weak Components");
  NewPartition(PartitionList, partition, n, true);
  int32_t largest = 0;
  const int32_t count = ComputeComponents(partition->p, kind, minSize, true, largest);
  // Numbers in order of the first vertex; weak components complete at their smallest vertex
  // and are in that order already.
  if (strong) CanonicalRenumber(partition->p, partition->p, n, false);
  ReportedConstants[1] = count;
  ReportedConstants[2] = largest;
  ReportedConstants[3] = n > 0 ? static_cast<double>(largest) / n : 0.0;
  ReportLine(" Number of components: " + IntStr(count));
  ReportLine(" Size of the largest component: " + IntStr(largest) + " vertices (" +
             RealStr(ReportedConstants[3] * 100, 0, 3) + "%).");
  partition->vsebina = IntStr(partition->oznaka_tabele) +
                       (strong ? ". Strong Components of N" : ". Weak Components of N") +
                       IntStr(N->oznaka_tabele) + " [>=" + IntStr(minSize) + "] (" + IntStr(n) +
                       ", comp.=" + IntStr(count) + ")";
  if (writeLog)
    WriteSessionLog("C " + IntStr(partition->oznaka_tabele) + " COMP " + IntStr(N->oznaka_tabele) +
                    " [" + IntStr(kind) + "] [" + IntStr(minSize) + "] (" + IntStr(n) + ")");
  EndReport();
  return count;
}

int32_t ComputePeriodicComponents(std::vector<int32_t>& componentOf, int32_t minSize) {
  const net1* N = CurrentNetwork;
  clu1* P = CurrentPartition;
  if (!UsableNetwork(N) || !P) return 0;
  const int32_t n = N->dimen;
  if (P->dimen != n || P->p.size() < static_cast<size_t>(n) + 1) return 0;
  if (componentOf.size() < static_cast<size_t>(n) + 1)
    componentOf.resize(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t>& level = P->p;  // breadth-first levels while a component is classified
  std::fill(level.begin() + 1, level.begin() + n + 1, 0);
  std::vector<int32_t> queue;
  int32_t c = 1;
  TarjanTraversal(N, StrongComponents, true, [&](int32_t root, std::span<const int32_t> members) {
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
      for (linesp l = FirstLineAt(N->vl[u], u, ModeOut); l;
           l = NextLineAt(N->vl[u], l, u, ModeOut)) {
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
  return c - 1;
}

int32_t PeriodicStrongComponents(int32_t minSize) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return 0;
  const int32_t n = N->dimen;
  BeginReport("Periodic Strong Components");
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  std::vector<int32_t> componentOf;
  ClearIntArray(componentOf, n);
  const int32_t count = ComputePeriodicComponents(componentOf, minSize);
  ReportedConstants[1] = count;
  P->vsebina = IntStr(P->oznaka_tabele) + ". Periodic Strong Components of N" +
               IntStr(N->oznaka_tabele) + " [>=" + IntStr(minSize) + "] (" + IntStr(n) +
               ", comp.=" + IntStr(count) + ")";
  WriteSessionLog("C " + IntStr(P->oznaka_tabele) + " COMPPER " + IntStr(N->oznaka_tabele) + " [" +
                  IntStr(minSize) + "] (" + IntStr(n) + ")");
  EndReport();
  return count;
}

}  // namespace omrex
