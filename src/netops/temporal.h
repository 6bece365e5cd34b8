// Temporal networks: vertices and lines whose description or label ends with a time record
// " [" items "]" saying at which integer time points they are active (items a-b, a, a-*;
// "," or "/" between them). Nothing else marks a network as temporal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/intervals.h"
#include "model/core/reldecl.h"

namespace omrex {

// The parsed time records of a network's vertices (1..n, entry 0 unused) or of its lines in
// the order of the line ring from the first line. An object without a record has an empty
// list and is never active. Valid while the network's lines are unchanged.
using TimeIntervalLists = std::vector<std::unique_ptr<IntervalList>>;
TimeIntervalLists VertexTimeIntervalLists(const net1& N);
TimeIntervalLists LineTimeIntervalLists(const net1& N);

// The text of a line's label (empty without one).
const std::string& LineLabelText(const lines* l);
// The description of vertex v (empty without vertex data).
const std::string& VertexDescription(const net1& N, int32_t v);
// Everything before the blank that precedes the first "[" (the whole text without "[").
std::string TextBeforeTimeRecord(std::string_view text);

// The first interval of the list whose lower (upper) bound is t, or nil.
const IntervalNode* IntervalStartingAt(int32_t t, const IntervalNode* list);
const IntervalNode* IntervalEndingAt(int32_t t, const IntervalNode* list);
// Raises last to every lower bound and finite upper bound of the lists.
void ExtendLastTimePoint(const TimeIntervalLists& lists, int32_t& last);
// Lowers first (raises last) to every lower bound and finite upper bound of the lists.
void ExtendTimeRange(const TimeIntervalLists& lists, int32_t& first, int32_t& last);

// True when every vertex description and line label of the current network holds "[" and
// "]"; otherwise warns about the first one that does not (false without a network, silently).
bool CheckTimeRecords();

// Operations > Add Time Intervals determined by Partitions: every description of the
// current network gets " [C1(v)-C2(v)]", every line label " [1-*]"; in place, ADDTIMEINT.
// False (nothing changed) when the dimensions differ.
bool AddTimeIntervalsByPartitions(kazclu second);

// Generate in Time: networks of the current network at time points first, first + step, ...
// up to last (downwards when first > last), or one network of the interval first..last;
// with a partition and a vector of the same vertices carried along.
struct NetworksInTimeParams {
  bool withPartition = false;
  bool withVector = false;
  bool onlyDifferent = false;
  bool interval = false;
  int32_t first = 1;
  int32_t last = 1;
  int32_t step = 1;
};
bool GenerateNetworksInTime(const NetworksInTimeParams& p);
bool AskGenerateNetworksInTime(NetworksInTimeParams p);

// Network > Temporal Network > Info: per time point the active vertices, arcs and edges;
// rows with fewer than minimum vertices are left out; minimum < 0 asks the parameters.
bool InfoTemporalNetwork(int32_t minimum);

}  // namespace omrex
