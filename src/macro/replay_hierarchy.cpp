// Replay of the hierarchy lines ("H"): hierarchies from partitions, files, disposal, the
// renaming and retyping of nodes, the dendrogram picture, the Info report and labels.
// Keywords of commands not built yet are unknown commands.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"
#include "model/commands/hierarchy.h"
#include "model/files/hierarchy_files.h"
#include "model/commands/info_objects.h"
#include "model/core/objects.h"
#include "model/formats/dendrogram_eps.h"
#include "model/session/frontend.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

bool FromPartitionLine(MacroLine& line, const MacroSlotOffsets& o, bool nested, bool up) {
  if (!MapNext(line, 'C', o.firstPartition)) return false;
  HierarchyFromPartitionOptions options;
  options.nested = nested;
  options.higherInLower = up;
  options.singleVertices = line.Token() == "1";
  HierarchyFromPartition(CurrentHierarchy, options);
  return true;
}

bool ReadLine(MacroLine& line, const MacroSlotOffsets&) {
  return ReadObjectFile('H', line.FileField());
}

bool WriteLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'H', o.hierarchy)) return false;
  std::string file = line.FileField();
  if (!WriterFileName('H', file)) return false;
  WriteHierarchyFile(CurrentHierarchy, file);
  return true;
}

bool DisposeLine(MacroLine& line, const MacroSlotOffsets& o, GiveBack giveBack) {
  if (!MapRecorded(line, 'H', o.hierarchy)) return false;
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::Yes, giveBack);
  return true;
}

// The two parts of "[first,second]" after the position: first up to the comma, second up
// to the next "]" (names are written with "," and "]" as character references). False
// when the comma or the "]" is missing.
bool BracketPair(const MacroLine& line, std::string& first, std::string& second) {
  const std::string& text = line.Text();
  const size_t open = text.find('[', line.Position() - 1);
  if (open == std::string::npos) return false;
  const size_t comma = text.find(',', open + 1);
  if (comma == std::string::npos) return false;
  const size_t close = text.find(']', comma + 1);
  if (close == std::string::npos) return false;
  first = text.substr(open + 1, comma - open - 1);
  second = text.substr(comma + 1, close - comma - 1);
  return true;
}

bool ChangeTypeLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'H', o.hierarchy)) return false;
  std::string name, type;
  if (!BracketPair(line, name, type)) return FailLine("Error in line: " + EchoedLine(line.Text()));
  int32_t t = 0;
  if (!TryValInt(type, t) || t < 0 || t > 255) return FailLine("Error in line: " + EchoedLine(line.Text()));
  ReplayChangeType(CurrentHierarchy, name, static_cast<uint8_t>(t));
  return true;
}

bool ChangeNameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'H', o.hierarchy)) return false;
  std::string oldName, newName;
  if (!BracketPair(line, oldName, newName)) return FailLine("Error in line: " + EchoedLine(line.Text()));
  ReplayChangeName(CurrentHierarchy, oldName, newName);
  return true;
}

// H h HIERDENDRO n "file" mode (dim): the hierarchy of token 2 drawn with the labels
// (mode 1) or numbers of network n. A file "?" is asked as the menu asks it.
bool DendrogramLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'H', o.hierarchy)) return false;
  if (!MapNext(line, 'N', o.firstNetwork)) return false;
  std::string file = line.FileField();
  const int32_t mode = line.Int();
  if (file == "?") {
    file = UI().ChooseSaveFile(
        "", "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps",
        ExportDir, "");
    if (file.empty()) return false;
  }
  if (file.empty()) return FailLine("It is not possible to write to file ");
  return ExportDendrogramEps(file, mode);
}

bool InfoLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'H', o.hierarchy)) return false;
  InfoHierarchy(line.FieldInt());
  return true;
}

bool RenameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'H', o.hierarchy)) return false;
  RenameFromLine('H', line);
  return true;
}

const std::vector<ReplayRow>& Rows() {
  using L = MacroLine;
  using O = MacroSlotOffsets;
  static const std::vector<ReplayRow> rows = {
      {"MHIE", false, [](L& l, const O& o) { return FromPartitionLine(l, o, false, false); }},
      {"MHIEUP", false, [](L& l, const O& o) { return FromPartitionLine(l, o, true, true); }},
      {"MHIEDN", false, [](L& l, const O& o) { return FromPartitionLine(l, o, true, false); }},
      {"RDH", false, ReadLine},
      {"WH", false, WriteLine},
      {"DH", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::No); }},
      {"DH1", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::Yes); }},
      {"CHTYPE", false, ChangeTypeLine},
      {"CHNAME", false, ChangeNameLine},
      {"HIERDENDRO", false, DendrogramLine},
      {"INFOHIE", true, InfoLine},
      {"HIENAME", false, RenameLine},
  };
  return rows;
}

}  // namespace

bool RunHierarchyMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine(Rows(), line, offsets);
}

}  // namespace omrex
