// The Info reports on partitions, hierarchies, clusters, permutations, VertexID objects and
// vectors: value ranges, highest or lowest values, frequency tables and summary
// statistics. Each opens an Info report block, stores its scalars in ReportedConstants and
// writes one log line; none creates an object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/records.h"

namespace omrex {

// The start rank that makes InfoNetwork and InfoVector ask k and start with the dialog
// "Input 1 or 2 numbers" (the menu passes it; replay passes the recorded values).
inline constexpr int32_t AskHighLow = 1000000000;

// The log line "P " + number + " SELECT" of the current permutation, when one exists.
// Written before the log line of every Info command that may list vertices.
void LogPermutationSelect();

// The answers the Info Partition dialog remembers (the Tag and Hint of the menu item
// Clustering3): the minimum frequency and the highest/lowest text. The minimum starts at
// 1, the smallest the dialog accepts, so the dialog can be accepted as it first shows.
struct InfoPartitionMemory {
  int32_t minimumFrequency = 1;
  std::string highLow;
};
InfoPartitionMemory& InfoPartitionAnswers();

// What Info Partition lists: the |k| highest (k > 0) or lowest (k < 0) values from rank
// start on, and the rows of the frequency table of at least minFrequency vertices (every
// class number from the lowest to the highest when minFrequency is below 1).
struct InfoPartitionArgs {
  int32_t k = 0;
  int32_t start = 1;
  int32_t minFrequency = 1;
};
// Value range, the highest or lowest values and the frequency table of CurrentPartition, as
// args say. Only present classes are counted, so class numbers up to 999999997 cost
// nothing; negative classes come before 0. False without a partition. O(n log n).
bool InfoPartition(const InfoPartitionArgs& args);
// Asks the minimum frequency and the highest/lowest values ("Info Partition", pre-filled
// from InfoPartitionAnswers), then InfoPartition. False without a partition or on Cancel
// (no output then).
bool AskInfoPartition();

// The same distribution over the `num` counts of the top-level nodes of CurrentHierarchy,
// whose names must read as non-zero integers. minFrequency < 0 asks it ("Info Hierarchy"; a
// negative answer counts as 0).
bool InfoHierarchy(int32_t minFrequency);

// Dimension, lowest and highest vertex number of a cluster.
bool InfoCluster(const skupina* cluster);

// The number of orbits (cycles) of a permutation, or " This is not a valid permutation.".
bool InfoPermutation(const clu1* permutation);

// Dimension, lowest and highest value of a VertexID object (missing codes included).
bool InfoVertexID(const clu1* permutation);

// The values the vector Info lists: the |k| highest (k > 0) or lowest (k < 0) from rank
// start on, none for k = 0; start = AskHighLow asks k and start.
struct InfoVectorRanks {
  int32_t k = 0;
  int32_t start = 1;
};

// Range, the listed highest or lowest values, sum, mean, median, standard deviation,
// quantiles and a class table of CurrentVector. Constant values give only the message
// "All vector values are equal to ...". The class boundaries come from boundaries when it
// holds them (replay), otherwise from the dialog; the log line has them as answered (empty
// when no table was made). False without a vector, on Cancel, for constant values or when
// every value is missing.
bool InfoVector(InfoVectorRanks ranks, const std::string& boundaries = {});

// The Info report on the relations of CurrentNetwork: arcs, edges and their total per
// relation number from the smallest to the largest, rows with a total of at least minimum.
// Without a minimum (the menu, and a replayed line holding one below 0) it is asked first; a
// given one, negative included, is taken as it stands and logged. False on Cancel, when the
// listing is stopped, or without a current network. Logs "N n INFOMULNET n minimum (dim)"
// when the listing was complete.
bool MultipleRelationsInfo(std::optional<int32_t> minimum);
inline constexpr std::string_view kMultipleRelationsInfoKeyword = "INFOMULNET";

}  // namespace omrex
