// Commands that combine the current partition with a second (and third) partition, or a
// partition with a permutation: extraction and re-insertion of the vertices of selected
// clusters, merging, covering, element-wise sum, minimum and maximum, fusion, expansion of
// a partition of a shrunken network, intersection, reordering and functional composition.
//
// Each worker opens a report block with its title, creates the result in the list of its
// kind (it becomes current), labels it number + a description + " (" + dimension + ")",
// logs and closes the block. Missing codes are the values from MissingValue - 1 upward;
// a result without a value gets MissingValue - 1. Workers check the dimensions and
// permutations they rely on, with the menu's warnings, and create nothing when a check
// fails; without their input objects they return false silently. All are linear in the
// dimensions (IntersectPartitions expected linear, through a hash table).
#pragma once

#include <cstdint>
#include <string>

#include "model/core/records.h"

namespace omrex {

struct SelectorModel;

// Two partitions (C1 and C2), or two permutations (P and P2).
struct PartitionPair {
  const clu1* first = nullptr;
  const clu1* second = nullptr;
};
// C1, C2 and C3.
struct PartitionTriple {
  const clu1* first = nullptr;
  const clu1* second = nullptr;
  const clu1* third = nullptr;
};

// The values of first at the vertices whose value in second lies in the bracketed list,
// in vertex order. Log EXTP.
bool ExtractSubPartition(const PartitionPair& c, const std::string& listText);
// second where third is not 0, else first. Log MERGEP.
bool MergePartitions(const PartitionTriple& c);
// k where second is not 0, else first. Log COVERWITHP.
bool CoverPartition(const PartitionPair& c, int32_t k);
// Sum, missing when either is missing. Log ADDP.
bool AddPartitions(const PartitionPair& c);
// The smaller value. Log MINP.
bool MinPartitions(const PartitionPair& c);
// The larger value; a missing value loses to the other. Log MAXP.
bool MaxPartitions(const PartitionPair& c);
// first followed by second (any dimensions); second's classes are shifted behind first's
// unless they already lie above them; missing codes are copied unchanged. Log FUSEP.
bool FusePartitions(const PartitionPair& c);
// The permutation P followed by P2 shifted by the dimension of P. Log FUSEPERM.
bool FusePermutations(const PartitionPair& p);
// Expands first, a partition of the network shrunk by second in which cluster k was not
// shrunk, to the vertices of second. When second names more shrunken vertices than first
// has, warns "Number in second partition too big!" at the first vertex that does not fit;
// the result keeps the values set before it (the rest 0) and is labelled and logged. Log
// EXPP.
bool ExpandPartition(const PartitionPair& c, int32_t k);
// Inserts first (a partition of the subnetwork extracted by the clusters list of third)
// into second: walking the vertices, those whose value in third lies in the list take the
// next value of first, the others keep second's. When first's dimension is not the number
// of such vertices, a message and false (no report block). Log EXPPEXT.
bool InsertPartition(const PartitionTriple& c, const std::string& listText);
// Whether first's dimension is the number of vertices whose value in third lies in the list.
bool InsertedPartitionFits(const PartitionTriple& c, const std::string& listText);
// One class for each distinct pair of values, numbered by first appearance; the report
// lists the pairs. Log INTERSECTP.
bool IntersectPartitions(const PartitionPair& c);
// CurrentPartition reordered by CurrentPermutation (valid, of equal dimension): the value
// at v is C[P[v]]. Log REORPART.
bool ReorderPartition();
// P[C[v]] for CurrentPartition C and CurrentPermutation P (valid). Log FUNCCOMPPARTPERM.
bool ComposePartitionPermutation();
// C[P[v]] for CurrentPermutation P (valid) and CurrentPartition C. Log FUNCCOMPPERMPART.
bool ComposePermutationPartition();
// second[first[v]]. Log FUNCCOMPPARTPART.
bool ComposePartitions(const PartitionPair& c);
// P2[P[v]]; a permutation when the dimensions are equal, else a partition.
// Log FUNCCOMPPERMPERM with the prefix of the result's kind.
bool ComposePermutations(const PartitionPair& p);

// The dialog and check routines of the Partitions and Permutations menus. They take C1 =
// CurrentPartition (P = CurrentPermutation) and find C2, C3 (P2) by the labels the
// selectors show; on success the new label is added to the selector and shown as its
// text. A cluster list asked for starts from defaultList and the answer is left there.
struct SelectorTexts {
  std::string second;
  std::string third;
};
enum class PartitionArithmetic { Add = 1, Min = 2, Max = 3 };

bool AskExtractSubPartition(const std::string& secondText, SelectorModel& selector,
                            std::string& defaultList);
bool AskMergePartitions(const SelectorTexts& texts, SelectorModel& selector);
bool AskCoverPartition(const std::string& secondText, SelectorModel& selector);
bool AskPartitionArithmetic(const std::string& secondText, SelectorModel& selector,
                            PartitionArithmetic operation);
bool AskFusePartitions(const std::string& secondText, SelectorModel& selector);
bool AskFusePermutations(const std::string& secondText, SelectorModel& selector);
bool AskExpandPartition(const std::string& secondText, SelectorModel& selector);
bool AskInsertPartition(const SelectorTexts& texts, SelectorModel& selector,
                        std::string& defaultList);
bool AskIntersectPartitions(const std::string& secondText, SelectorModel& selector);

}  // namespace omrex
