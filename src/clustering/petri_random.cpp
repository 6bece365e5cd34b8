#include "clustering/petri_random.h"

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {

PetriMismatch FindPetriMismatch(const net1& N, int32_t places) {
  PetriMismatch found;
  ForEachLine(&N, [&](linesp l) {
    if (found.i) return;
    if ((l->i <= places) == (l->j <= places)) found = {l->i, l->j};
  });
  return found;
}

PetriEnd ExecutePetriNet(const net1& N, std::vector<int32_t>& marking, int32_t places,
                         RandomGenerator& random, const PetriObserver& observer) {
  const int32_t transitions = N.dimen - places;
  if (transitions < 1) return PetriEnd::NoMoreFirings;
  const auto A = Adjacency(N);
  // Per transition, the places with lines into it and how many.
  struct Need {
    int32_t place, count;
  };
  std::vector<std::vector<Need>> needs(static_cast<size_t>(transitions) + 1);
  for (int32_t k = 1; k <= transitions; ++k) {
    std::vector<Need>& list = needs[static_cast<size_t>(k)];
    A->forEach(places + k, ModeIn, [&](const AdjacencyEntry& e) {
      const int32_t p = e.other();
      for (Need& n : list)
        if (n.place == p) {
          ++n.count;
          return;
        }
      list.push_back({p, 1});
    });
  }
  std::vector<int32_t> order;
  int64_t firings = 0;
  while (true) {
    RandomPermutation(order, transitions, random);
    int32_t chosen = 0;
    for (int32_t k = 1; k <= transitions && !chosen; ++k) {
      const int32_t t = order[static_cast<size_t>(k)];
      bool enabled = true;
      for (const Need& n : needs[static_cast<size_t>(t)])
        if (marking[static_cast<size_t>(n.place)] < n.count) {
          enabled = false;
          break;
        }
      if (enabled) chosen = places + t;
    }
    if (!chosen) return PetriEnd::NoMoreFirings;
    for (const AdjacencyEntry& e : A->at(chosen)) {
      // An arc out of the transition gives a token; an arc into it and an edge take one.
      const bool gives = e.out() && !e.edge();
      marking[static_cast<size_t>(e.other())] += gives ? 1 : -1;
    }
    ++firings;
    if (observer.fired) observer.fired(chosen, firings, marking);
    if (firings % 200 == 0 && observer.stop && observer.stop(firings)) return PetriEnd::Interrupted;
  }
}

}  // namespace omrex
