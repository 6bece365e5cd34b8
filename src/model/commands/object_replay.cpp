#include "model/commands/object_replay.h"

#include "model/commands/network_file_commands.h"
#include "model/commands/object_commands.h"
#include "model/commands/vector_common.h"
#include "model/core/object_label.h"
#include "model/core/program_state.h"
#include "model/files/cluster_files.h"
#include "model/files/hierarchy_files.h"
#include "model/files/network_reader.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"

namespace omrex {

bool ReadObjectFile(char kind, const std::string& name) {
  if (name == "?") return OpenObjectDialog(kind);
  if (name.empty()) return WarnAndFail("Cannot open file ");
  switch (kind) {
    case 'N': return ReadNetworkFile(name).ok;
    case 'C': return ReadPartitionFile(PartitionList, name, CurrentPartition, true);
    case 'P': return ReadPartitionFile(PermutationList, name, CurrentPermutation, false);
    case 'V': return ReadVectorFile(VectorList, name, CurrentVector);
    case 'S': return ReadClusterFile(ClusterList, name, CurrentCluster);
    case 'H': return ReadHierarchyFile(HierarchyList, name, CurrentHierarchy);
    default: return false;
  }
}

bool OpenObjectDialog(char kind) {
  MainSelectorSet& boxes = MainSelectors();
  switch (kind) {
    case 'N': {
      if (Shell().openNetworkDialog) return Shell().openNetworkDialog();
      const std::string name = UI().ChooseOpenFile("Open", "Omrex networks (*.net)|*.net", NetDir);
      if (name.empty()) return false;
      return ReadNetworkFile(name).ok;
    }
    case 'C': return OpenPartitionDialog(boxes.Clustering);
    case 'P': return OpenPermutationDialog(boxes.Permutation);
    case 'V': return OpenVectorDialog(boxes.Vector);
    case 'S': return OpenClusterDialog(boxes.Cluster);
    case 'H': return OpenHierarchyDialog(boxes.Hierarchy);
    default: return false;
  }
}

bool WriterFileName(char kind, std::string& name) {
  if (name.empty()) {
    WarnNotWritten(name);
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
  return !name.empty() || EndLine();
}

void RenameFromLine(char kind, MacroLine& line) {
  const std::string raw = line.Rest(300);
  const std::string name = EntityUnescape(raw);
  std::string_view keyword;
  int32_t number = 0;
  auto label = [&](auto* object, const std::string& tail) {
    number = object->oznaka_tabele;
    object->vsebina = ObjectLabel(number, name + tail);
  };
  auto dim = [](int32_t d) { return " (" + IntStr(d) + ")"; };
  switch (kind) {
    case 'N':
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
