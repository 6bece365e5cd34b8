// The objects the macro targets replay their commands on, and the checks the targets make
// of the objects they leave.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"

namespace omrex_fuzz {

using namespace omrex;

// A failed check names the target's source line, then traps.
inline void Check(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "fuzz: the check at line %d failed\n", line);
  __builtin_trap();
}

// Bytes the commands and readers take as available: a few ten thousand vertices. Numbers
// and headers of any size meet the checks made before anything of their size is built, so
// a line that asks for a billion vertices is refused at once.
inline constexpr int64_t kAvailableMemory = int64_t{4} << 20;

inline void Label(std::string& label, int32_t number, const char* title, int32_t n) {
  label = std::to_string(number) + ". " + title + " (" + std::to_string(n) + ")";
}

// Two networks, three partitions, two permutations, two vectors, a cluster and a
// hierarchy, each of 6 vertices (the second network, partition and vector of 4).
inline void MakeObjects() {
  for (int32_t n : {6, 4}) {
    CreateNetwork(CurrentNetwork, n, 0);
    for (int32_t v = 1; v < n; ++v) AddLine(CurrentNetwork, {.from = v, .to = v + 1, .value = 1.5 * v});
    AddLine(CurrentNetwork, {.from = n, .to = 1, .relation = 2, .edge = true});
    Label(CurrentNetwork->vsebina, CurrentNetwork->oznaka_tabele, "net", n);
  }
  const int32_t values[3][6] = {{1, 2, 1, 3, 2, 0}, {2, 2, 1, 1, 0, 3}, {0, 1, 0, 1, 1, 0}};
  for (int k = 0; k < 3; ++k) {
    const int32_t n = k == 2 ? 4 : 6;
    kazclu c = NewPartition(PartitionList, CurrentPartition, n, true);
    for (int32_t v = 1; v <= n; ++v) c->p[v] = values[k][v - 1];
    Label(c->vsebina, c->oznaka_tabele, "part", n);
  }
  for (int k = 0; k < 2; ++k) {
    kazclu p = NewPartition(PermutationList, CurrentPermutation, 6, false);
    for (int32_t v = 1; v <= 6; ++v) p->p[v] = k == 0 ? 7 - v : (v % 6) + 1;
    Label(p->vsebina, p->oznaka_tabele, "perm", 6);
  }
  for (int32_t n : {6, 4}) {
    kazvec w = NewVector(VectorList, CurrentVector, n);
    for (int32_t v = 1; v <= n; ++v) w->p[v] = 0.5 * v - 1;
    Label(w->vsebina, w->oznaka_tabele, "vec", n);
  }
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v : {1, 3, 5}) AppendMember(s->k, v);
  s->dimen = 3;
  Label(s->vsebina, s->oznaka_tabele, "cls", 3);
  kazhi h = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(h->k, {.name = "A", .id = 2});
  kaza b = AddHierNode(h->k, {.name = "1", .id = 3});
  AppendMember(a->cluster, 1);
  AppendMember(a->cluster, 2);
  AppendMember(b->cluster, 3);
  h->dimen = 3;
  Label(h->vsebina, h->oznaka_tabele, "hie", 3);
}


// Two values of a vector, the second read back from a file: equal to the digits written.
inline bool SameReal(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 1e-9 + 1e-12 * std::fabs(a);
}

inline std::vector<int32_t> Members(const stacktype* last) {
  std::vector<int32_t> out;
  ForEachMember(last, [&](int32_t v) { out.push_back(v); });
  return out;
}

// The nodes of a hierarchy in depth-first order, walked without recursion; checks that every
// child's parent link names its parent, that sibling links agree both ways and that a last
// child kept is the last one.
inline std::vector<const vozel*> Nodes(const hier* H) {
  std::vector<const vozel*> order, stack;
  if (H->k) stack.push_back(H->k);
  while (!stack.empty()) {
    const vozel* node = stack.back();
    stack.pop_back();
    order.push_back(node);
    std::vector<const vozel*> children;
    const vozel* previous = nullptr;
    for (const vozel* c = node->naprej; c; c = c->desno) {
      Check(c->nazaj == node && c->levo == previous);
      children.push_back(c);
      previous = c;
    }
    Check(!node->lastChild || node->lastChild == previous);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return order;
}

// Values within their arrays, lines within their networks, hierarchies trees whose links
// agree.
inline void CheckObjects() {
  for (kazhi H = HierarchyList; H; H = H->nasl) Nodes(H);
  for (kazclu head : {PartitionList, PermutationList})
    for (kazclu c = head; c; c = c->nasl)
      if (c->dimen < 0 || c->p.size() < static_cast<size_t>(c->dimen) + 1) __builtin_trap();
  for (kazvec w = VectorList; w; w = w->nasl)
    if (w->dimen < 0 || w->p.size() < static_cast<size_t>(w->dimen) + 1) __builtin_trap();
  for (kaz N = NetworkList; N; N = N->nasl)
    ForEachLine(N, [&](linesp p) {
      if (p->i < 1 || p->j > N->dimen) __builtin_trap();
    });
}

}  // namespace omrex_fuzz
