// Fragment search: every occurrence of a small connected network (the fragment) in another
// (the searched network). The fragment's lines are numbered breadth-first from its vertex
// 1, each with the vertex it was reached from (its anchor); a backtracking search from
// every start vertex matches them in that order, each candidate taken from the lines at
// the image of its anchor, so the search never leaves the neighbourhood of what is
// matched. Every mapping is enumerated; a complete one is tested (induced, negative lines,
// distinct vertices, a vertex set seen before) and recorded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/core/records.h"
#include "model/core/vertex_sets.h"

namespace omrex {

struct FragmentOptions {
  bool labeled = false;          // classes must agree
  bool induced = true;           // occurrences are induced subnetworks
  bool checkValues = false;      // matched lines have equal values
  bool checkRelations = false;   // matched lines have equal relation numbers
  bool sameVerticesOnce = true;  // an occurrence on the vertex set of an earlier one is dropped
  bool repeatingAllowed = false; // two fragment vertices may land on one vertex
  bool negativeNotAllowed = false;  // subgraph search: no negative line inside an occurrence
};

// The breadth-first numbering of the fragment's lines from its vertex 1.
struct FragmentLine {
  int32_t anchor = 0, far = 0;  // fragment vertices
  bool edge = false;
  bool leavesAnchor = true;     // an arc from the anchor (for arcs)
  double value = 0;
  int32_t relation = 1;
};
struct FragmentNumbering {
  std::vector<FragmentLine> lines;
  bool connected = false;  // every line and vertex was reached
};
FragmentNumbering NumberFragmentLines(const net1& fragment);

struct FragmentSearchInput {
  const net1* fragment = nullptr;
  const net1* searched = nullptr;
  std::span<const int32_t> fragmentClasses;  // labeled: 1-based, fragment.dimen values
  std::span<const int32_t> searchedClasses;  // labeled: 1-based, searched.dimen values
  const std::vector<int32_t>* starts = nullptr;  // null: every vertex; else these in order
  FragmentOptions options;
  int32_t markVertex = 0;  // a fragment vertex whose images are counted, 0 for none
};

struct FragmentSearchResult {
  int64_t count = 0;
  std::vector<int32_t> occurrences;  // per searched vertex (1-based)
  std::vector<int32_t> marking;      // per searched vertex, with a mark vertex
  VertexSetList vertexSets;  // each occurrence's vertices, ascending, in the order found
  std::vector<uint8_t> matchedLines;  // by line id of the searched network
  bool stopped = false;      // the check asked to stop: the starts after startsDone were not tried
  int64_t startsDone = 0;
  int64_t starts = 0;        // the start vertices the search tries
};

// How far a search is: the start vertices finished of all it tries, about how much of the
// next one is done (from the candidates of its first lines already tried), and the
// candidate lines examined so far.
struct FragmentSearchProgress {
  int64_t startsDone = 0;
  int64_t starts = 0;
  int64_t candidates = 0;
  double within = 0.0;
};
// A check is called after every start vertex and after every kFragmentCheckEvery candidate
// lines inside one; it returns false to stop the search, which keeps what it found.
inline constexpr int64_t kFragmentCheckEvery = int64_t{1} << 22;
using FragmentSearchCheck = std::function<bool(const FragmentSearchProgress&)>;

// Runs the search; progress(count) after every 100th occurrence, check (when given) as
// said above. The fragment must be connected and the searched network without loops.
FragmentSearchResult SearchFragmentOccurrences(const FragmentSearchInput& in,
                                               const std::function<void(int64_t)>& progress = {},
                                               const FragmentSearchCheck& check = {});

}  // namespace omrex
