// The steps shared by the commands that make a new partition or permutation: the report
// block, the new object, its label and the log line. For the workers of partition_ops.cpp,
// partition_pair_ops.cpp and vertexid_ops.cpp; other code calls those workers.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/objects.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {


// A class value that counts as missing.
inline bool IsMissingClass(int64_t v) { return v >= MissingValue - 1; }

// v cut into the range of the class values.
inline int32_t ClampClass(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The number of entries of a partition's value array that may be read: its dimension, cut
// to what the array holds.
inline int32_t Entries(const clu1& c) {
  const int64_t held = static_cast<int64_t>(c.p.size()) - 1;
  return static_cast<int32_t>(c.dimen < held ? (c.dimen > 0 ? c.dimen : 0) : held);
}

// What a command makes: a partition (prefix "C" in the log) or a permutation ("P").
struct PartitionCommand {
  std::string title;        // report title
  bool partition = true;    // the kind of the result
  int32_t dimension = 0;    // of the result
};

// Makes the result of one command: opens the report block with the title, creates the
// result in the list of its kind (it becomes that list's current object, through current),
// lets fill set the values (fill may write report lines), labels it number + labelText +
// " (" + dimension + ")", writes logLine(number) to the session log, calls after (lines
// that follow the log line) and closes the block. When memory runs out on the way, the
// command frame (InCommandFrame) disposes the half-made result and closes the block.
template <class Fill, class Log, class After>
clu1& MakePartitionResult(const PartitionCommand& cmd, kazclu& current, Fill&& fill,
                          const std::string& labelText, Log&& logLine, After&& after) {
  BeginReport(cmd.title);
  clu1& c = *NewPartition(cmd.partition ? PartitionList : PermutationList, current,
                          cmd.dimension, cmd.partition);
  fill(c);
  c.vsebina = IntStr(c.oznaka_tabele) + labelText + " (" + IntStr(cmd.dimension) + ")";
  WriteSessionLog(logLine(c.oznaka_tabele));
  after();
  EndReport();
  return c;
}

template <class Fill, class Log>
clu1& MakePartitionResult(const PartitionCommand& cmd, kazclu& current, Fill&& fill,
                          const std::string& labelText, Log&& logLine) {
  return MakePartitionResult(cmd, current, fill, labelText, logLine, [] {});
}

}  // namespace omrex
