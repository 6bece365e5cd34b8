// The fragment search of Networks > Fragment (First in Second) and of the Find button of
// the Options window's "Type of Fragment" group.
#pragma once

#include <cstdint>
#include <span>

#include "clustering/fragments.h"
#include "model/replay/command_record.h"

namespace omrex {

struct FragmentRun {
  FragmentOptions options;
  bool clusterOnly = false;  // fragment vertex 1 lands only on the current cluster's vertices
  bool extract = true;       // also the subnetwork of the matched lines
  bool retainAll = false;    // that subnetwork keeps every vertex
  bool hierarchy = true;     // a hierarchy with a node per occurrence
};

// The options of the "Type of Fragment" group.
FragmentRun FragmentRunFromOptions();

// Searches the current network as a fragment in searched: a new current partition of the
// occurrences of every vertex, the hierarchy of occurrences, the marking vector (when a
// fragment vertex is labelled with a positive integer) and the extracted subnetwork, with
// the FRAG* log line; ReportedConstants[1] := the number found. A refusal (a warning) makes
// nothing. A long search reports every few seconds how many start vertices are done and
// about how long the rest takes, and asks every 10^10 candidate lines whether to go on; when
// told to stop (a batch run answers No) it says so and keeps what it found.
bool FindFragments(const FragmentRun& run, const net1* searched, const clu1* first, const clu1* second);
// Tests ask the question after this many candidate lines (0: the usual interval).
void SetFragmentQuestionIntervalForTests(int64_t candidates);
// The Find button: the group's options, the second network and second partition of the
// main window's selectors.
bool SearchFragments();

std::span<const CommandRecord> FragmentCommands();

}  // namespace omrex
