// The log lines of the partition commands (partition_commands.h): the structs of their
// arguments, which the commands write with Format and replay reads with Parse (the tokens
// after the keyword). Numbers that a user may give a sign (cluster numbers, constants) are
// read with their sign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_record.h"

namespace omrex {

class MacroLine;

// What Partitions > Info computes; its number follows INFO2CLU in the log.
enum class PartitionComparison : uint8_t {
  Crosstab = 1,  // "Cramer's V, Rajski, Adjusted Rand Index"
  Rank = 2,      // "Spearman Rank Correlation"
};

// ---------------------------------------------------------------- files and editing
// The file, disposal and name lines use the shared ObjectFileLog, ObjectDisposeLog and
// ObjectNameLog (object_replay.h).

// "C c PUT v x": the value x typed for vertex v in the partition window. Parse is false
// when either is not an integer.
struct PartitionPutLog {
  int32_t partition = 0;
  int32_t vertex = 0;
  int32_t value = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('C', &PartitionPutLog::partition, kPutKeyword),
      fields::SignedInt(&PartitionPutLog::vertex), fields::SignedInt(&PartitionPutLog::value));
  // Parse written out: a line whose vertex or value is not an integer is refused.
  OMREX_LOG_ARGS(PartitionPutLog);
};

// ---------------------------------------------------------------- one partition
// "C r BIN c [list] (n)".
struct BinarizeLog {
  static constexpr std::string_view kKeyword = "BIN";
  int32_t result = 0;
  int32_t partition = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &BinarizeLog::result), fields::Int(&BinarizeLog::partition),
                fields::List(&BinarizeLog::list), fields::Dim(&BinarizeLog::dimension));
  OMREX_LOG_FIELDS(BinarizeLog);
  static std::vector<BinarizeLog> Samples();
  static constexpr LogObject<BinarizeLog> kObjects[] = {{'C', &BinarizeLog::partition}};
};

// "C r FUSECL c k [list] (n)": the clusters of the list fused into cluster k.
struct FuseClustersLog {
  static constexpr std::string_view kKeyword = "FUSECL";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t cluster = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('C', &FuseClustersLog::result), fields::Int(&FuseClustersLog::partition),
      fields::SignedInt(&FuseClustersLog::cluster), fields::List(&FuseClustersLog::list),
      fields::Dim(&FuseClustersLog::dimension));
  OMREX_LOG_FIELDS(FuseClustersLog);
  static std::vector<FuseClustersLog> Samples();
  static constexpr LogObject<FuseClustersLog> kObjects[] = {{'C', &FuseClustersLog::partition}};
};

// "C r CAN c [z] (n)": z 0 when 0 is a cluster number like any other, else 1; replay reads
// any other z as 1.
struct CanonicalLog {
  static constexpr std::string_view kKeyword = "CAN";
  int32_t result = 0;
  int32_t partition = 0;
  bool zeroIsClass = false;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &CanonicalLog::result), fields::Int(&CanonicalLog::partition),
                fields::Open('['), fields::IsFlag(&CanonicalLog::zeroIsClass, 0, 1),
                fields::Close(']'), fields::Dim(&CanonicalLog::dimension));
  OMREX_LOG_FIELDS(CanonicalLog);
  static std::vector<CanonicalLog> Samples();
  static constexpr LogObject<CanonicalLog> kObjects[] = {{'C', &CanonicalLog::partition}};
};

