/*
 * Helpers with which replayed lines settle file names, check sizes and rename objects.
 * WriterFileName and LineDimensionValid answer whether the command can go on, while CheckSizeToken
 * returns nothing and leaves a bad token to MacroLine. RenameFromLine carries out a whole name
 * line: it relabels the current object of the kind and logs the line again.
 */
#include "model/commands/object_replay.h"

#include "model/commands/vector_common.h"
#include "model/core/constants.h"
#include "model/core/object_label.h"
#include "model/core/program_state.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"

namespace omrex {

std::vector<ObjectNameLog> ObjectNameLog::Samples() {
  // The second name holds a comma, a bracket, a character reference and a "(2)", which must all
  // come back unchanged from the rest of the line.
  return {{'P', "PERNAME", 1, "Order"}, {'H', "HIENAME", 7, "Tree, B] &#269; (2)"}};
}

bool WriterFileName(char kind, std::string& name) {
  if (name.empty()) {
    WarnNoFileName();
    return EndLine();
  }
  if (name != "?") return true;
  const char* filter = "";
  switch (kind) {
    case 'N': filter = "Omrex Arcs/Edges (*.net)|*.net"; break;
    case 'C': filter = "Omrex partition (*.clu)|*.clu"; break;
    case 'P': filter = "Omrex permutation (*.per)|*.per"; break;
    case 'V': filter = "Omrex vector (*.vec)|*.vec"; break;
    case 'S': filter = "Omrex cluster (*.cls)|*.cls"; break;
    case 'H': filter = "Omrex hierarchy (*.hie)|*.hie"; break;
    case 'O': filter = "Omrex Project Files (*.omx)|*.omx"; break;
    default: break;
  }
  name = UI().ChooseSaveFile("", filter, NetDir, "");
  // Cancel leaves name empty, which ends the line just as a missing name does; a chosen file
  // replaces the "?" for the caller.
  return !name.empty() || EndLine();
}

void CheckSizeToken(const MacroLine& line, const std::string& token, std::string_view letters,
                    bool question) {
  // Exactly one character counts as a letter: with letters "NCV", "N" passes, but "NC" goes on to
  // be read as a number.
  const bool letter = token.size() == 1 && letters.find(token[0]) != std::string_view::npos;
  if (letter || (question && token == "?")) return;
  // The value is dropped; the call is made for the strict reading of the token.
  line.IntOf(token);
}

bool LineDimensionValid(const MacroLine& line, int32_t n, const std::string& kind) {
  return LineValuesWithin(line, {n}, IntRange{1, MissingValue - 2},
                          "Input Dimension of " + kind + " [1.." + MaxDimensionText() + "].");
}

void RenameFromLine(char kind, MacroLine& line) {
  const std::string raw = line.Rest(300);
  // The decoded name goes into the label, while raw is kept for the log, so that the logged line
  // can be read back the same way.
  const std::string name = EntityUnescape(raw);
  std::string_view keyword;
  int32_t number = 0;
  // Sets number as well as the label, so it must run before the log line is written. "Order" for a
  // permutation of dimension 6 becomes the label text "Order (6)".
  auto label = [&](auto* object, const std::string& tail) {
    number = object->oznaka_tabele;
    object->vsebina = ObjectLabel(number, name + tail);
  };
  auto dim = [](int32_t d) { return " (" + IntStr(d) + ")"; };
  switch (kind) {
    case 'N':
      // Without a current object of the kind nothing is renamed and nothing is logged.
      if (!CurrentNetwork) return;
      label(CurrentNetwork, dim(CurrentNetwork->dimen));
      keyword = kNetworkKeywords.name;
      break;
    case 'C':
      if (!CurrentPartition) return;
      label(CurrentPartition, dim(CurrentPartition->dimen));
      keyword = kPartitionKeywords.name;
      break;
    case 'P':
      if (!CurrentPermutation) return;
      label(CurrentPermutation, dim(CurrentPermutation->dimen));
      keyword = kPermutationKeywords.name;
      break;
    case 'S':
      if (!CurrentCluster) return;
      label(CurrentCluster, dim(CurrentCluster->dimen));
      keyword = kClusterKeywords.name;
      break;
    case 'H':
      if (!CurrentHierarchy) return;
      label(CurrentHierarchy, dim(CurrentHierarchy->dimen));
      keyword = kHierarchyKeywords.name;
      break;
    case 'V': {
      if (!CurrentVector) return;
      const vec& v = *CurrentVector;
      // A usable vector gets the tail that vecops makes; any other falls back to its dimension
      // alone.
      label(CurrentVector, vecops::IsUsable(&v) ? vecops::Tail(v, vecops::ScalarForm::Short)
                                                : dim(v.dimen));
      keyword = kVectorKeywords.name;
      break;
    }
    default: return;
  }
  WriteSessionLog(ObjectNameLog{kind, std::string(keyword), number, raw}.Format());
}

}  // namespace omrex
