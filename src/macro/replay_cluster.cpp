// Replay of the cluster lines ("S"): files, disposal, the Info report, clusters from
// partitions and hierarchies, empty, complete and random clusters, and the editing of
// members and labels (clusters from vector values replay through their command records).
// Keywords of commands not built yet are unknown commands.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"
#include "model/files/cluster_files.h"
#include "model/commands/cluster_ops.h"
#include "model/session/dialogs.h"
#include "model/commands/info_objects.h"
#include "model/core/objects.h"
#include "model/core/stacks.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

bool ReadLine(MacroLine& line, const MacroSlotOffsets&) {
  return ReadObjectFile('S', line.FileField());
}

bool WriteLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'S', o.cluster)) return false;
  std::string file = line.FileField();
  if (!WriterFileName('S', file)) return false;
  WriteClusterFile(CurrentCluster, file);
  return true;
}

bool DisposeLine(MacroLine& line, const MacroSlotOffsets& o, GiveBack giveBack) {
  if (!MapRecorded(line, 'S', o.cluster)) return false;
  DisposeCluster(ClusterList, CurrentCluster, DisposeReport::Yes, giveBack);
  return true;
}

bool FromPartitionLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  std::string list;
  if (!ReadClusterListArgument(line, list)) return false;
  ClusterFromPartition(CurrentCluster, CurrentPartition, list);
  return true;
}

// HIECLS H [name]: the name is the text between the "[" and the last "]" before the
// line's last " (", so names may hold blanks and delimiters.
bool FromHierarchyLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'H', o.hierarchy)) return false;
  const std::string& text = line.Text();
  const size_t open = text.find('[', line.Position() - 1);
  size_t end = text.rfind(" (");
  if (end == std::string::npos || end < open) end = text.size();
  const size_t close = open == std::string::npos ? std::string::npos : text.rfind(']', end);
  if (open == std::string::npos || close == std::string::npos || close < open)
    return FailLine("Error in line: " + EchoedLine(text));
  std::string name = text.substr(open + 1, close - open - 1);
  if (PlayingMacro && !InputQuery1Single("Extracting Cluster", "Select Cluster", name)) return false;
  return ClusterFromHierarchy(name);
}

// After a member change the label's size: its text after the last "(" becomes the size.
void RelabelSize(skupina& s) {
  const size_t open = s.vsebina.rfind('(');
  if (open != std::string::npos) s.vsebina = s.vsebina.substr(0, open + 1) + IntStr(s.dimen) + ")";
}

bool MemberLine(MacroLine& line, const MacroSlotOffsets& o, bool add) {
  if (!MapRecorded(line, 'S', o.cluster)) return false;
  skupina& s = *CurrentCluster;
  const int32_t v = line.Int();
  if (add) {
    if (IntRingAddUnique(s.k, v)) ++s.dimen;
  } else if (IntRingContains(s.k, v)) {
    IntRingDelete(s.k, v);
    --s.dimen;
  }
  RelabelSize(s);
  RelogLine(line);
  return true;
}

// A largest vertex number: "N", "C" or "V" the dimension of the current network,
// partition or vector; otherwise the number, asked again in interactive replay.
bool ReadSize(MacroLine& line, const std::string& caption, const std::string& prompt,
              int32_t& n) {
  return ReadDimension(line, "NCV", caption, prompt, n);
}

bool CompleteLine(MacroLine& line, const MacroSlotOffsets&) {
  int32_t n = 0;
  if (!ReadSize(line, "Create Complete Cluster", "Dimension of Cluster", n)) return false;
  CompleteCluster(n);
  return true;
}

bool RandomLine(MacroLine& line, const MacroSlotOffsets&) {
  int32_t n = 0;
  if (!ReadSize(line, "Creating Random Cluster", "Maximum Value (Dimension of Network)", n))
    return false;
  int32_t k = line.Int();
  if (!AskIntegerIfPlaying("Creating Random Cluster", "Number of Random Vertices", k)) return false;
  RandomCluster(n, k);
  return true;
}

bool RenameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'S', o.cluster)) return false;
  RenameFromLine('S', line);
  return true;
}

const std::vector<ReplayRow>& Rows() {
  using L = MacroLine;
  using O = MacroSlotOffsets;
  static const std::vector<ReplayRow> rows = {
      {"RDS", false, ReadLine},
      {"WS", false, WriteLine},
      {"DS", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::No); }},
      {"DS1", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::Yes); }},
      {"INFOCLS", false,
       [](L& l, const O& o) {
         if (!MapRecorded(l, 'S', o.cluster)) return false;
         InfoCluster(CurrentCluster);
         return true;
       }},
      {"MCLS", false, FromPartitionLine},
      {"HIECLS", false, FromHierarchyLine},
      {"EMPTYCLS", false, [](L&, const O&) { EmptyCluster(); return true; }},
      {"DELCLS", false, [](L& l, const O& o) { return MemberLine(l, o, false); }},
      {"ADDCLS", true, [](L& l, const O& o) { return MemberLine(l, o, true); }},
      {"COMCLS", false, CompleteLine},
      {"CLSNAME", false, RenameLine},
      {"RANDOMCLS", false, RandomLine},
  };
  return rows;
}

}  // namespace

bool RunClusterMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine(Rows(), line, offsets);
}

}  // namespace omrex
