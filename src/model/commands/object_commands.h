// The permutation, cluster and hierarchy commands as command records: everything the
// Permutation, Permutations, Cluster and Hierarchy menus reach, the VertexID commands, the
// clusters, permutations and hierarchies made from partitions, and the lines of these
// objects that other places write (edited values, names, the node edits of the hierarchy
// window). The lines of reading, writing and disposal are the object files'
// (model/files/object_file_logs.h); their replays and the name lines are in
// model/commands/object_replay.h.
//
// Each log line's arguments are one struct below: the command writes its line with Format,
// replay reads it back with Parse (the tokens after the keyword).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/core/object_lists.h"
#include "model/replay/macro_objects.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_record.h"
#include "model/commands/object_replay.h"
#include "model/files/object_file_logs.h"

namespace omrex {

class MacroLine;

// The records, in menu order.
std::span<const CommandRecord> PermutationCommands();
std::span<const CommandRecord> ClusterCommands();
std::span<const CommandRecord> HierarchyCommands();

// ---------------------------------------------------------------- files and editing
// "P p PUT v x": the value x typed for vertex v in the permutation window. Parse is false
// when either is not an integer.
struct PermutationPutLog {
  int32_t permutation = 0;
  int32_t vertex = 0;
  int32_t value = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('P', &PermutationPutLog::permutation, kPutKeyword),
      fields::SignedInt(&PermutationPutLog::vertex), fields::SignedInt(&PermutationPutLog::value));
  // Parse written out: a line whose vertex or value is not an integer is refused.
  OMREX_LOG_ARGS(PermutationPutLog);
};

// "P p SELECT" (or SELECT2): the permutation current for the Info command that follows.
struct PermutationSelectLog {
  static constexpr std::string_view kKeyword = "SELECT";
  static constexpr std::string_view kSecondKeyword = "SELECT2";
  std::string keyword = std::string(kKeyword);
  int32_t permutation = 0;

  static constexpr auto kFields = LogFields(fields::StartKeyword(
      'P', &PermutationSelectLog::permutation, &PermutationSelectLog::keyword));
  OMREX_LOG_FIELDS(PermutationSelectLog);
  static std::vector<PermutationSelectLog> Samples();
};

// ---------------------------------------------------------------- permutations
// "P r IDPERM first (n)": the identity from first on; the dimension is a token (a number,
// or N, C or V for the size of the current network, partition or vector).
struct IdentityPermutationLog {
  static constexpr std::string_view kKeyword = "IDPERM";
  int32_t result = 0;
  int32_t first = 1;
  std::string dimension;

  static constexpr auto kFields =
      LogFields(fields::Start('P', &IdentityPermutationLog::result),
                fields::Int(&IdentityPermutationLog::first), fields::Open('('),
                fields::SignedWord(&IdentityPermutationLog::dimension), fields::Close(')'));
  OMREX_LOG_FIELDS(IdentityPermutationLog);
  static std::vector<IdentityPermutationLog> Samples();
};

// "P r RNDP  (n)", the dimension a token as above.
struct RandomPermutationLog {
  static constexpr std::string_view kKeyword = "RNDP";
  int32_t result = 0;
  std::string dimension;

  static constexpr auto kFields = LogFields(
      fields::Start('P', &RandomPermutationLog::result), fields::Blank(), fields::Open('('),
      fields::SignedWord(&RandomPermutationLog::dimension), fields::Close(')'));
  OMREX_LOG_FIELDS(RandomPermutationLog);
  static std::vector<RandomPermutationLog> Samples();
};

// "P r RNDP2M [rows] (n)": rows "N" is the first-mode size of the current network, "C" the
// dimension of the current partition; the dimension a token as above.
struct RandomTwoModePermutationLog {
  static constexpr std::string_view kKeyword = "RNDP2M";
  int32_t result = 0;
  std::string rows;
  std::string dimension;

  static constexpr auto kFields = LogFields(
      fields::Start('P', &RandomTwoModePermutationLog::result), fields::Open('['),
      fields::SignedWord(&RandomTwoModePermutationLog::rows), fields::Close(']'), fields::Open('('),
      fields::SignedWord(&RandomTwoModePermutationLog::dimension), fields::Close(')'));
  OMREX_LOG_FIELDS(RandomTwoModePermutationLog);
  static std::vector<RandomTwoModePermutationLog> Samples();
};

