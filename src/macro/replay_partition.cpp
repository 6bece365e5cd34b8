// Replay of the partition lines ("C") not yet replayed through command records: files,
// names and values, operations on one, two and three partitions, partitions
// of a given size and from permutations, VertexIDs and hierarchies, and the Info reports.
// Keywords of commands not built yet are unknown commands.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"
#include "model/session/dialogs.h"
#include "model/commands/hierarchy.h"
#include "model/core/intervals.h"
#include "model/commands/info_objects.h"
#include "model/commands/partition_compare.h"
#include "model/files/partition_files.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/windows/partition_window.h"
#include "model/text/text_routines.h"
#include "model/commands/vertexid_ops.h"

namespace omrex {
namespace {

constexpr const char* kSameDimensions = "Partitions must be of same dimensions!";

// The first partition of the line (first slot) followed by the second (second slot).
bool MapTwo(MacroLine& line, const MacroSlotOffsets& o) {
  return MapNext(line, 'C', o.firstPartition) &&
         MapFurther(line, FurtherObject::SecondPartition, o.secondPartition);
}

PartitionPair FirstAndSecond() { return {CurrentPartition, CurrentSecondPartition}; }

bool EqualDimensions(const clu1* a, const clu1* b) { return a && b && a->dimen == b->dimen; }

// ---------------------------------------------------------------- files, names, values

bool ReadLine(MacroLine& line, const MacroSlotOffsets&) {
  return ReadObjectFile('C', line.FileField());
}

bool WriteLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'C', o.firstPartition)) return false;
  std::string file = line.FileField();
  if (!WriterFileName('C', file)) return false;
  WritePartitionFile(CurrentPartition, file, true);
  return true;
}

bool DisposeLine(MacroLine& line, const MacroSlotOffsets& o, GiveBack giveBack) {
  if (!MapRecorded(line, 'C', o.firstPartition)) return false;
  DisposePartition(PartitionList, CurrentPartition, "partition ", DisposeReport::Yes, giveBack);
  return true;
}

bool PutLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'C', o.firstPartition)) return false;
  if (!ApplyPartitionPut(CurrentPartition, line.Text(), line.Position()))
    return FailLine("Error in line: " + EchoedLine(line.Text()));
  RelogLine(line);
  return true;
}

bool RenameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'C', o.firstPartition)) return false;
  RenameFromLine('C', line);
  return true;
}

// ---------------------------------------------------------------- operations on partitions

bool BinarizeLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  std::string list;
  if (!ReadClusterListArgument(line, list)) return false;
  BinarizePartition(CurrentPartition, list);
  return true;
}

bool FuseClustersLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  int32_t k = line.Int();
  std::string list = line.List();
  if (PlayingMacro && list.find('?') != std::string::npos) {
    std::string inner = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
    if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", inner)) return false;
    list = "[" + inner + "]";
    if (!InputInteger("New cluster number", "Select new cluster number", k)) return false;
  }
  FuseClusters(CurrentPartition, list, k);
  return true;
}

bool ExtractLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapTwo(line, o)) return false;
  const std::string list = line.List();
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition)) return FailLine(kSameDimensions);
  ExtractSubPartition(FirstAndSecond(), list);
  return true;
}

template <class F>
ReplayHandler PairOfEqualSize(F worker) {
  return [worker](MacroLine& line, const MacroSlotOffsets& o) {
    if (!MapTwo(line, o)) return false;
    if (!EqualDimensions(CurrentPartition, CurrentSecondPartition)) return FailLine(kSameDimensions);
    worker(FirstAndSecond());
    return true;
  };
}

bool CoverLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapTwo(line, o)) return false;
  int32_t k = line.Int();
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition)) return FailLine(kSameDimensions);
  if (!AskIntegerIfPlaying("Cluster number", "Input cluster number", k)) return false;
  CoverPartition(FirstAndSecond(), k);
  return true;
}

bool MergeLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapTwo(line, o) || !MapFurther(line, FurtherObject::ThirdPartition, o.thirdPartition))
    return false;
  const clu1* third = CurrentThirdPartition;
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition) ||
      !EqualDimensions(CurrentPartition, third))
    return FailLine("All three partitions must be of same dimensions!");
  MergePartitions({CurrentPartition, CurrentSecondPartition, third});
  return true;
}

bool FuseLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapTwo(line, o)) return false;
  FusePartitions(FirstAndSecond());
  return true;
}

