// The partition commands as command records: everything the Partition and Partitions menus
// and the partition rows of Operations reach (constant, identity and random partitions,
// binarizing, fusing and renumbering clusters, arithmetic on two and three partitions,
// extraction, insertion, expansion, intersection, reordering and functional composition,
// the Info reports and the comparison of two partitions), the partitions made from
// permutations, VertexID objects and hierarchies, and the partition lines of the session
// log that other places write (reading, writing, disposal, edited values, names).
//
// Each log line's arguments are one struct below: the command writes its line with Format,
// replay reads it back with Parse (the tokens after the keyword). Numbers that a user may
// give a sign (cluster numbers, constants) are read with their sign.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/commands/command_record.h"
#include "model/commands/partition_compare.h"

namespace omrex {

class MacroLine;

// The records of the partition commands, in menu order.
std::span<const CommandRecord> PartitionCommands();

// ---------------------------------------------------------------- files and editing
// The file, disposal and name lines use the shared ObjectFileLog, ObjectDisposeLog and
// ObjectNameLog (object_commands.h).

// "C c PUT v x": the value x typed for vertex v in the partition window. Parse is false
// when either is not an integer.
struct PartitionPutLog {
  int32_t partition = 0;
  int32_t vertex = 0;
  int32_t value = 0;

  OMREX_LOG_ARGS(PartitionPutLog);
};

// ---------------------------------------------------------------- one partition
// "C r BIN c [list] (n)".
struct BinarizeLog {
  int32_t result = 0;
  int32_t partition = 0;
  std::string list;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(BinarizeLog);
};

// "C r FUSECL c k [list] (n)": the clusters of the list fused into cluster k.
struct FuseClustersLog {
  int32_t result = 0;
  int32_t partition = 0;
  int32_t cluster = 0;
  std::string list;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(FuseClustersLog);
};

// "C r CAN c [z] (n)": z 0 when 0 is a cluster number like any other, else 1.
struct CanonicalLog {
  int32_t result = 0;
  int32_t partition = 0;
  bool zeroIsClass = false;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(CanonicalLog);
};

// "X r KEY s (n)": result r made from the one object s (CANDECR from a partition, ORBITS and
// MAKEIDPAR from a permutation or VertexID object, HIEPAR from a hierarchy).
struct FromObjectLog {
  char letter = 'C';
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(FromObjectLog);
};

// "C r MAKEPERMPAR p [k] (n)": k consecutive blocks along permutation p.
struct PermutationBlocksLog {
  int32_t result = 0;
  int32_t permutation = 0;
  int32_t classes = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(PermutationBlocksLog);
};

// "C r EXPANDID2PART p m (m)": size is the token of the dimension (a number, N, C or V for
// the size of the current network, partition or vector, or "?" to ask it).
struct ExpandIdsLog {
  int32_t result = 0;
  int32_t ids = 0;
  std::string size;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(ExpandIdsLog);
};

// ---------------------------------------------------------------- partitions of a size
// "C r CONSTANTC x (n)", and "C r NULLC (n)" for the constant 0 (read only: older logs).
// The dimension is a token: a number, or N, C or V for the size of the current network,
// partition or vector.
struct ConstantPartitionLog {
  bool null = false;
  int32_t result = 0;
  int32_t value = 0;
  std::string dimension;

  OMREX_LOG_ARGS(ConstantPartitionLog);
};

// "C r IDPART (n)", the dimension a token as above.
struct IdentityPartitionLog {
  int32_t result = 0;
  std::string dimension;

  OMREX_LOG_ARGS(IdentityPartitionLog);
};

// "C r RANDOMC k (n)".
struct RandomPartitionLog {
  int32_t result = 0;
  int32_t classes = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(RandomPartitionLog);
};

// "C r RANDOMC2M rows columns rowClasses columnClasses (n)".
struct RandomTwoModeLog {
  int32_t result = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  int32_t rowClasses = 0;
  int32_t columnClasses = 0;

  OMREX_LOG_ARGS(RandomTwoModeLog);
};

// ---------------------------------------------------------------- two and three objects
// "X r KEY a b (n)": result r of the objects a and b (ADDP, MINP, MAXP, INTERSECTP, FUSEP,
// REORPART and the functional compositions; FUNCCOMPPERMPERM makes a permutation, letter
// P, when its two permutations have one dimension).
struct TwoObjectLog {
  char letter = 'C';
  std::string keyword;
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(TwoObjectLog);
};

// "C r KEY a b k (n)": COVERWITHP (b covers a as cluster k) and EXPP (a expanded along b,
// cluster k not shrunk).
struct PairAndClusterLog {
  std::string keyword;
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(PairAndClusterLog);
};

// "C r EXTP a b [list] (m)": the values of a where b lies in the list.
struct ExtractLog {
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  std::string list;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(ExtractLog);
};

// "C r MERGEP a b s (n)": b where s is not 0, else a.
struct MergeLog {
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t selector = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(MergeLog);
};

// "C r EXPPEXT into by inserted [list] (n)": inserted put into into where by lies in the
// list.
struct InsertLog {
  int32_t result = 0;
  int32_t into = 0;
  int32_t by = 0;
  int32_t inserted = 0;
  std::string list;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(InsertLog);
};

// ---------------------------------------------------------------- Info
// "C c INFOCLU1 c N k start minimum (n)" when a network of the partition's dimension is
// current, else "C c INFOCLU2 c k start minimum (n)".
struct InfoPartitionLog {
  int32_t partition = 0;
  bool withNetwork = false;
  int32_t network = 0;
  int32_t k = 0;
  int32_t start = 0;
  int32_t minFrequency = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(InfoPartitionLog);
};

// "C a INFO2CLU1 a b (n)" (crosstabulation) or "C a INFO2CLU2 a b (n)" (rank correlation);
// any digit but 1 after INFO2CLU reads as the rank correlation.
struct PartitionsInfoLog {
  PartitionComparison comparison = PartitionComparison::Crosstab;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(PartitionsInfoLog);
};

}  // namespace omrex
