#include "model/commands/object_reads.h"

#include <filesystem>
#include <string_view>

#include "model/core/program_state.h"
#include "model/files/cluster_files.h"
#include "model/files/hierarchy_files.h"
#include "model/files/object_file_logs.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "model/replay/object_keywords.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"

namespace omrex {

namespace {

// What every read of a file of its own does after the reader: UnicodeFile tells whether the
// file opened began with the byte-order mark; a good read is logged with loggedName (the
// object is the current one) and its file recorded as recent.
template <class Pointer>
void RecordObjectRead(const ObjectFileRead& read, char letter, std::string_view keyword,
                      const Pointer& current, const std::string& loggedName) {
  if (read.opened) UnicodeFile = read.unicodeFile;
  if (!read.ok) return;
  WriteSessionLog(ObjectFileLog{letter, std::string(keyword), current->oznaka_tabele,
                                LogFileName(loggedName), current->dimen}
                      .Format());
  UpdateRecentFiles(read.openName);
}

// The Open dialog of the cluster and hierarchy files: asks a file (filter) in NetDir and
// reads it through read(file); after a good read the label of current is added to box and
// selected. NetDir becomes the file's folder either way.
template <class Pointer, class Read>
bool OpenObjectFileDialog(SelectorModel& box, const char* filter, ObjectKind kind,
                          const Pointer& current, Read&& read) {
  const std::string file = UI().ChooseOpenFile("Open", filter, NetDir);
  if (file.empty()) return false;
  const bool ok = read(file).ok;
  if (ok) {
    box.items.push_back(current->vsebina);
    box.text = current->vsebina;
    box.itemIndex = static_cast<int>(box.items.size()) - 1;
    UI().RefreshSelector(kind);
  }
  NetDir = std::filesystem::path(file).parent_path().string();
  return ok;
}

bool OpenPartitionFileDialog(SelectorModel& selector, bool partition) {
  const std::string name =
      UI().ChooseOpenFile(partition ? "Read Partition" : "Read Permutation",
                          partition ? "Omrex partitions (*.clu)|*.clu"
                                    : "Omrex permutations (*.per)|*.per",
                          NetDir);
  if (name.empty()) return false;
  const bool ok = ReadPartitionFile(name, partition).ok;
  if (ok) ShowInSelector(selector, partition ? CurrentPartition : CurrentPermutation);
  NetDir = std::filesystem::path(name).parent_path().string();
  return ok;
}

}  // namespace

NetworkRead ReadNetworkFile(const std::string& fileName) {
  NetworkRead read = ReadNetwork(fileName, true);
  if ((read.ok || read.keptMolecules) && CurrentNetwork) {
    const net1& N = *CurrentNetwork;
    WriteSessionLog(NetworkReadLog{N.oznaka_tabele, LogFileName(fileName), N.dimen}.Format());
  }
  if (read.ok) UpdateRecentFiles(read.openName);
  return read;
}

ObjectFileRead ReadPartitionFile(const std::string& fileName, bool partition) {
  const ObjectFileRead read = ReadPartition(fileName, partition);
  if (partition)
    RecordObjectRead(read, 'C', kPartitionKeywords.read, CurrentPartition, fileName);
  else
    RecordObjectRead(read, 'P', kPermutationKeywords.read, CurrentPermutation, fileName);
  return read;
}

ObjectFileRead ReadVectorFile(const std::string& fileName) {
  const ObjectFileRead read = ReadVectors(fileName);
  RecordObjectRead(read, 'V', kVectorKeywords.read, CurrentVector, fileName);
  return read;
}

ObjectFileRead ReadClusterFile(const std::string& fileName) {
  const ObjectFileRead read = ReadCluster(fileName);
  RecordObjectRead(read, 'S', kClusterKeywords.read, CurrentCluster, read.openName);
  return read;
}

ObjectFileRead ReadHierarchyFile(const std::string& fileName) {
  const ObjectFileRead read = ReadHierarchy(fileName);
  RecordObjectRead(read, 'H', kHierarchyKeywords.read, CurrentHierarchy, read.openName);
  return read;
}

bool OpenPartitionDialog(SelectorModel& partitionSelector) {
  return OpenPartitionFileDialog(partitionSelector, true);
}

bool OpenPermutationDialog(SelectorModel& permutationSelector) {
  return OpenPartitionFileDialog(permutationSelector, false);
}

bool OpenClusterDialog(SelectorModel& box) {
  return OpenObjectFileDialog(box, "Omrex cluster (*.cls)|*.cls", ObjectKind::Cluster,
                              CurrentCluster, ReadClusterFile);
}

bool OpenHierarchyDialog(SelectorModel& box) {
  return OpenObjectFileDialog(box, "Omrex hierarchy (*.hie)|*.hie", ObjectKind::Hierarchy,
                              CurrentHierarchy, ReadHierarchyFile);
}

bool OpenVectorDialog(SelectorModel& selector) {
  const std::string name = UI().ChooseOpenFile("Read Vector", "Omrex vectors (*.vec)|*.vec", NetDir);
  if (name.empty()) return false;
  const int32_t before = NextVectorNumber;
  const bool ok = ReadVectorFile(name).ok;
  if (ok && CurrentVector) {
    if (NextVectorNumber - before == 1) {
      selector.items.push_back(CurrentVector->vsebina);
      selector.text = CurrentVector->vsebina;
      selector.itemIndex = static_cast<int>(selector.items.size()) - 1;
      UI().RefreshSelector(selector.kind);
    } else {
      RefreshVectorList(CurrentVector, selector);
    }
  }
  NetDir = std::filesystem::path(name).parent_path().string();
  return ok;
}

bool ReadObjectFile(char kind, const std::string& name) {
  if (name == "?") return OpenObjectDialog(kind);
  if (name.empty()) return WarnAndFail("Cannot open file ");
  switch (kind) {
    case 'N': return ReadNetworkFile(name).ok;
    case 'C': return ReadPartitionFile(name, true).ok;
    case 'P': return ReadPartitionFile(name, false).ok;
    case 'V': return ReadVectorFile(name).ok;
    case 'S': return ReadClusterFile(name).ok;
    case 'H': return ReadHierarchyFile(name).ok;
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

}  // namespace omrex
