/*
 * Gives the export tools their shared helpers: where to write, which objects to take, and whether
 * a large matrix should be written. The selections walk the global object lists and return
 * pointers that do not own their objects, so a result must not outlive them.
 */
#include "ui/tools_common.h"

#include <chrono>
#include <ctime>

#include "model/core/clock.h"
#include "model/core/intervals.h"
#include "model/core/program_state.h"
#include "model/core/stacks.h"
#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "netops/network_matrices.h"

namespace omrex {
namespace {

bool InCurrentCluster(int32_t number) {
  // Without a current cluster no number matches, so a selection by cluster is empty.
  return CurrentCluster && IntRingContains(CurrentCluster->k, number);
}

template <class T>
std::vector<const T*> Select(const T* head, const T* given, ToolsSelection which) {
  std::vector<const T*> out;
  // Given ignores the list, and a null object yields an empty result rather than a null entry.
  if (which == ToolsSelection::Given) {
    if (given) out.push_back(given);
    return out;
  }
  // The result keeps the order of the list.
  for (const T* p = head; p; p = p->nasl)
    if (which == ToolsSelection::All || InCurrentCluster(p->oznaka_tabele)) out.push_back(p);
  return out;
}

}  // namespace

std::string ToolsOutputDirectory() { return IsDirectoryWriteProtected(NetDir) ? WorkDir : NetDir; }

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::vector<const net1*> SelectedNetworks(const net1* given, ToolsSelection which) {
  return Select<net1>(NetworkList, given, which);
}
std::vector<const clu1*> SelectedPartitions(const clu1* given, ToolsSelection which) {
  return Select<clu1>(PartitionList, given, which);
}
std::vector<const vec*> SelectedVectors(const vec* given, ToolsSelection which) {
  return Select<vec>(VectorList, given, which);
}

bool ConfirmDenseMatrix(const net1& N, const NetworkMatrixShape& shape) {
  // The limit itself passes: 5000 x 5000 is 25,000,000 cells and is not questioned, 5001 x 5000
  // is.
  if (shape.cells() <= kDenseMatrixCells) return true;
  return AskYesNo("The matrix of " + N.vsebina + " has " + IntStr(shape.rows) + " x " +
                  IntStr(shape.columns) + " = " + Int64Str(shape.cells()) +
                  " cells. Write it anyway?");
}

std::string BannerDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(WallNow());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace omrex
