// The disposal of objects with its report block and log line, and the questions before it.
// The object lists and numbers are the bottom layer's (model/core); the report and the
// session log that a disposal writes are not.
#pragma once

#include <string>

#include "model/core/object_lists.h"
#include "model/core/records.h"

namespace omrex {

enum class DisposeReport : bool { No = false, Yes = true };

// Disposes a partition (kind "partition ") or permutation (any other kind) from the list
// whose head is given; obj is left at the list head. Writes "C n DC (dim)" / "P n DP (dim)"
// to the log when reporting, with "1" appended to the keyword when the number is given back.
void DisposePartition(kazclu& head, kazclu& obj, const std::string& kind, DisposeReport report,
                      GiveBack giveBack);
bool AskDisposePartition(kazclu& head, kazclu& obj, const std::string& kind);

void DisposeVector(kazvec& head, kazvec& current, DisposeReport report, GiveBack giveBack);
bool AskDisposeVector(kazvec& head, kazvec& current);

void DisposeCluster(kazsku& head, kazsku& current, DisposeReport report, GiveBack giveBack);
bool AskDisposeCluster(kazsku& head, kazsku& current);

void DisposeHierarchy(kazhi& head, kazhi& current, DisposeReport report, GiveBack giveBack);
bool AskDisposeHierarchy(kazhi& head, kazhi& current);

// Removes N from NetworkList and frees it; N becomes the head of the list. withReport writes
// the report block and the log line "N n DN (dim)" ("DN1" when the number is given back).
void DisposeNetwork(kaz& N, bool withReport, bool releaseNumber);
// Asks "Dispose network <label> ?"; on Yes disposes with report.
bool ConfirmDisposeNetwork(kaz& N);

}  // namespace omrex
