// The frame shared by the commands that make a new partition or permutation: the report
// block, the new object, its label and the log line. For the workers of partition_ops.cpp
// and partition_pair_ops.cpp; other code calls those workers.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "model/core/objects.h"
#include "model/core/reldecl.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

struct SelectorModel;
// Adds the label of a new object to the selector's items and shows it as its text.
void ShowInSelector(SelectorModel& selector, const clu1* c);

// The warning when a result of n entries does not fit in memory.
void ShowWarningOutOfMemory(int64_t n);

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

// Runs one command: opens the report block with the title, creates the result in the list
// of its kind (it becomes that list's current object, through current), lets fill set the
// values (fill may write report lines), sets the label to number + labelText(number) + " ("
// + dimension + ")", appends logText(number) after "C " or "P " + number to the session
// log, calls after (lines that follow the log line) and closes the block. When memory runs
// out the result is dropped (its number given back, the previous current object restored)
// and a warning shown. Returns the result, nullptr on failure.
template <class Fill, class Label, class Log, class After>
kazclu RunPartitionCommand(const PartitionCommand& cmd, kazclu& current, Fill&& fill,
                           Label&& labelText, Log&& logText, After&& after) {
  kazclu& head = cmd.partition ? PartitionList : PermutationList;
  BeginReport(cmd.title);
  const kazclu previous = current;
  kazclu c = nullptr;
  try {
    c = NewPartition(head, current, cmd.dimension, cmd.partition);
    fill(*c);
  } catch (const std::bad_alloc&) {
    if (c) {
      DisposePartition(head, c, cmd.partition ? "partition " : "permutation ", DisposeReport::No,
                       GiveBack::Yes);
    }
    current = ListContains(head, previous) ? previous : nullptr;
    ShowWarningOutOfMemory(cmd.dimension);
    EndInfoReport();
    return nullptr;
  }
  const std::string number = IntStr(c->oznaka_tabele);
  c->vsebina = number + labelText(number) + " (" + IntStr(cmd.dimension) + ")";
  WriteSessionLog((cmd.partition ? "C " : "P ") + number + logText(number));
  after();
  EndReport();
  return c;
}

template <class Fill, class Label, class Log>
kazclu RunPartitionCommand(const PartitionCommand& cmd, kazclu& current, Fill&& fill,
                           Label&& labelText, Log&& logText) {
  return RunPartitionCommand(cmd, current, fill, labelText, logText, [] {});
}

}  // namespace omrex