// "X r KEY s (n)": result r made from the one object s (CANDECR from a partition, ORBITS and
// MAKEIDPAR from a permutation or VertexID object, HIEPAR from a hierarchy).
struct FromObjectLog {
  static constexpr std::string_view kCanonicalDecreasingKeyword = "CANDECR";
  static constexpr std::string_view kOrbitsKeyword = "ORBITS";
  static constexpr std::string_view kVertexIdPartitionKeyword = "MAKEIDPAR";
  static constexpr std::string_view kHierarchyPartitionKeyword = "HIEPAR";
  static constexpr std::string_view kInverseKeyword = "INVPERM";
  static constexpr std::string_view kMirrorKeyword = "MIRRORPERM";
  static constexpr std::string_view kPermutationInfoKeyword = "INFOPERM";
  static constexpr std::string_view kVertexIdInfoKeyword = "INFOVERTEXID";
  static constexpr std::string_view kPartitionPermutationKeyword = "MPER";
  static constexpr std::string_view kVertexIdKeyword = "MVERTID";
  static constexpr std::string_view kHierarchyPermutationKeyword = "HIEPERM";
  static constexpr std::string_view kClusterInfoKeyword = "INFOCLS";
  char letter = 'C';
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Head(&FromObjectLog::letter, &FromObjectLog::result, &FromObjectLog::keyword),
      fields::Int(&FromObjectLog::source), fields::Dim(&FromObjectLog::dimension));
  OMREX_LOG_FIELDS(FromObjectLog);
  static std::vector<FromObjectLog> Samples();
};
// The object of a FromObjectLog, of the command's kind.
template <char Kind>
inline constexpr LogObject<FromObjectLog> kFromObjectObjects[] = {{Kind, &FromObjectLog::source}};

// "C r MAKEPERMPAR p [k] (n)": k consecutive blocks along permutation p.
struct PermutationBlocksLog {
  static constexpr std::string_view kKeyword = "MAKEPERMPAR";
  int32_t result = 0;
  int32_t permutation = 0;
  int32_t classes = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &PermutationBlocksLog::result),
                fields::Int(&PermutationBlocksLog::permutation), fields::Open('['),
                fields::Int(&PermutationBlocksLog::classes), fields::Close(']'),
                fields::Dim(&PermutationBlocksLog::dimension));
  OMREX_LOG_FIELDS(PermutationBlocksLog);
  static std::vector<PermutationBlocksLog> Samples();
  static constexpr LogObject<PermutationBlocksLog> kObjects[] = {
      {'P', &PermutationBlocksLog::permutation}};
};

// "C r EXPANDID2PART p m (m)": size is the token of the dimension (a number, N, C or V for
// the size of the current network, partition or vector, or "?" to ask it).
struct ExpandIdsLog {
  static constexpr std::string_view kKeyword = "EXPANDID2PART";
  int32_t result = 0;
  int32_t ids = 0;
  std::string size;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &ExpandIdsLog::result), fields::Int(&ExpandIdsLog::ids),
                fields::SignedWord(&ExpandIdsLog::size), fields::Dim(&ExpandIdsLog::dimension));
  OMREX_LOG_FIELDS(ExpandIdsLog);
  static std::vector<ExpandIdsLog> Samples();
  static constexpr LogObject<ExpandIdsLog> kObjects[] = {{'P', &ExpandIdsLog::ids}};
};

// ---------------------------------------------------------------- partitions of a size
// "C r CONSTANTC x (n)", and "C r NULLC (n)" for the constant 0 (read only: older logs).
// The dimension is a token: a number, or N, C or V for the size of the current network,
// partition or vector.
struct ConstantPartitionLog {
  static constexpr std::string_view kKeyword = "CONSTANTC";
  static constexpr std::string_view kNullKeyword = "NULLC";
  bool null = false;
  int32_t result = 0;
  int32_t value = 0;
  std::string dimension;

  // Written out: the NULLC line has no value, which a field list does not say.
  OMREX_LOG_ARGS(ConstantPartitionLog);
};

// "C r IDPART (n)", the dimension a token as above.
struct IdentityPartitionLog {
  static constexpr std::string_view kKeyword = "IDPART";
  int32_t result = 0;
  std::string dimension;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &IdentityPartitionLog::result), fields::Open('('),
                fields::SignedWord(&IdentityPartitionLog::dimension), fields::Close(')'));
  OMREX_LOG_FIELDS(IdentityPartitionLog);
  static std::vector<IdentityPartitionLog> Samples();
};

