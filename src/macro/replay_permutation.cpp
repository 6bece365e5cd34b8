// Replay of the permutation lines ("P"), VertexID objects included: files, names and
// values, SELECT lines, the Info reports, permutations of a given size and from
// partitions, permutations and hierarchies, and the VertexID commands.
// Keywords of commands not built yet are unknown commands.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"
#include "model/session/dialogs.h"
#include "model/commands/hierarchy.h"
#include "model/commands/info_objects.h"
#include "model/files/partition_files.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/windows/partition_window.h"
#include "model/text/text_routines.h"
#include "model/commands/vertexid_ops.h"

namespace omrex {
namespace {

bool ReadLine(MacroLine& line, const MacroSlotOffsets&) {
  return ReadObjectFile('P', line.FileField());
}

bool WriteLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'P', o.permutation)) return false;
  std::string file = line.FileField();
  if (!WriterFileName('P', file)) return false;
  WritePartitionFile(CurrentPermutation, file, false);
  return true;
}

bool DisposeLine(MacroLine& line, const MacroSlotOffsets& o, GiveBack giveBack) {
  if (!MapRecorded(line, 'P', o.permutation)) return false;
  DisposePartition(PermutationList, CurrentPermutation, "permutation ", DisposeReport::Yes,
                   giveBack);
  return true;
}

bool PutLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'P', o.permutation)) return false;
  if (!ApplyPartitionPut(CurrentPermutation, line.Text(), line.Position()))
    return FailLine("Error in line: " + EchoedLine(line.Text()));
  RelogLine(line);
  return true;
}

bool RenameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'P', o.permutation)) return false;
  RenameFromLine('P', line);
  return true;
}

template <class F>
ReplayHandler OnRecorded(F worker) {
  return [worker](MacroLine& line, const MacroSlotOffsets& o) {
    if (!MapRecorded(line, 'P', o.permutation)) return false;
    worker();
    return true;
  };
}

bool IdentityLine(MacroLine& line, const MacroSlotOffsets&) {
  const int32_t first = line.Int();
  int32_t n = 0;
  if (!ReadDimension(line, "NCV", "Create Identity Permutation", "Dimension of Permutation", n))
    return false;
  IdentityPermutation({n, first});
  return true;
}

bool RandomLine(MacroLine& line, const MacroSlotOffsets&) {
  int32_t n = 0;
  if (!ReadDimension(line, "NCV", "Creating Random 1-Mode Permutation",
                     "Dimension of Permutation", n))
    return false;
  CreateRandomPermutation(n);
  return true;
}

// RNDP2M rows dim: rows "N" is the first-mode size of the current network, "C" the
// dimension of the current partition.
bool Random2ModeLine(MacroLine& line, const MacroSlotOffsets&) {
  const std::string rowsToken = line.Token();
  int32_t rows = ValInt(rowsToken);
  if (rowsToken == "N") rows = CurrentNetwork ? CurrentNetwork->dimen2 : 0;
  if (rowsToken == "C") rows = CurrentPartition ? CurrentPartition->dimen : 0;
  const std::string dimToken = line.Token();
  int32_t n = 0;
  const bool letter =
      !dimToken.empty() && (dimToken[0] == 'N' || dimToken[0] == 'C' || dimToken[0] == 'V');
  if (letter || !PlayingMacro) {
    DimensionFromToken(dimToken, "NCV", "", "", n);  // asks nothing here
  } else {
    n = ValInt(dimToken);
    if (!InputInteger("Creating Random 2-Mode Permutation", "Dimension of Permutation", n) ||
        !InputInteger("Creating Random 2-Mode Permutation", "Number of vertices in the first subset",
                      rows))
      return false;
  }
  CreateRandomPermutation2Mode({n, rows});
  return true;
}

bool TwoPermutations(MacroLine& line, const MacroSlotOffsets& o, PartitionPair& p) {
  if (!MapNext(line, 'P', o.permutation)) return false;
  p.first = CurrentPermutation;
  if (!MapNext(line, 'P', o.permutation)) return false;
  p.second = CurrentPermutation;
  return true;
}

bool VertexIdsLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  std::string list;
  if (!ReadClusterListArgument(line, list)) return false;
  VertexIDFromPartition(CurrentPartition, list);
  return true;
}

bool SubVertexIdsLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'P', o.permutation) || !MapNext(line, 'C', o.firstPartition)) return false;
  std::string list;
  if (!ReadClusterListArgument(line, list)) return false;
  ExtractSubVertexIDs(CurrentPartition, list, CurrentPermutation);
  return true;
}

bool WriteIdsLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'P', o.permutation)) return false;
  std::string file = line.FileField();
  if (!WriterFileName('N', file)) return false;
  WriteVertexIDsAsNetwork(file);
  return true;
}

template <class F>
ReplayHandler OnObject(char kind, F worker) {
  return [kind, worker](MacroLine& line, const MacroSlotOffsets& o) {
    const int32_t offset = kind == 'N'   ? o.firstNetwork
                           : kind == 'C' ? o.firstPartition
                           : kind == 'H' ? o.hierarchy
                                         : o.permutation;
    if (!MapNext(line, kind, offset)) return false;
    return worker();
  };
}

const std::vector<ReplayRow>& Rows() {
  using L = MacroLine;
  using O = MacroSlotOffsets;
  static const std::vector<ReplayRow> rows = {
      {"RDP", false, ReadLine},
      {"WP", false, WriteLine},
      {"DP", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::No); }},
      {"DP1", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::Yes); }},
      {"PUT", false, PutLine},
      {"PERNAME", false, RenameLine},
      // The Info commands write the SELECT line before their own, so a replayed SELECT
      // changes nothing and is not logged again (the log would double it).
      {"SELECT", false, [](L&, const O&) { return true; }},
      {"SELECT2", false, [](L&, const O&) { return true; }},
      {"INFOPERM", false, OnRecorded([] { InfoPermutation(CurrentPermutation); })},
      {"INFOVERTEXID", false, OnRecorded([] { InfoVertexID(CurrentPermutation); })},
      {"MPER", false,
       OnObject('C', [] { PartitionToPermutation(CurrentPermutation); return true; })},
      {"IDPERM", false, IdentityLine},
      {"RNDP", false, RandomLine},
      {"RNDP2M", false, Random2ModeLine},
      {"INVPERM", false, OnObject('P', [] { CreateInversePermutation(); return true; })},
      {"MIRRORPERM", false, OnObject('P', [] { CreateMirrorPermutation(); return true; })},
      {"FUSEPERM", false,
       [](L& l, const O& o) {
         PartitionPair p;
         if (!TwoPermutations(l, o, p)) return false;
         FusePermutations(p);
         return true;
       }},
      {"FUNCCOMPPERMPERM", false,
       [](L& l, const O& o) {
         PartitionPair p;
         if (!TwoPermutations(l, o, p)) return false;
         ComposePermutations(p);
         return true;
       }},
      {"HIEPERM", false, OnObject('H', [] { PermutationFromHierarchy(); return true; })},
      {"MKPERQVL", false, VertexIdsLine},
      {"PERADJQVL", false, SubVertexIdsLine},
      {"WDEFLPQVL", false, WriteIdsLine},
      {"MVERTID", false, OnObject('C', [] { return PartitionToVertexIDs(); })},
  };
  return rows;
}

}  // namespace

bool RunPermutationMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine(Rows(), line, offsets);
}

}  // namespace omrex
