// Temporal networks: vertices and lines whose description or label ends with a time record
// " [" items "]" saying at which integer time points they are active (items a-b, a, a-*;
// "," or "/" between them). Nothing else marks a network as temporal. The commands are in
// temporal_commands.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/intervals.h"
#include "model/core/records.h"

namespace omrex {

// The parsed time records of a network's vertices (1..n, entry 0 unused) or of its lines in
// the order of the line ring from the first line. An object without a record has an empty
// list and is never active, and so has one with an empty record " []". Valid while the
// network's lines are unchanged.
using TimeIntervalLists = std::vector<std::unique_ptr<IntervalList>>;
TimeIntervalLists VertexTimeIntervalLists(const net1& N);
TimeIntervalLists LineTimeIntervalLists(const net1& N);

// The text of a line's label (empty without one).
const std::string& LineLabelText(const lines* l);
// The description of vertex v (empty without vertex data).
const std::string& VertexDescriptionText(const net1& N, int32_t v);
// Everything before the blank that precedes the first "[" (the whole text without "[").
std::string TextBeforeTimeRecord(std::string_view text);

// The first interval of the list whose lower (upper) bound is t, or nil.
const IntervalNode* IntervalStartingAt(int32_t t, const IntervalNode* list);
const IntervalNode* IntervalEndingAt(int32_t t, const IntervalNode* list);
// Raises last to every lower bound and finite upper bound of the lists.
void ExtendLastTimePoint(const TimeIntervalLists& lists, int32_t& last);
// Lowers first (raises last) to every lower bound and finite upper bound of the lists.
void ExtendTimeRange(const TimeIntervalLists& lists, int32_t& first, int32_t& last);

// The first vertex (vertex > 0) or else the first line of the ring (line) whose description
// or label lacks "[" or "]"; neither when every one has both.
struct TimeRecordFault {
  int32_t vertex = 0;
  const lines* line = nullptr;
};
TimeRecordFault FindMissingTimeRecord(const net1& N);

// Every description of N (vertices with data) gets " [first(v)-second(v)]" and every line
// label " [1-*]", in place; equal new descriptions (labels) share one text when share says
// so. progress(percent) every 10000 vertices and lines.
struct TimeLabelSharing {
  bool vertices = false;
  bool lines = false;
};
void AddTimeIntervals(kaz N, std::span<const int32_t> first, std::span<const int32_t> second,
                      const TimeLabelSharing& share, const std::function<void(double)>& progress);

// The active vertices, arcs and edges of N (its time records parsed in vertexLists and
// lineLists) at time points first..last; a line is active when it and both its ends are. row(count) gets every time point with at least minimum active
// vertices, in order, and ends the walk by returning false (then the result is false).
// Counts are computed where an interval starts or ends only.
struct TemporalCount {
  int32_t time = 0, vertices = 0, arcs = 0, edges = 0;
};
bool ForEachTemporalCount(const net1& N, const TimeIntervalLists& vertexLists,
                          const TimeIntervalLists& lineLists, int32_t first, int32_t last,
                          int32_t minimum, const std::function<bool(const TemporalCount&)>& row);

}  // namespace omrex
