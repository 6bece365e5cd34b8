// Interval lists and small shared services: the lists such as [1-3,6,10-*] with which
// users and log lines name sets of classes, relations, times and ranks; the renaming dialog
// of object labels; the write test of a directory; the one object output file; the
// byte-order-mark test; relation labels and the Info report on multiple relations; the
// start value of the vertex shape symbols.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/reldecl.h"
#include "model/text/textfile.h"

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
// Asks for a list (one-field input dialog pre-filled with text); on OK the answer with
// blanks turned into commas is in text. True on OK.
bool AskClusterList(const std::string& caption, const std::string& prompt, std::string& text);
// Asks "Change name" / "Enter new name", pre-filled with the title of the label
// (ListEntryTitle). title := the answer on OK, the old title on Cancel.
void AskNewName(const std::string& label, std::string& title);

// True when no file can be created and deleted in the directory (a temporary file with
// the prefix "rwro" is made and removed). Shows no message.
bool IsDirectoryWriteProtected(const std::string& directory);

// ---------------------------------------------------------------- the object output file
// True when the object file being read began with the byte-order mark, or the one being
// written is written as UTF-8.
extern bool UnicodeFile;

// The one shared object output file. The object writers open it with the encoding of
// the file (and set UnicodeFile to match), write through WriteOutputLine and
// WriteOutputText, and close it; the project writer keeps it open for all its sections.
// close() reports any failed write.
TextFileWriter& OutputWriter();
// Closes the shared output file and clears UnicodeFile; for start-up and tests.
void ResetObjectOutput();

// Writes text and a line end (LF) to the shared output file.
void WriteOutputLine(std::string_view text);
// Writes text without a line end to the shared output file.
void WriteOutputText(std::string_view text);

// True exactly when the file opens and its first three bytes are EF BB BF.
bool FileHasUTF8BOM(const std::string& fileName);

// ---------------------------------------------------------------- relations and symbols
// The label of relation k (net1::mulnet) enclosed in double quotes; empty when relation k
// has no label. Costs O(log R) for R labels.
std::string RelationLabel(int32_t k, const RelationLabelMap& relationLabels);

// The Info report on the relations of CurrentNetwork: arcs, edges and their total per
// relation number from the smallest to the largest, rows with a total of at least minimum.
// minimum < 0 asks for it first. False on Cancel, when the listing is stopped, or without
// a current network. Logs "N n INFOMULNET n minimum (dim)" when the listing was complete.
bool MultipleRelationsInfo(int32_t minimum);
inline constexpr std::string_view kMultipleRelationsInfoKeyword = "INFOMULNET";

// Options().PartitionSymbols := the ten vertex-shape symbols of classes 0 to 9.
void InitShapeSymbols();

}  // namespace omrex