// "X r KEY s [list] (n)": result r made from the vertices of partition s whose class lies
// in the list (MCLS a cluster, MKPERQVL a VertexID object).
struct SelectedClassesLog {
  static constexpr std::string_view kClusterKeyword = "MCLS";
  static constexpr std::string_view kVertexIdKeyword = "MKPERQVL";
  char letter = 'S';
  std::string keyword;
  int32_t result = 0;
  int32_t partition = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Head(&SelectedClassesLog::letter, &SelectedClassesLog::result,
                   &SelectedClassesLog::keyword),
      fields::Int(&SelectedClassesLog::partition), fields::List(&SelectedClassesLog::list),
      fields::Dim(&SelectedClassesLog::dimension));
  OMREX_LOG_FIELDS(SelectedClassesLog);
  static std::vector<SelectedClassesLog> Samples();
  static constexpr LogObject<SelectedClassesLog> kObjects[] = {
      {'C', &SelectedClassesLog::partition}};
};

// "P r PERADJQVL p c [list] (n)": the values of VertexID object p at the vertices of
// partition c whose class lies in the list.
struct SubVertexIdsLog {
  static constexpr std::string_view kKeyword = "PERADJQVL";
  int32_t result = 0;
  int32_t ids = 0;
  int32_t partition = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('P', &SubVertexIdsLog::result), fields::Int(&SubVertexIdsLog::ids),
                fields::Int(&SubVertexIdsLog::partition), fields::List(&SubVertexIdsLog::list),
                fields::Dim(&SubVertexIdsLog::dimension));
  OMREX_LOG_FIELDS(SubVertexIdsLog);
  static std::vector<SubVertexIdsLog> Samples();
  static constexpr LogObject<SubVertexIdsLog> kObjects[] = {
      {'P', &SubVertexIdsLog::ids}, {'C', &SubVertexIdsLog::partition}};
};

// ---------------------------------------------------------------- clusters
// "S r EMPTYCLS (0)" and "S r COMCLS (n)": the size a token (a number, or N, C or V for the
// size of the current network, partition or vector).
struct ClusterOfSizeLog {
  static constexpr std::string_view kEmptyKeyword = "EMPTYCLS";
  static constexpr std::string_view kCompleteKeyword = "COMCLS";
  std::string keyword;
  int32_t result = 0;
  std::string size;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('S', &ClusterOfSizeLog::result, &ClusterOfSizeLog::keyword),
                fields::Open('('), fields::SignedWord(&ClusterOfSizeLog::size), fields::Close(')'));
  OMREX_LOG_FIELDS(ClusterOfSizeLog);
  static std::vector<ClusterOfSizeLog> Samples();
};

// "S r RANDOMCLS maximum (k)": k random vertices of 1..maximum; maximum a token as above.
struct RandomClusterLog {
  static constexpr std::string_view kKeyword = "RANDOMCLS";
  int32_t result = 0;
  std::string maximum;
  int32_t count = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('S', &RandomClusterLog::result),
                fields::SignedWord(&RandomClusterLog::maximum), fields::Dim(&RandomClusterLog::count));
  OMREX_LOG_FIELDS(RandomClusterLog);
  static std::vector<RandomClusterLog> Samples();
};

// "S r HIECLS h [name] (size)": the name is the text between the "[" and the last "]"
// before the line's last " (", so names may hold blanks and delimiters. Parse is false when
// the brackets are missing.
struct HierarchyClusterLog {
  static constexpr std::string_view kKeyword = "HIECLS";
  int32_t result = 0;
  int32_t hierarchy = 0;
  std::string name;
  int32_t size = 0;

  // Written out: the name runs from the "[" to the last "]" before the size, which no field
  // reads.
  OMREX_LOG_ARGS(HierarchyClusterLog);
};

// "S s ADDCLS v" and "S s DELCLS v": vertex v added to or deleted from cluster s in the
// cluster window.
struct ClusterMemberLog {
  static constexpr std::string_view kAddKeyword = "ADDCLS";
  static constexpr std::string_view kAddPartitionKeyword = "ADDCLSP";
  static constexpr std::string_view kDeleteKeyword = "DELCLS";
  std::string keyword;
  int32_t cluster = 0;
  int32_t vertex = 0;

  bool Adds() const { return keyword.starts_with(kAddKeyword); }
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('S', &ClusterMemberLog::cluster, &ClusterMemberLog::keyword),
                fields::Int(&ClusterMemberLog::vertex));
  OMREX_LOG_FIELDS(ClusterMemberLog);
  static std::vector<ClusterMemberLog> Samples();
};

