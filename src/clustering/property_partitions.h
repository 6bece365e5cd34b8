// Partitions read off the vertices (equal labels, equal descriptions, the two modes of a
// 2-mode network, labels matching a regular expression), expansions of a partition over
// the lines (greedy growth with merging, influence areas) and R-enumeration, which
// renumbers the vertices by the average positions of their neighbourhoods. Partitions and
// permutations are 1-based with N.dimen values ([0] unused).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Classes 1, 2, ... in the byte order of the labels (descriptions); equal texts share a
// class. O(n log n).
std::vector<int32_t> PartitionByLabels(const net1& N);
std::vector<int32_t> PartitionByDescriptions(const net1& N);
// 1 for the vertices of the first mode (1..dimen2), 2 for the others.
std::vector<int32_t> PartitionTwoModes(const net1& N);

// The message of PCRE2 for a pattern that does not compile; empty when it compiles.
std::string RegexCompileError(std::string_view pattern);
// 1 for every vertex whose label holds a non-empty match of the pattern (UTF-8, case
// counts), 0 otherwise; a match that runs into the library's match or depth limit counts
// as no match. The pattern must compile.
std::vector<int32_t> PartitionByRegExp(const net1& N, std::string_view pattern);

// Greedy growth, depth passes over the vertices classified at the start of each pass: along
// every line in mode, an unclassified neighbour takes the vertex's class, and a
// neighbour of another class takes the vertex's whole class into its own. Merges cost
// nearly constant time (union-find over the class values); the passes stop early when one
// changes nothing, which the following passes could not change either.
std::vector<int32_t> GreedyPartition(const net1& N, std::span<const int32_t> start, int32_t depth,
                                     uint8_t mode);
// Influence areas: the vertices of class 1 or more, in decreasing order of class, grow
// breadth-first along the lines in mode into the vertices of class 0. Linear.
std::vector<int32_t> InfluencePartition(const net1& N, std::span<const int32_t> start, uint8_t mode);

struct REnumerationStep {
  int32_t step = 0;
  double value = 0;
};
struct REnumerationResult {
  std::vector<int32_t> permutation;  // position of every vertex
  double startValue = 0;
  REnumerationStep last;
};
// The sum over all lines of the squared differences of the positions of their ends.
double REnumerationValue(const net1& N, std::span<const int32_t> position);
// At most steps renumberings while each lowers the value: every vertex is placed by the
// average position of itself and its neighbours along the lines in mode (weighted by the
// degrees in mode 2); ties of the averages keep the order of the vertex numbers. Each
// step costs one pass over the lines and one sort; stepDone is called after each step.
REnumerationResult REnumerate(const net1& N, std::span<const int32_t> start, int32_t steps,
                              bool weighted, uint8_t mode,
                              const std::function<void(const REnumerationStep&)>& stepDone = {});

}  // namespace omrex
