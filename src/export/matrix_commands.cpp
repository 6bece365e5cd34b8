// File > Network > Export as Matrix to EPS: the items that write matrix and block-density
// pictures. Nothing is logged.
#include "export/block_density.h"
#include "export/export_commands.h"
#include "export/matrix_picture.h"
#include "model/core/reldecl.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The order of the two pairs gives the filter index its meaning: 1 prints labels and 2 prints
// vertex numbers, so swapping them here would swap the pictures without an error.
constexpr const char* kMatrixFilter = "Matrix with Labels (*.eps)|*.eps|Matrix with Numbers (*.eps)|*.eps";

// The matrix save dialog: the file, and the filter index (1 labels, 2 numbers); empty after
// Cancel. A confirmed dialog moves the export folder.
std::string ChooseMatrixFile(int& filterIndex) {
  const std::string file = ChooseExportFileAndFilter(kMatrixFilter, "", filterIndex);
  // An index other than 2 becomes 1, so the writer gets one of its two known choices whatever the
  // dialog left behind.
  filterIndex = filterIndex == 2 ? 2 : 1;
  return file;
}

// The flags are template arguments so that each combination is a plain function the record table
// can name. Settings are read after the file is chosen, and Cancel ends the item before an export
// starts.
template <bool Permutation, bool Partition>
bool MatrixItem(CommandRun&) {
  MatrixPictureParams p;
  p.fileName = ChooseMatrixFile(p.filterIndex);
  if (p.fileName.empty()) return false;
  p.usePermutation = Permutation;
  p.usePartition = Partition;
  p.options = MatrixOptionsOfSettings();
  return ExportMatrixEps(p);
}

// The two cluster numbers, each an integer of at least 0, asked until they are.
bool AskDetailedClusters(int32_t& row, int32_t& column) {
  CommandMemoryModel& memory = CommandMemory();
  // The answers live outside the loop, so after a warning the dialog is given the user's last
  // entries again, not the remembered ones.
  std::vector<std::string> values = {IntStr(memory.Tag("Structural1")), IntStr(memory.Tag("Delta1"))};
  while (true) {
    if (!InputQuery1("Select cluster numbers", {"Row cluster to show in details", "Column cluster to show in details"},
                     values))
      return false;
    if (!TryValInt(values[0], row) || row < 0) {
      ShowWarning("Input row cluster number (>=0) to show in details.");
      continue;
    }
    if (!TryValInt(values[1], column) || column < 0) {
      ShowWarning("Input column cluster number (>=0) to show in details.");
      continue;
    }
    // Both numbers are remembered only once both have passed, whichever density item asked: the
    // row goes under the first tag, the column under the second. Cancel leaves the memory as it
    // was.
    memory.SetTag("Structural1", row);
    memory.SetTag("Delta1", column);
    return true;
  }
}

// Clusters are asked for before the file, so cancelling either dialog returns false with nothing
// exported.
template <int Kind>
bool DensityItem(CommandRun&) {
  BlockDensityParams p;
  if (!AskDetailedClusters(p.rowCluster, p.columnCluster)) return false;
  p.fileName = ChooseMatrixFile(p.filterIndex);
  if (p.fileName.empty()) return false;
  p.kind = Kind;
  p.options = MatrixOptionsOfSettings();
  return ExportBlockDensityEps(p);
}

constexpr std::string_view kOriginal[] = {"Original1"};
constexpr std::string_view kPermutation[] = {"UsingPermutation1"};
constexpr std::string_view kPermutationPartition[] = {"UsingPermutationPartition1"};
constexpr std::string_view kStructural[] = {"Structural1"};
constexpr std::string_view kDelta[] = {"Delta1"};

const CommandRecord kRecords[] = {
    {.items = kOriginal, .ask = MatrixItem<false, false>},
    {.items = kPermutation, .ask = MatrixItem<true, false>},
    {.items = kPermutationPartition, .ask = MatrixItem<true, true>},
    {.items = kStructural, .ask = DensityItem<1>},
    {.items = kDelta, .ask = DensityItem<2>},
};

}  // namespace

std::span<const CommandRecord> MatrixPictureCommands() { return kRecords; }

}  // namespace omrex