// "C r RANDOMC k (n)".
struct RandomPartitionLog {
  static constexpr std::string_view kKeyword = "RANDOMC";
  int32_t result = 0;
  int32_t classes = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(fields::Start('C', &RandomPartitionLog::result),
                                            fields::Int(&RandomPartitionLog::classes),
                                            fields::Dim(&RandomPartitionLog::dimension));
  OMREX_LOG_FIELDS(RandomPartitionLog);
  static std::vector<RandomPartitionLog> Samples();
};

// "C r RANDOMC2M rows columns rowClasses columnClasses (n)".
struct RandomTwoModeLog {
  static constexpr std::string_view kKeyword = "RANDOMC2M";
  int32_t result = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  int32_t rowClasses = 0;
  int32_t columnClasses = 0;

  // Written out: the size it ends with is rows + columns, no value of its own; replay reads
  // it only as a number.
  OMREX_LOG_ARGS(RandomTwoModeLog);
};

// ---------------------------------------------------------------- two and three objects
// "X r KEY a b (n)": result r of the objects a and b (ADDP, MINP, MAXP, INTERSECTP, FUSEP,
// REORPART and the functional compositions; FUNCCOMPPERMPERM makes a permutation, letter
// P, when its two permutations have one dimension).
struct TwoObjectLog {
  static constexpr std::string_view kAddKeyword = "ADDP";
  static constexpr std::string_view kMinKeyword = "MINP";
  static constexpr std::string_view kMaxKeyword = "MAXP";
  static constexpr std::string_view kIntersectKeyword = "INTERSECTP";
  static constexpr std::string_view kFuseKeyword = "FUSEP";
  static constexpr std::string_view kReorderKeyword = "REORPART";
  static constexpr std::string_view kPartitionPartitionKeyword = "FUNCCOMPPARTPART";
  static constexpr std::string_view kPartitionPermutationKeyword = "FUNCCOMPPARTPERM";
  static constexpr std::string_view kPermutationPartitionKeyword = "FUNCCOMPPERMPART";
  static constexpr std::string_view kPermutationPermutationKeyword = "FUNCCOMPPERMPERM";
  static constexpr std::string_view kFusePermutationsKeyword = "FUSEPERM";
  char letter = 'C';
  std::string keyword;
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Head(&TwoObjectLog::letter, &TwoObjectLog::result, &TwoObjectLog::keyword),
                fields::Int(&TwoObjectLog::first), fields::Int(&TwoObjectLog::second),
                fields::Dim(&TwoObjectLog::dimension));
  OMREX_LOG_FIELDS(TwoObjectLog);
  static std::vector<TwoObjectLog> Samples();
};
// The objects of a TwoObjectLog: the first current, the second in its role.
template <char First, char Second, ObjectRole SecondRole = ObjectRole::Current>
inline constexpr LogObject<TwoObjectLog> kTwoObjects[] = {
    {First, &TwoObjectLog::first}, {Second, &TwoObjectLog::second, SecondRole}};

// "C r KEY a b k (n)": COVERWITHP (b covers a as cluster k) and EXPP (a expanded along b,
// cluster k not shrunk).
struct PairAndClusterLog {
  static constexpr std::string_view kCoverKeyword = "COVERWITHP";
  static constexpr std::string_view kExpandKeyword = "EXPP";
  std::string keyword;
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::StartKeyword('C', &PairAndClusterLog::result, &PairAndClusterLog::keyword),
      fields::Int(&PairAndClusterLog::first), fields::Int(&PairAndClusterLog::second),
      fields::SignedInt(&PairAndClusterLog::cluster), fields::Dim(&PairAndClusterLog::dimension));
  OMREX_LOG_FIELDS(PairAndClusterLog);
  static std::vector<PairAndClusterLog> Samples();
  static constexpr LogObject<PairAndClusterLog> kObjects[] = {
      {'C', &PairAndClusterLog::first}, {'C', &PairAndClusterLog::second, ObjectRole::Second}};
};

