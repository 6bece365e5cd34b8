// Random execution of a Petri net: vertices 1..m are places holding tokens, the others
// transitions; lines join a place and a transition (an edge runs from its lower end, the
// place). A transition is enabled when every place with lines into it holds at least as
// many tokens as it has lines into the transition; firing takes a token from the place of
// every line into the transition and gives one to the place of every line out of it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// The stored ends of the first line (network ring order) that joins two places or two
// transitions; {0, 0} when every line joins a place and a transition.
struct PetriMismatch {
  int32_t i = 0, j = 0;
};
PetriMismatch FindPetriMismatch(const net1& N, int32_t places);

struct PetriObserver {
  // After each firing: the transition fired, the firings so far and the marking (1-based).
  std::function<void(int32_t transition, int64_t firings, std::span<const int32_t> marking)> fired;
  // After every 200th firing: true stops the execution.
  std::function<bool(int64_t firings)> stop;
};

enum class PetriEnd : uint8_t { NoMoreFirings, Interrupted };

// The transitions of a net as firing reads them: needs[k] the places with lines into
// transition places + k and how many, effect[k] a token +1 or -1 per line at it.
struct PetriTransitions {
  int32_t places = 0;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> needs, effect;
  int32_t count() const { return static_cast<int32_t>(needs.size()) - 1; }
  bool Enabled(int32_t k, std::span<const int32_t> marking) const;
  void Fire(int32_t k, std::vector<int32_t>& marking) const;
};
PetriTransitions ReadPetriTransitions(const net1& N, int32_t places);

// The complete execution tree from a marking: node 0 is the start, every other node the
// marking after its transition fired in its parent's marking; children in transition
// order, made depth first (a node's subtree before its next sibling). Below maxDepth
// levels (0: no limit) nothing is expanded. Every askEvery nodes stop(nodes) is asked; true
// ends the expansion with the tree so far.
struct PetriTreeNode {
  int32_t parent = -1;
  int32_t transition = 0;  // the vertex fired
  int32_t depth = 0;
  std::vector<int32_t> marking;  // [1..places]
  bool hasChildren = false;
};
std::vector<PetriTreeNode> PetriExecutionTree(const net1& N, const std::vector<int32_t>& marking,
                                              int32_t places, int32_t maxDepth,
                                              const std::function<bool(int64_t)>& stop,
                                              int64_t askEvery = 100000);

// Fires enabled transitions chosen at random (the transitions in a new random order before
// every firing, the first enabled one fires) until none is enabled or stop says so. The
// marking (1-based, m places) changes in place. The lines must join places and transitions.
PetriEnd ExecutePetriNet(const net1& N, std::vector<int32_t>& marking, int32_t places,
                         RandomGenerator& random, const PetriObserver& observer);

}  // namespace omrex
