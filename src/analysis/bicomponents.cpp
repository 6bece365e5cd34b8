#include "analysis/bicomponents.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

// Lines without a number take it from the first line with the same two ends that has one,
// searched in the ring of their smaller end from its newest line; only the rings of the
// vertices marked in unnumbered hold such lines.
void NumberTwinLines(const AdjacencyIndex& index, const std::vector<uint8_t>& unnumbered,
                     std::vector<int32_t>& relation) {
  const auto n = static_cast<int32_t>(unnumbered.size()) - 1;
  std::vector<int32_t> seenAt(static_cast<size_t>(n) + 1, 0), first(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    if (!unnumbered[i]) continue;
    for (const AdjacencyEntry& e : index.at(i)) {
      const int32_t w = e.other();
      if (w < i) continue;
      const int32_t x = relation[e.id()];
      if (x != 0 && seenAt[w] != i) {
        seenAt[w] = i;
        first[w] = x;
      }
    }
    for (const AdjacencyEntry& e : index.at(i)) {
      const int32_t w = e.other();
      if (w >= i && relation[e.id()] == 0 && seenAt[w] == i) relation[e.id()] = first[w];
    }
  }
}

}  // namespace

BicomponentResult ComputeBicomponents(const net1& N, const BicomponentParams& params) {
  BicomponentResult r;
  const int32_t n = (N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1) ? N.dimen : 0;
  r.last.assign(static_cast<size_t>(n) + 1, 0);
  r.count.assign(static_cast<size_t>(n) + 1, 0);
  r.start.push_back(0);
  if (n < 1) return r;
  const auto shared = Adjacency(N);
  const AdjacencyIndex& index = *shared;
  r.relation.assign(N.pool.slotLimit(), 0);
  const int32_t maxRelation = std::max(params.maxRelation, 1);

  // The visit number of a vertex (0 before it is visited), the lowest number its subtree
  // reaches and its parent in the search (0 for a root).
  struct Visit {
    int32_t number;
    int32_t low;
    int32_t parent;
  };
  std::vector<Visit> state;
  AssignWithHugePages(state, static_cast<size_t>(n) + 1, Visit{0, 0, 0});
  // A line on the stack with its two ends, the smaller first.
  struct Stacked {
    uint32_t id;
    int32_t a, b;
  };
  std::vector<Stacked> lineStack;
  // The descent path: the vertex a child was entered from, the place of the line it was
  // entered by among that vertex's lines, the end of those lines and the height of the line
  // stack below that line.
  struct Step {
    int32_t parent;
    int64_t position;
    int64_t end;
    size_t below;
  };
  std::vector<Step> descent;
  // Vertices whose ring holds a line that the search leaves without a number (as the
  // smaller end): only these are searched for twins at the end.
  std::vector<uint8_t> unnumbered(static_cast<size_t>(n) + 1, 0);
  // seen[x] == attempt: x is counted among the vertices of the bicomponent tried now.
  std::vector<uint32_t> seen(static_cast<size_t>(n) + 1, 0);
  uint32_t attempt = 0;
  int32_t next = 1, b = 0, rel = 0;

  // The lines on the stack from below up to the top form a bicomponent: counted, and
  // numbered when large enough, then taken off the stack.
  auto closeComponent = [&](size_t below) {
    if (++attempt == 0) {  // the stamps wrapped: start them again
      std::fill(seen.begin(), seen.end(), 0);
      attempt = 1;
    }
    int32_t size = 0;
    for (size_t k = below; k < lineStack.size(); ++k) {
      const Stacked& s = lineStack[k];
      if (seen[s.a] != attempt) {
        seen[s.a] = attempt;
        ++size;
      }
      if (seen[s.b] != attempt) {
        seen[s.b] = attempt;
        ++size;
      }
    }
    if (size >= params.minSize) {
      if (b == maxRelation && params.relationWrap) params.relationWrap();
      ++b;
      rel = rel == maxRelation ? 1 : rel + 1;
      for (size_t k = lineStack.size(); k-- > below;) {
        const Stacked& s = lineStack[k];
        r.relation[s.id] = rel;
        for (int32_t x : {s.a, s.b}) {
          if (seen[x] != attempt) continue;
          seen[x] = 0;
          r.last[x] = b;
          ++r.count[x];
          if (params.collectMembers) r.members.push_back(x);
        }
      }
      if (params.collectMembers) r.start.push_back(static_cast<int64_t>(r.members.size()));
    } else {
      for (size_t k = below; k < lineStack.size(); ++k) unnumbered[lineStack[k].a] = 1;
    }
    lineStack.resize(below);
  };

  for (int32_t root = 1; root <= n; ++root) {
    if (params.progress) params.progress(static_cast<double>(root - 1) / n * 100);
    if (state[root].number != 0) continue;
    int32_t v = root;
    state[v] = {next, next, 0};
    ++next;
    int64_t p = index.begin(v), end = index.end(v);
    // The visit states of the vertices at the next lines are fetched some lines ahead.
    constexpr int64_t kAhead = 4;
    for (int64_t q = p; q < std::min(end, p + kAhead); ++q)
      __builtin_prefetch(&state[index.entry(q).other()]);
    while (true) {
      if (p < end) {
        if (p + kAhead < end) __builtin_prefetch(&state[index.entry(p + kAhead).other()]);
        const AdjacencyEntry& e = index.entry(p);
        const int32_t w = e.other();
        Visit& sw = state[w];
        if (sw.number == 0) {
          descent.push_back({v, p, end, lineStack.size()});
          lineStack.push_back({e.id(), std::min(v, w), std::max(v, w)});
          sw = {next, next, v};
          ++next;
          v = w;
          p = index.begin(v);
          end = index.end(v);
          for (int64_t q = p; q < std::min(end, p + kAhead); ++q)
            __builtin_prefetch(&state[index.entry(q).other()]);
          continue;
        }
        Visit& sv = state[v];
        // A further line to the parent is neither stacked nor counted; a line to a
        // descendant was stacked from the other end.
        if (w != sv.parent) {
          if (sw.number <= sv.number) lineStack.push_back({e.id(), std::min(v, w), std::max(v, w)});
          sv.low = std::min(sv.low, sw.number);
        } else {
          unnumbered[std::min(v, w)] = 1;
        }
        ++p;
        continue;
      }
      if (descent.empty()) break;
      const Step step = descent.back();
      descent.pop_back();
      const int32_t child = v;
      v = step.parent;
      if (state[child].low >= state[v].number) closeComponent(step.below);
      state[v].low = std::min(state[v].low, state[child].low);
      p = step.position + 1;
      end = step.end;
    }
    // Lines left on the stack (loops at the root) are never taken off.
    for (const Stacked& l : lineStack) unnumbered[l.a] = 1;
    lineStack.clear();
  }
  r.components = b;
  NumberTwinLines(index, unnumbered, r.relation);
  return r;
}

}  // namespace omrex
