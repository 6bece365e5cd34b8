/*
 * Plays a Petri net held as an ordinary network: its lines are first turned into lists for each
 * transition, and firing then works on those lists and a token vector alone. Enabled and Fire are
 * the step shared by both players, one following a single random path in the caller's marking, the
 * other walking depth first through the firing orders on copies. Both count on lines that join a
 * place and a transition, which the mismatch search tests.
 */
#include "clustering/petri_random.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {

PetriMismatch FindPetriMismatch(const net1& N, int32_t places) {
  PetriMismatch found;
  ForEachLine(&N, [&](linesp l) {
    // ForEachLine goes on after a hit, so this test keeps the first one; vertex numbers start at
    // 1, which leaves 0 for none.
    if (found.i) return;
    if ((l->i <= places) == (l->j <= places)) found = {l->i, l->j};
  });
  return found;
}

PetriTransitions ReadPetriTransitions(const net1& N, int32_t places) {
  PetriTransitions T;
  T.places = places;
  const int32_t transitions = std::max(N.dimen - places, 0);
  T.needs.resize(static_cast<size_t>(transitions) + 1);
  T.effect.resize(static_cast<size_t>(transitions) + 1);
  const auto A = Adjacency(N);
  for (int32_t k = 1; k <= transitions; ++k) {
    auto& list = T.needs[static_cast<size_t>(k)];
    // Parallel lines are counted here but stay separate in effect: two arcs from place 2 give
    // needs {2, 2} and effect {2, -1} twice.
    A->forEach(places + k, ModeIn, [&](const AdjacencyEntry& e) {
      const int32_t p = e.other();
      for (auto& n : list)
        if (n.first == p) {
          ++n.second;
          return;
        }
      list.push_back({p, 1});
    });
    // An arc out of the transition gives a token; an arc into it and an edge take one.
    for (const AdjacencyEntry& e : A->at(places + k))
      T.effect[static_cast<size_t>(k)].push_back({e.other(), e.out() && !e.edge() ? 1 : -1});
  }
  return T;
}

bool PetriTransitions::Enabled(int32_t k, std::span<const int32_t> marking) const {
  // An empty list passes, so a transition with no lines into it is enabled in every marking.
  for (const auto& [place, count] : needs[static_cast<size_t>(k)])
    if (marking[static_cast<size_t>(place)] < count) return false;
  return true;
}

void PetriTransitions::Fire(int32_t k, std::vector<int32_t>& marking) const {
  // Nothing is checked here: call it only after Enabled, or counts can drop below 0.
  for (const auto& [place, delta] : effect[static_cast<size_t>(k)]) marking[static_cast<size_t>(place)] += delta;
}

PetriEnd ExecutePetriNet(const net1& N, std::vector<int32_t>& marking, int32_t places,
                         RandomGenerator& random, const PetriObserver& observer) {
  const PetriTransitions T = ReadPetriTransitions(N, places);
  const int32_t transitions = T.count();
  if (transitions < 1) return PetriEnd::NoMoreFirings;
  std::vector<int32_t> order;
  int64_t firings = 0;
  while (true) {
    RandomPermutation(order, transitions, random);
    int32_t chosen = 0;
    for (int32_t k = 1; k <= transitions && !chosen; ++k)
      if (T.Enabled(order[static_cast<size_t>(k)], marking)) chosen = order[static_cast<size_t>(k)];
    if (!chosen) return PetriEnd::NoMoreFirings;
    T.Fire(chosen, marking);
    ++firings;
    if (observer.fired) observer.fired(places + chosen, firings, marking);
    if (firings % 200 == 0 && observer.stop && observer.stop(firings)) return PetriEnd::Interrupted;
  }
}

std::vector<PetriTreeNode> PetriExecutionTree(const net1& N, const std::vector<int32_t>& marking,
                                              int32_t places, int32_t maxDepth,
                                              const std::function<bool(int64_t)>& stop,
                                              int64_t askEvery) {
  const PetriTransitions T = ReadPetriTransitions(N, places);
  std::vector<PetriTreeNode> tree(1);
  tree[0].marking = marking;
  // The nodes being expanded, each with the next transition to try.
  struct Frame {
    int32_t node = 0;
    int32_t next = 1;
  };
  std::vector<Frame> stack{{0, 1}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const int32_t depth = tree[static_cast<size_t>(f.node)].depth + 1;
    // With maxDepth 2 a node at depth 2 would get children at depth 3, so it is dropped unexpanded
    // and stays a leaf.
    if ((maxDepth != 0 && depth > maxDepth) || f.next > T.count()) {
      stack.pop_back();
      continue;
    }
    // The counter moves on before the push below, which may reallocate the stack and leave f
    // dangling.
    const int32_t k = f.next++;
    if (!T.Enabled(k, tree[static_cast<size_t>(f.node)].marking)) continue;
    PetriTreeNode child;
    child.parent = f.node;
    child.transition = places + k;
    child.depth = depth;
    child.marking = tree[static_cast<size_t>(f.node)].marking;
    T.Fire(k, child.marking);
    tree[static_cast<size_t>(f.node)].hasChildren = true;
    tree.push_back(std::move(child));
    const auto made = static_cast<int64_t>(tree.size()) - 1;
    // made is both the new node's index and the number of nodes besides the start; after a break
    // that node stays in the tree unexpanded.
    if (askEvery > 0 && made % askEvery == 0 && stop && stop(made)) break;
    stack.push_back({static_cast<int32_t>(made), 1});
  }
  return tree;
}

}  // namespace omrex