// EXPPEXT: the partition inserted into, the partition that selects, the inserted one and
// the list, as the worker writes them.
bool InsertLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapTwo(line, o) || !MapFurther(line, FurtherObject::ThirdPartition, o.thirdPartition))
    return false;
  const std::string list = line.List();
  const clu1* into = CurrentPartition;
  const clu1* by = CurrentSecondPartition;
  if (!EqualDimensions(into, by)) return FailLine("Select two partitions of equal dimension first!");
  return InsertPartition({CurrentThirdPartition, into, by}, list);
}

bool ExpandLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapTwo(line, o)) return false;
  const int32_t k = line.Int();
  if (CurrentSecondPartition->dimen < CurrentPartition->dimen)
    return FailLine("First partition must be of lower (or equal) dimension!");
  ExpandPartition(FirstAndSecond(), k);
  return true;
}

bool CanonicalLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  CanonicalPartition(line.Int() == 0);
  return true;
}

// INFOCLU1 C N k start minimum / INFOCLU2 C k start minimum.
bool InfoPartitionLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  if (line.Keyword().size() > 7 && line.Keyword()[7] == '1' && !MapNext(line, 'N', o.firstNetwork)) {
    ShowMessage("Network of same dimension as partition must be selected!");
    return false;
  }
  const int32_t k = line.FieldInt();
  const int32_t start = line.FieldInt();
  const int32_t minimum = line.FieldInt();
  InfoPartition(k, start, minimum);
  return true;
}

bool CompareLine(MacroLine& line, const MacroSlotOffsets& o) {
  const std::string& keyword = line.Keyword();
  const int mode = keyword.size() > 8 ? keyword[8] - '0' : 0;
  if (!MapTwo(line, o)) return false;
  if (CurrentPartition == CurrentSecondPartition ||
      !EqualDimensions(CurrentPartition, CurrentSecondPartition))
    return FailLine(kSameDimensions);
  PartitionsInfo(CurrentPartition, CurrentSecondPartition, mode);
  return true;
}

// ---------------------------------------------------------------- of a given size

bool ConstantLine(MacroLine& line, const MacroSlotOffsets&, bool null) {
  const int32_t value = null ? 0 : line.Int();
  int32_t n = 0;
  if (!ReadDimension(line, "NCV", null ? "Create Null Partition" : "Create Constant Partition",
                     "Dimension of Partition", n))
    return false;
  ConstantPartition({n, value});
  return true;
}

bool IdentityLine(MacroLine& line, const MacroSlotOffsets&) {
  int32_t n = 0;
  if (!ReadDimension(line, "NCV", "Create Identity Partition", "Dimension of Partition", n))
    return false;
  IdentityPartition(n);
  return true;
}

bool RandomLine(MacroLine& line, const MacroSlotOffsets&) {
  int32_t classes = line.Int();
  int32_t n = line.Int();
  if (!AskIntegerIfPlaying("Creating Random 1-Mode Partition", "Dimension of Partition", n) ||
      !AskIntegerIfPlaying("Number of clusters", "between 1 and " + IntStr(n), classes))
    return false;
  RandomPartition({n, classes});
  return true;
}

bool Random2ModeLine(MacroLine& line, const MacroSlotOffsets&) {
  TwoModeClassSizes s;
  s.rows = line.Int();
  if (!AskIntegerIfPlaying("Number of Rows", "Input number of vertices in the first mode", s.rows))
    return false;
  s.columns = line.Int();
  if (!AskIntegerIfPlaying("Number of Cols", "Input number of vertices in the second mode",
                           s.columns))
    return false;
  s.rowClasses = line.Int();
  if (!AskIntegerIfPlaying("Number of Row clusters", "between 1 and " + IntStr(s.rows),
                           s.rowClasses))
    return false;
  s.columnClasses = line.Int();
  if (!AskIntegerIfPlaying("Number of Col clusters", "between 1 and " + IntStr(s.columns),
                           s.columnClasses))
    return false;
  RandomPartition2Mode(s);
  return true;
}

bool ExpandIdsLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'P', o.permutation)) return false;
  const std::string token = line.Token();
  int32_t m = 0;
  if (token == "?") {
    if (!InputInteger("Dimension of Partition", "", m)) return false;
  } else if (!DimensionFromToken(token, "NCV", "Expand VertexIDs to Partition",
                                 "Dimension of Partition", m)) {
    return false;
  }
  ExpandVertexIDsToPartition(m);
  return true;
}

// ---------------------------------------------------------------- from other objects