// ---------------------------------------------------------------- hierarchies
// "H r MHIE c s (n)", MHIEUP or MHIEDN (nested, higher clusters in lower or not): s 1 when
// single vertices have nodes, 2 when not (the answers Yes and No; replay reads any other s
// as 2).
struct HierarchyFromPartitionLog {
  static constexpr std::string_view kKeyword = "MHIE";
  static constexpr std::string_view kUpKeyword = "MHIEUP";
  static constexpr std::string_view kDownKeyword = "MHIEDN";
  std::string keyword = std::string(kKeyword);
  int32_t result = 0;
  int32_t partition = 0;
  bool singleVertices = false;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('H', &HierarchyFromPartitionLog::result,
                                     &HierarchyFromPartitionLog::keyword),
                fields::Int(&HierarchyFromPartitionLog::partition),
                fields::IsFlag(&HierarchyFromPartitionLog::singleVertices, 1, 2),
                fields::Dim(&HierarchyFromPartitionLog::dimension));
  OMREX_LOG_FIELDS(HierarchyFromPartitionLog);
  static std::vector<HierarchyFromPartitionLog> Samples();
  static constexpr LogObject<HierarchyFromPartitionLog> kObjects[] = {
      {'C', &HierarchyFromPartitionLog::partition}};
};

// "H h CHNAME [old,new] (n)" and "H h CHTYPE [name,type] (n)": the node edits of the
// hierarchy window, names written with "," and "]" as character references. Parse is false
// when the comma or the "]" is missing.
struct NodeEditLog {
  static constexpr std::string_view kTypeKeyword = "CHTYPE";
  static constexpr std::string_view kNameKeyword = "CHNAME";
  std::string keyword;
  int32_t hierarchy = 0;
  std::string first;
  std::string second;
  int32_t dimension = 0;

  // Written out: the names are split at the first comma and the "]" after it, which no field
  // reads.
  OMREX_LOG_ARGS(NodeEditLog);
};

// "H h HIERDENDRO n "file" mode (n)": hierarchy h drawn with the labels (mode 1) or numbers
// (mode 2, the dialog's second filter, and any other mode a line holds) of network n.
struct DendrogramLog {
  static constexpr std::string_view kKeyword = "HIERDENDRO";
  int32_t hierarchy = 0;
  int32_t network = 0;
  std::string file;
  int32_t mode = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('H', &DendrogramLog::hierarchy), fields::Int(&DendrogramLog::network),
                fields::File(&DendrogramLog::file), fields::Int(&DendrogramLog::mode),
                fields::Dim(&DendrogramLog::dimension));
  OMREX_LOG_FIELDS(DendrogramLog);
  static std::vector<DendrogramLog> Samples();
  static constexpr LogObject<DendrogramLog> kObjects[] = {
      {'H', &DendrogramLog::hierarchy}, {'N', &DendrogramLog::network}};
};

// File > Hierarchy > Export as Dendrogram to EPS: writes CurrentHierarchy as a dendrogram,
// one row per leaf with the label (mode 1) or the number (other modes) of its vertex in
// CurrentNetwork, brackets at horizontal positions proportional to the dissimilarities. The
// drawing parameters come from the Options (Edit3 vertical step, Edit4 font size, Edit6
// start, Edit7 total width, Edit8 line width, Edit5 and Edit9 minimum and maximum distance,
// Edit15 label length; 0 or a text that is no number gives the default). ".eps" is appended
// when the name's 4th-last character is not ".". The inner nodes get the identifiers
// 10000000 + k (the root k = 1) and keep them. Refused with a warning, before any file is
// made: no hierarchy with a network of its dimension, a root name without "[", a node with
// more than two children, an inner node with fewer than two, a leaf whose vertex is not in
// the network, and a minimum distance equal to the maximum. Logs
// "H h HIERDENDRO n "file" mode (dim)". False when refused or when the file could not be
// written.
bool ExportDendrogramEps(const std::string& fileName, int32_t mode);

// "H h INFOHIE h minimum (n)".
struct InfoHierarchyLog {
  static constexpr std::string_view kKeyword = "INFOHIE";
  int32_t result = 0;
  int32_t hierarchy = 0;
  int32_t minFrequency = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('H', &InfoHierarchyLog::result), fields::Int(&InfoHierarchyLog::hierarchy),
      fields::FieldInt(&InfoHierarchyLog::minFrequency), fields::Dim(&InfoHierarchyLog::dimension));
  OMREX_LOG_FIELDS(InfoHierarchyLog);
  static std::vector<InfoHierarchyLog> Samples();
  static constexpr LogObject<InfoHierarchyLog> kObjects[] = {{'H', &InfoHierarchyLog::hierarchy}};
};

}  // namespace omrex