// "C r EXTP a b [list] (m)": the values of a where b lies in the list.
struct ExtractLog {
  static constexpr std::string_view kKeyword = "EXTP";
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &ExtractLog::result), fields::Int(&ExtractLog::first),
                fields::Int(&ExtractLog::second), fields::List(&ExtractLog::list),
                fields::Dim(&ExtractLog::dimension));
  OMREX_LOG_FIELDS(ExtractLog);
  static std::vector<ExtractLog> Samples();
  static constexpr LogObject<ExtractLog> kObjects[] = {
      {'C', &ExtractLog::first}, {'C', &ExtractLog::second, ObjectRole::Second}};
};

// "C r MERGEP a b s (n)": b where s is not 0, else a.
struct MergeLog {
  static constexpr std::string_view kKeyword = "MERGEP";
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t selector = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &MergeLog::result), fields::Int(&MergeLog::first),
                fields::Int(&MergeLog::second), fields::Int(&MergeLog::selector),
                fields::Dim(&MergeLog::dimension));
  OMREX_LOG_FIELDS(MergeLog);
  static std::vector<MergeLog> Samples();
  static constexpr LogObject<MergeLog> kObjects[] = {{'C', &MergeLog::first},
                                                     {'C', &MergeLog::second, ObjectRole::Second},
                                                     {'C', &MergeLog::selector, ObjectRole::Third}};
};

// "C r EXPPEXT into by inserted [list] (n)": inserted put into into where by lies in the
// list.
struct InsertLog {
  static constexpr std::string_view kKeyword = "EXPPEXT";
  int32_t result = 0;
  int32_t into = 0;
  int32_t by = 0;
  int32_t inserted = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &InsertLog::result), fields::Int(&InsertLog::into),
                fields::Int(&InsertLog::by), fields::Int(&InsertLog::inserted),
                fields::List(&InsertLog::list), fields::Dim(&InsertLog::dimension));
  OMREX_LOG_FIELDS(InsertLog);
  static std::vector<InsertLog> Samples();
  static constexpr LogObject<InsertLog> kObjects[] = {
      {'C', &InsertLog::into},
      {'C', &InsertLog::by, ObjectRole::Second},
      {'C', &InsertLog::inserted, ObjectRole::Third}};
};

// ---------------------------------------------------------------- Info
// "C c INFOCLU1 c N k start minimum (n)" when a network of the partition's dimension is
// current, else "C c INFOCLU2 c k start minimum (n)".
struct InfoPartitionLog {
  static constexpr std::string_view kKeyword = "INFOCLU";  // and "1" or "2"
  int32_t partition = 0;
  bool withNetwork = false;
  int32_t network = 0;
  int32_t k = 0;
  int32_t start = 0;
  int32_t minFrequency = 0;
  int32_t dimension = 0;

  // Written out: the digit after the keyword says whether the network is there, and the
  // partition is written twice.
  OMREX_LOG_ARGS(InfoPartitionLog);
};

// "C a INFO2CLU1 a b (n)" (crosstabulation) or "C a INFO2CLU2 a b (n)" (rank correlation);
// any digit but 1 after INFO2CLU reads as the rank correlation.
struct PartitionsInfoLog {
  static constexpr std::string_view kKeyword = "INFO2CLU";  // and the comparison
  static constexpr std::string_view kCrosstabKeyword = "INFO2CLU1";
  PartitionComparison comparison = PartitionComparison::Crosstab;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  // Written out: the comparison is the digit that ends the keyword, and the first partition
  // is written twice.
  OMREX_LOG_ARGS(PartitionsInfoLog);
  static constexpr LogObject<PartitionsInfoLog> kObjects[] = {
      {'C', &PartitionsInfoLog::first}, {'C', &PartitionsInfoLog::second, ObjectRole::Second}};
};

}  // namespace omrex