bool MakeFromPermutationLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'P', o.permutation)) return false;
  int32_t k = line.Int();
  if (!AskIntegerIfPlaying("Number of clusters",
                           "between 1 and " + IntStr(CurrentPermutation->dimen), k))
    return false;
  PartitionFromPermutation(k);
  return true;
}

bool ReorderLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition) || !MapNext(line, 'P', o.permutation)) return false;
  if (CurrentPartition->dimen != CurrentPermutation->dimen)
    return FailLine("Cannot reorder partition!");
  ReorderPartition();
  return true;
}

bool ComposePartitionsLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  const clu1* first = CurrentPartition;
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  ComposePartitions({first, CurrentPartition});
  return true;
}

bool ComposePermutationsLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'P', o.permutation)) return false;
  const clu1* first = CurrentPermutation;
  if (!MapNext(line, 'P', o.permutation)) return false;
  ComposePermutations({first, CurrentPermutation});
  return true;
}

// Maps the objects of the given kinds in line order (each in its first slot), then runs
// the worker.
template <class F>
ReplayHandler OnObjects(std::string kinds, F worker) {
  return [kinds, worker](MacroLine& line, const MacroSlotOffsets& o) {
    for (char kind : kinds) {
      const int32_t offset = kind == 'N'   ? o.firstNetwork
                             : kind == 'C' ? o.firstPartition
                             : kind == 'P' ? o.permutation
                             : kind == 'V' ? o.firstVector
                             : kind == 'S' ? o.cluster
                                           : o.hierarchy;
      if (!MapNext(line, kind, offset)) return false;
    }
    worker();
    return true;
  };
}

const std::vector<ReplayRow>& Rows() {
  using L = MacroLine;
  using O = MacroSlotOffsets;
  static const std::vector<ReplayRow> rows = {
      {"RDC", false, ReadLine},
      {"WC", false, WriteLine},
      {"DC", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::No); }},
      {"DC1", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::Yes); }},
      {"PUT", false, PutLine},
      {"BIN", false, BinarizeLine},
      {"FUSECL", false, FuseClustersLine},
      {"EXTP", false, ExtractLine},
      {"ADDP", false, PairOfEqualSize([](PartitionPair c) { AddPartitions(c); })},
      {"MINP", false, PairOfEqualSize([](PartitionPair c) { MinPartitions(c); })},
      {"MAXP", false, PairOfEqualSize([](PartitionPair c) { MaxPartitions(c); })},
      {"INTERSECTP", false, PairOfEqualSize([](PartitionPair c) { IntersectPartitions(c); })},
      {"COVERWITHP", false, CoverLine},
      {"MERGEP", false, MergeLine},
      {"FUSEP", false, FuseLine},
      {"EXPPEXT", false, InsertLine},
      {"EXPP", false, ExpandLine},
      {"CAN", false, CanonicalLine},
      {"CANDECR", false, OnObjects("C", [] { CanonicalPartitionByFrequency(); })},
      {"NULLC", false, [](L& l, const O& o) { return ConstantLine(l, o, true); }},
      {"CONSTANTC", false, [](L& l, const O& o) { return ConstantLine(l, o, false); }},
      {"IDPART", false, IdentityLine},
      {"RANDOMC", false, RandomLine},
      {"RANDOMC2M", false, Random2ModeLine},
      {"EXPANDID2PART", false, ExpandIdsLine},
      {"MAKEIDPAR", false, OnObjects("P", [] { VertexIDsToPartition(); })},
      {"REORPART", false, ReorderLine},
      {"HIEPAR", false, OnObjects("H", [] { PartitionFromHierarchy(); })},
      {"MAKEPERMPAR", false, MakeFromPermutationLine},
      {"ORBITS", false, OnObjects("P", [] { PermutationOrbits(); })},
      {"INFOCLU", true, InfoPartitionLine},
      {"INFO2CLU", true, CompareLine},
      {"FUNCCOMPPARTPERM", false, OnObjects("CP", [] { ComposePartitionPermutation(); })},
      {"FUNCCOMPPERMPART", false, OnObjects("PC", [] { ComposePermutationPartition(); })},
      {"FUNCCOMPPARTPART", false, ComposePartitionsLine},
      {"FUNCCOMPPERMPERM", false, ComposePermutationsLine},
      {"CLUNAME", false, RenameLine},
  };
  return rows;
}

}  // namespace

bool RunPartitionMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine(Rows(), line, offsets);
}

}  // namespace omrex
