// The simplification commands as the menu, replay and Repeat Last Command run them
// (simplify.h has the algorithms).
#pragma once

#include <span>
#include <string_view>

#include "model/replay/command_record.h"
#include "netops/simplify.h"

namespace omrex {

// Removes the loops (loops true) or merges the multiple lines by mode of N in place, in
// its own report block ("Removing loops" or "Removing multiple lines"); no label, no log
// line. True when at least one line was removed.
bool RemoveLoopsAndMultipleLines(kaz& N, bool loops, MergeRule mode);

struct SimplifyParams {
  bool copy = false;   // work on a copy of N
  bool loops = false;  // remove loops (DLOOPS) instead of merging multiple lines
  bool log = true;     // write the log line
  MergeRule mode = MergeRule::Sum;
};
// Remove > Loops and Remove > Multiple Lines (DLOOPS, SIMPLS, SIMPLD, SIMPLMIN, SIMPLMAX,
// SIMPLSINGLE). True when a line was removed; then the result is labelled. A copy that
// changed nothing is disposed (its number not given back) and N names the source again.
// The log line is written when log is set, also in place when nothing was removed.
bool SimplifyNetwork(kaz& N, const SimplifyParams& p);

struct BidirectedParams {
  bool copy = false;
  PairValue mode = PairValue::Sum;
  bool log = true;  // the report block is written in either case
};
// Arcs->Edges > Bidirected only (BATOESUM, BATOEMIN, BATOEMAX).
bool BidirectedArcsToEdges(kaz& N, const BidirectedParams& p);
// Bidirected Arcs -> Arc (BATOAMAX, BATOAMIN). A network with multiple lines is refused
// with "Remove multiple lines first!" before anything is copied; false.
bool BidirectedArcsToSingleArc(kaz& N, bool copy, KeepArc mode);

// The label texts of Arcs->Edges > All followed by a simplification ("Symmetrizing (SUM) of
// N", ...).
std::string_view SymmetrizingText(MergeRule mode);

// The records of these commands.
std::span<const CommandRecord> SimplifyCommands();

}  // namespace omrex
