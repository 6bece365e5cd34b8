/*
 * Opens a file by the last three characters of its name: the name is checked, mapped to a kind and
 * handed to that kind's reader, and after most reads the selectors concerned are refilled. Dropped
 * files go through OpenFileAtEntry, which puts each opening in the command frame, while a
 * recent-files entry calls OpenFileByExtension directly. NetDir is shared state that follows the
 * directory of the file last tried.
 */
#include "ui/open_files.h"

#include <filesystem>

#include "macro/macro_run.h"
#include "model/files/cluster_files.h"
#include "model/session/dialogs.h"
#include "model/files/hierarchy_files.h"
#include "model/commands/object_reads.h"
#include "model/files/partition_files.h"
#include "model/core/program_state.h"
#include "model/replay/command_record.h"
#include "model/session/selectors.h"
#include "model/files/vector_files.h"
#include "model/text/text_routines.h"
#include "netops/time_events_commands.h"
#include "ui/project_file.h"
#include "ui/settings.h"
#include "model/session/shell.h"
#include "ui/shell_state.h"

namespace omrex {
namespace {

// A name shorter than three characters is taken whole; without the size test, size() - 3 would
// wrap round and substr would throw.
std::string LastThreeUpper(std::string_view name) {
  return UpperAscii(name.size() >= 3 ? name.substr(name.size() - 3) : name);
}

// A good read refills all object selectors, not just the network's; a failed one leaves them as
// they were.
bool OpenNetworkFile(const std::string& fileName) {
  const bool ok = ReadNetworkFile(fileName).ok;
  if (ok) RefreshObjectSelectorsNow();
  return ok;
}

}  // namespace

bool InEntryFrame(const std::function<void()>& body) {
  return InCommandFrame(
      [&] {
        body();
        // body gives no result, so getting here counts as success for the frame. A read that
        // failed without an exception has to be reported by the caller itself, as OpenFileAtEntry
        // does through ok.
        return true;
      },
      "Not enough memory.");
}

OpenedFileKind FileKindByExtension(std::string_view fileName) {
  const std::string e = LastThreeUpper(fileName);
  if (e == "LOG") return OpenedFileKind::Log;
  if (e == "MCR") return OpenedFileKind::Macro;
  if (e == "OMX") return OpenedFileKind::Project;
  if (e == "CLU") return OpenedFileKind::Partition;
  if (e == "VEC") return OpenedFileKind::Vector;
  if (e == "PER") return OpenedFileKind::Permutation;
  if (e == "CLS") return OpenedFileKind::Cluster;
  if (e == "HIE") return OpenedFileKind::Hierarchy;
  // The last three characters of "a.net" give "NET", but those of "a.bs" take in the full stop and
  // give ".BS".
  if (e == "NET" || e == "MAT" || e == "DAT" || e == "VGR" || e == "GED" || e == "MAC" ||
      e == "MOL" || e == ".BS")
    return OpenedFileKind::Network;
  if (e == "TIM") return OpenedFileKind::TimeEvents;
  if (e == "INI") return OpenedFileKind::Settings;
  return OpenedFileKind::Unknown;
}

bool OpenFileByExtension(const std::string& fileName) {
  // A name that no line of the session log can quote is refused before anything is read.
  if (!FileNameAccepted(fileName)) return false;
  MainSelectorSet& s = MainSelectors();
  bool ok = false;
  switch (FileKindByExtension(fileName)) {
    case OpenedFileKind::Log:
      ok = PlayMacroFile(fileName, false);
      break;
    case OpenedFileKind::Macro:
      ok = PlayMacroFile(fileName, true);
      break;
    case OpenedFileKind::Project:
      ok = ReadProjectFile(fileName);
      // Runs whatever the result, unlike the refills of the cases below, which need ok.
      RefreshObjectSelectorsNow();
      break;
    case OpenedFileKind::Partition:
      ok = ReadPartitionFile(fileName, true).ok;
      if (ok) RefreshPartitionList(CurrentPartition, s.Clustering, true);
      break;
    case OpenedFileKind::Permutation:
      ok = ReadPartitionFile(fileName, false).ok;
      if (ok) RefreshPartitionList(CurrentPermutation, s.Permutation, false);
      break;
    case OpenedFileKind::Vector:
      ok = ReadVectorFile(fileName).ok;
      if (ok) RefreshVectorList(CurrentVector, s.Vector);
      break;
    case OpenedFileKind::Cluster:
      ok = ReadClusterFile(fileName).ok;
      if (ok) RefreshClusterList(CurrentCluster, s.Cluster);
      break;
    case OpenedFileKind::Hierarchy:
      ok = ReadHierarchyFile(fileName).ok;
      if (ok) RefreshHierarchyList(CurrentHierarchy, s.Hierarchy);
      break;
    case OpenedFileKind::Network:
      ok = OpenNetworkFile(fileName);
      break;
    case OpenedFileKind::TimeEvents:
      ok = ReadTimeEventsFile(fileName);
      if (ok) RefreshNetworkList(CurrentNetwork, s.Relations);
      break;
    case OpenedFileKind::Settings:
      ok = LoadIniFile(fileName);
      break;
    case OpenedFileKind::Unknown:
      ShowWarning(fileName + " not accepted.\nFile extension not recognized by Omrex.");
      break;
  }
  // Reached after a failed read or an unknown extension too, but not after a refused name or an
  // exception.
  const std::string dir = DirectoryOf(fileName);
  if (!dir.empty()) NetDir = dir;
  return ok;
}

bool OpenFileAtEntry(const std::string& fileName) {
  bool ok = false;
  // The frame call has to stand left of &&: it sets ok, which is read only afterwards.
  return InEntryFrame([&] { ok = OpenFileByExtension(fileName); }) && ok;
}

bool HandleDroppedFiles(const std::vector<std::string>& fileNames) {
  bool ok = true;
  // Each file gets its own frame, so a failure does not stop the files after it. An empty list
  // gives true.
  for (const std::string& name : fileNames)
    if (!OpenFileAtEntry(name)) ok = false;
  return ok;
}

bool ProgClick(int n) {
  if (!RecentFiles().Shown(n)) return false;
  const std::string name = RecentFiles().Entry(n);
  // No entry frame here, so an exception passes on to the caller.
  return OpenFileByExtension(name);
}

}  // namespace omrex
