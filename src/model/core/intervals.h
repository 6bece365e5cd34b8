// Interval lists: the lists such as [1-3,6,10-*] with which users and log lines name sets
// of classes, relations, times and ranks; beside them the write test of a directory and the
// quoted label of a relation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- interval lists
// A closed interval [lo, hi]; a parsed list keeps the intervals in the order of the text.
// An open upper end is hi = MissingValue.
struct IntervalNode {
  int32_t lo = 0;
  int32_t hi = 0;
  IntervalNode* next = nullptr;
};

// Appends the intervals of text to list (start with nil). Everything before the first "["
// is skipped (no "[": no intervals); items up to the closing "]" (or the end of the text)
// are separated by "," or "/", blanks ignored. "n" is [n, n]; "a-b" is [a, b], [a,
// MissingValue] when the part after "-" holds "*", [b, MissingValue] when the part before
// it begins with "from". Numbers that do not read count as 0, so [] gives [0, 0]. Never fails.
void ParseClusterList(const std::string& text, IntervalNode*& list);
// True when ParseClusterList reads every item of text as it is written: each item is empty,
// holds "?" (a list still to be asked), is an integer, or is "a-b" whose ends are integers or
// empty, the upper one "*" or the lower one "from". A number that does not read ("nan", "1.5", one
// past 32 bits) makes it false. Text without "[" holds no items and reads.
bool IntervalListReads(std::string_view text);
// True when lo <= v <= hi for some interval of the list (5-3 holds nothing).
bool InIntervalList(int32_t v, const IntervalNode* list);
// Frees all nodes; list := nil.
void FreeIntervalList(IntervalNode*& list);

// A parsed interval list that frees itself.
class IntervalList {
 public:
  IntervalList() = default;
  explicit IntervalList(const std::string& text) { ParseClusterList(text, head_); }
  ~IntervalList() { FreeIntervalList(head_); }
  IntervalList(const IntervalList&) = delete;
  IntervalList& operator=(const IntervalList&) = delete;
  bool Contains(int32_t v) const { return InIntervalList(v, head_); }
  const IntervalNode* Head() const { return head_; }

 private:
  IntervalNode* head_ = nullptr;
};

// Replaces every blank by a comma, so that "1 3 5" reads as three items.
void SpacesToCommas(std::string& text);

// True when no file can be created and deleted in the directory (a temporary file with
// the prefix "rwro" is made and removed). Shows no message.
bool IsDirectoryWriteProtected(const std::string& directory);

// ---------------------------------------------------------------- relation labels
// The label of relation k (net1::mulnet) enclosed in double quotes; empty when relation k
// has no label. Costs O(log R) for R labels.
std::string RelationLabel(int32_t k, const RelationLabelMap& relationLabels);

}  // namespace omrex
