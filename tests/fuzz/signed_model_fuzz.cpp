// libFuzzer target: every input is loaded, headlessly, as a signed model file (.sml) into
// the prespecification grid of a 3 x 3 partition, and the prespecified partitioning runs
// with it. No load or run may crash, hang or leak.
// - A load never refuses a file it can read: it fills the grid's shown cells only, each with
//   one character as it stands or nothing for "."; a file of ASCII only fills exactly the
//   characters of its lines.
// - The grid saved and loaded again is the same grid.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "blockmodel/signed_commands.h"
#include "blockmodel/signed_panel.h"
#include "fuzz_objects.h"
#include "fuzz_support.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"

namespace {

using namespace omrex;
using omrex_fuzz::Check;

// The cells of the grid's corner of 5 x 5 (the shown 3 x 3 and a margin).
std::vector<std::string> Grid() {
  std::vector<std::string> cells;
  for (int row = 1; row <= 5; ++row)
    for (int col = 1; col <= 5; ++col) cells.push_back(*std::as_const(Options()).StringGrid1.Cell(col, row));
  return cells;
}

// The 3 x 3 cells an input of ASCII only gives (lines end in LF, CR LF or CR, a byte-order
// mark before the first is no part of it); false for an input with other bytes.
bool AsciiGrid(std::string text, std::vector<std::string>& cells) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  for (char ch : text)
    if (static_cast<unsigned char>(ch) > 127) return false;
  cells.assign(25, std::string());
  size_t start = 0;
  for (int row = 1; row <= 3 && start < text.size(); ++row) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    for (size_t col = 1; col <= 3 && start + col - 1 < end; ++col) {
      const char ch = text[start + col - 1];
      if (ch != '.') cells[static_cast<size_t>(row - 1) * 5 + col - 1] = std::string(1, ch);
    }
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
}

// Whether a cell holds one character (UTF-8) or nothing.
bool OneCharacterOrNone(const std::string& cell) {
  if (cell.empty()) return true;
  size_t lead = 0;
  for (char ch : cell)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++lead;
  return lead == 1 && (static_cast<unsigned char>(cell[0]) & 0xC0) != 0x80;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv, omrex_fuzz::kAvailableMemory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = omrex_fuzz::ScratchPath("input.sml");
  static const std::string copy = omrex_fuzz::ScratchPath("copy.sml");
  if (!omrex_fuzz::WriteInput(name, data, size)) return 0;
  static HeadlessFrontend ui;
  ui.Clear();
  InstallFrontend(&ui);
  ResetGlobals();
  SessionLogFileName.clear();
  SetTestSeeds({1, 2, 3, 4, 5, 6, 7, 8});
  // A signed network of six vertices and a partition into three clusters.
  CreateNetwork(CurrentNetwork, 6, 0);
  for (int32_t v = 1; v <= 6; ++v)
    AddLine(CurrentNetwork, {.from = v, .to = v % 6 + 1, .value = v % 2 == 0 ? -1.0 : 1.0, .edge = true});
  kazclu c = NewPartition(PartitionList, CurrentPartition, 6, true);
  for (int32_t v = 1; v <= 6; ++v) c->p[static_cast<size_t>(v)] = (v - 1) % 3 + 1;
  const SignedGridShape shape = LayoutSignedGrid();
  Check(shape.rows == 3 && shape.columns == 3);
  *Options().StringGrid1.Cell(1, 1) = "N";

  Check(LoadSignedModel(name) && ui.warnings.empty());
  for (int row = 1; row < PrespecificationGrid::Size; ++row)
    for (int col = 1; col < PrespecificationGrid::Size; ++col) {
      const std::string& cell = *std::as_const(Options()).StringGrid1.Cell(col, row);
      Check(OneCharacterOrNone(cell) && (cell.empty() || (row <= 3 && col <= 3)) && cell != ".");
    }
  const std::vector<std::string> grid = Grid();
  std::vector<std::string> ascii;
  if (AsciiGrid(std::string(reinterpret_cast<const char*>(data), size), ascii))
    Check(grid == ascii);
  Check(SaveSignedModel(copy) && LoadSignedModel(copy) && Grid() == grid);
  PrespecifiedBalance(false, {.repetitions = 2}, SignedModel{});
  omrex_fuzz::CheckObjects();
  InstallFrontend(nullptr);
  ResetGlobals();
  return 0;
}
