/*
 * Reads object files for the commands in three layers. The Read...File functions call a reader,
 * then log the object it left current and note the file as recent. The dialog functions wrap them:
 * they ask for a file in NetDir, read it and show the result in a selector. ReadObjectFile and
 * OpenObjectDialog choose among these by the kind letter, and a "?" as name leads from the first
 * to the second. The layers pass the result through the Current... globals, so logging and showing
 * must come after the read.
 */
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
  // Set before the test of ok: a file that opened but failed to read still changes the flag, while
  // one that never opened leaves it as it was.
  if (read.opened) UnicodeFile = read.unicodeFile;
  if (!read.ok) return;
  // A read reported as ok must have left its object current, since current is dereferenced here
  // for its number and dimension.
  WriteSessionLog(ObjectFileLog{letter, std::string(keyword), current->oznaka_tabele,
                                LogFileName(loggedName), current->dimen}
                      .Format());
  // The recent list takes the name the reader opened, which can differ from loggedName.
  UpdateRecentFiles(read.openName);
}

// An Open dialog of an object file: asks a file (title, filter) in NetDir and reads it
// through read(file); after a good read show(selector) shows what it made. NetDir becomes
// the file's folder either way.
template <class Read, class Show>
bool OpenObjectFileDialog(SelectorModel& selector, const char* title, const char* filter, Read&& read,
                          Show&& show) {
  const std::string file = UI().ChooseOpenFile(title, filter, NetDir);
  // Cancel returns before anything is read, so NetDir and the selector keep their state.
  if (file.empty()) return false;
  const bool ok = read(file).ok;
  if (ok) show(selector);
  // Done after the read and whatever its result, so the next dialog starts in this folder even
  // when the file was bad: "data/a.clu" gives "data".
  NetDir = std::filesystem::path(file).parent_path().string();
  return ok;
}

// A dialog that reads one object and adds current's label to its selector.
template <class Pointer, class Read>
bool OpenOneObjectDialog(SelectorModel& selector, const char* title, const char* filter,
                         const Pointer& current, Read&& read) {
  // current is captured by reference to the global pointer, so the lambda sees the object that the
  // read has just made; a copy taken here would still be the one current before the read.
  return OpenObjectFileDialog(selector, title, filter, read,
                              [&](SelectorModel& s) { ShowInSelector(s, current); });
}

bool OpenPartitionFileDialog(SelectorModel& selector, bool partition) {
  // The two kinds share one reader and differ in its flag, which the lambdas bind because the
  // dialog calls read with the file name alone.
  return partition ? OpenOneObjectDialog(selector, "Read Partition", "Omrex partitions (*.clu)|*.clu",
                                         CurrentPartition,
                                         [](const std::string& f) { return ReadPartitionFile(f, true); })
                   : OpenOneObjectDialog(selector, "Read Permutation", "Omrex permutations (*.per)|*.per",
                                         CurrentPermutation,
                                         [](const std::string& f) { return ReadPartitionFile(f, false); });
}

}  // namespace

NetworkRead ReadNetworkFile(const std::string& fileName) {
  NetworkRead read = ReadNetwork(fileName, true);
  // A failed read that kept molecules still left a network in use, so it is logged like a good
  // one; the recent list below asks for ok alone.
  if ((read.ok || read.keptMolecules) && CurrentNetwork) {
    const net1& N = *CurrentNetwork;
    WriteSessionLog(NetworkReadLog{N.oznaka_tabele, LogFileName(fileName), N.dimen}.Format());
  }
  if (read.ok) UpdateRecentFiles(read.openName);
  return read;
}

ObjectFileRead ReadPartitionFile(const std::string& fileName, bool partition) {
  const ObjectFileRead read = ReadPartition(fileName, partition);
  // Letter, keyword and current object must change together, or the log line would name an object
  // of the other kind.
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
  // Logs the name the reader opened, where partitions, permutations and vectors log the name they
  // were given.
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
  return OpenOneObjectDialog(box, "Open", "Omrex cluster (*.cls)|*.cls", CurrentCluster, ReadClusterFile);
}

bool OpenHierarchyDialog(SelectorModel& box) {
  return OpenOneObjectDialog(box, "Open", "Omrex hierarchy (*.hie)|*.hie", CurrentHierarchy, ReadHierarchyFile);
}

bool OpenVectorDialog(SelectorModel& selector) {
  // A file of several vectors refills the list; one vector is added to it.
  const int32_t before = NextVectorNumber;
  // The count is taken from NextVectorNumber, which is why it is saved before the dialog runs: 4
  // before and 5 after is one vector, 4 and 7 are three and refill the list.
  return OpenObjectFileDialog(selector, "Read Vector", "Omrex vectors (*.vec)|*.vec", ReadVectorFile,
                              [&](SelectorModel& s) {
                                // A good read without a current vector leaves the selector alone,
                                // yet the dialog still returns true.
                                if (!CurrentVector) return;
                                if (NextVectorNumber - before == 1)
                                  ShowInSelector(s, CurrentVector);
                                else
                                  RefreshVectorList(CurrentVector, s);
                              });
}

bool ReadObjectFile(char kind, const std::string& name) {
  // Only this path goes through the dialogs and their selectors; a file read by name below gets no
  // label in a selector from this function.
  if (name == "?") return OpenObjectDialog(kind);
  if (name.empty()) return WarnAndFail("Cannot open file ");
  switch (kind) {
    case 'N': return ReadNetworkFile(name).ok;
    case 'C': return ReadPartitionFile(name, true).ok;
    case 'P': return ReadPartitionFile(name, false).ok;
    case 'V': return ReadVectorFile(name).ok;
    case 'S': return ReadClusterFile(name).ok;
    case 'H': return ReadHierarchyFile(name).ok;
    // An unknown letter fails without a warning, here and in OpenObjectDialog.
    default: return false;
  }
}

bool OpenObjectDialog(char kind) {
  MainSelectorSet& boxes = MainSelectors();
  switch (kind) {
    case 'N': {
      // The shell's own network dialog takes precedence when it is set. The plain file dialog
      // below is the fallback; it neither moves NetDir nor updates a selector itself.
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
