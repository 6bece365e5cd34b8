// File > Network > Export as Matrix to EPS: the items that write matrix and block-density
// pictures. Nothing is logged.
#include "export/matrix_picture_commands.h"

#include "export/export_commands.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/core/sorting.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Only the position of a pair counts, not its text: the dialog's index goes unchanged in meaning
// to MatrixPicture::filterIndex, where 2 selects vertex numbers.
constexpr const char* kMatrixFilter = "Matrix with Labels (*.eps)|*.eps|Matrix with Numbers (*.eps)|*.eps";

// The matrix save dialog: the file, and the filter index (1 labels, 2 numbers); empty after
// Cancel. A confirmed dialog moves the export folder.
std::string ChooseMatrixFile(int& filterIndex) {
  const std::string file = ChooseExportFileAndFilter(kMatrixFilter, "", filterIndex);
  // This keeps the index within 1 and 2 even when the dialog hands back something else.
  filterIndex = filterIndex == 2 ? 2 : 1;
  return file;
}

// Each instantiation has the signature the record table needs. The item only gathers parameters;
// whether the permutation and partition fit the network is checked later, in ExportMatrixEps,
// after the file dialog.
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
  // The starting values come from the two menu item tags, used here as storage: the row number in
  // the first, the column number in the second, for both kinds of density.
  std::vector<std::string> values = {IntStr(memory.Tag("Structural1")), IntStr(memory.Tag("Delta1"))};
  while (true) {
    if (!InputQuery1("Select cluster numbers", {"Row cluster to show in details", "Column cluster to show in details"},
                     values))
      return false;
    // The sign is tested only after the text has parsed. The output may already hold a rejected
    // number, so callers must not use it when the function returns false.
    if (!TryValInt(values[0], row) || row < 0) {
      ShowWarning("Input row cluster number (>=0) to show in details.");
      continue;
    }
    if (!TryValInt(values[1], column) || column < 0) {
      ShowWarning("Input column cluster number (>=0) to show in details.");
      continue;
    }
    // Reached only when both entries are valid, so the remembered pair changes as a whole.
    memory.SetTag("Structural1", row);
    memory.SetTag("Delta1", column);
    return true;
  }
}

// Kind ends up in BlockDensityParams, where 1 selects the structural heading in the report and the
// other value the delta heading.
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

// The options are copied by value, so the picture parameters do not depend on later changes to
// these settings.
MatrixPictureOptions MatrixOptionsOfSettings() {
  const OptionsModel& o = Options();
  MatrixPictureOptions m;
  m.onlyBlackBorders = o.OnlyBlackBorders1;
  m.shapesBySign = o.DifferentShapeforNegativeValues1;
  m.labelsTopRight = o.LongLabelsonTopRight1;
  m.greyScale = o.DiamondsinGrayScale1;
  m.thickBoundary = o.WidthofBoundaryLine1;
  m.largeShapes = o.LargeSquaresDiamonds1;
  m.partitionColours = o.UsePartitionColorsforVertexLabels1;
  return m;
}

// Checks the current objects, lends them to a MatrixPicture by pointer and writes the file.
// Nothing is copied, so network, permutation and partition must stay in place until the writing is
// done. An absent or empty network ends it without a warning.
bool ExportMatrixEps(const MatrixPictureParams& p) {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1) return false;
  const int32_t n = N->dimen;
  MatrixPicture picture;
  picture.filterIndex = p.filterIndex;
  picture.options = p.options;
  // Set even when no partition is used, because WriteMatrixEps refuses a partition with coloured
  // labels if this pointer is null.
  picture.partitionColours = &Options().PartitionColors;
  if (p.usePermutation) {
    // The size is compared before the contents, so a permutation of another network gets the
    // message about sizes and not the one about validity.
    if (!CurrentPermutation || CurrentPermutation->dimen != n) {
      return FailWithWarning("Network and Permutation of equal size needed.");
    }
    if (!IsPermutation(CurrentPermutation->p, n)) {
      return FailWithWarning("This is not a valid Permutation.");
    }
    picture.order = &CurrentPermutation->p;
  }
  // A missing or wrongly sized partition is not an error here: the picture is written without
  // cluster boundaries. A partition is also ignored unless the permutation is in use.
  if (p.usePermutation && p.usePartition && CurrentPartition && CurrentPartition->dimen == n)
    picture.partition = CurrentPartition;
  ExportFile f(ExportFileName(p.fileName, ".eps", ExportExtension::FourthLastNotDot),
               WriteEncoding::CodePage, false);
  if (const WriteResult opened = f.Open(); !opened) return FailNotWritten(f.Name(), opened);
  WriteMatrixEps(f, *N, picture);
  // Closing can fail after a successful open, and the export then counts as failed too.
  if (const WriteResult closed = f.Close(); !closed) return FailNotWritten(f.Name(), closed);
  return true;
}

bool ExportBlockDensityEps(const BlockDensityParams& p) {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  if (!N || N->dimen < 1 || !C || C->dimen != N->dimen) {
    return FailWithWarning("Network and Partition of equal size needed.");
  }
  BlockDensities D(*N, *C, p);
  // The product is taken in 64 bits, since 100000 x 100000 blocks would overflow 32. The limit is
  // tested before Compute, so an oversized request ends before the counting starts.
  const int64_t cells = int64_t{D.rows.B} * D.cols.B;
  if (cells > kMaxDensityCells) {
    return FailWithWarning("Too many blocks: " + IntStr(D.rows.B) + " x " + IntStr(D.cols.B) + ".");
  }
  if (D.Rows() < 1 || D.Cols() < 1) {
    return FailWithWarning("Network and Partition of equal size needed.");
  }
  // The report lines and the picture both come from this one computation, so it has to precede
  // them.
  D.Compute();

  BeginReport("Number and density of lines among clusters and vertices in selected clusters");
  ReportLine("Number of lines among clusters and vertices in selected clusters");
  for (const std::string& line : D.ReportLines(true)) ReportLine(line);
  ReportLine(p.kind == 1
                 ? "Density (structural) of lines among clusters and vertices in selected clusters"
                 : "Density (delta) of lines among clusters and vertices in selected clusters");
  for (const std::string& line : D.ReportLines(false)) ReportLine(line);

  // The file is opened after the report lines are out, so the numbers remain available to the user
  // even when the picture can't be written.
  ExportFile f(ExportFileName(p.fileName, ".eps", ExportExtension::FourthLastNotDot),
               WriteEncoding::CodePage, false);
  // One result carries the outcome of opening and, if that worked, of closing. There is no early
  // return here, so EndReport is reached on failure as well.
  WriteResult written = f.Open();
  if (written) {
    D.WritePicture(f);
    written = f.Close();
  }
  // The warning goes inside the report block, which ends once.
  if (!written) WarnNotWritten(f.Name(), written);
  EndReport();
  return static_cast<bool>(written);
}

// The span refers to the constant table above, which lives as long as the program, so callers may
// keep it.
std::span<const CommandRecord> MatrixPictureCommands() { return kRecords; }

}  // namespace omrex
