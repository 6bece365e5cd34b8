// libFuzzer target: every input is loaded, headlessly, as a signed model file (.sml) into
// the prespecification grid of a 3 x 3 partition, and the prespecified partitioning runs
// with it. No load or run may crash, hang or leak.
// - A load is refused (the grid as it was) exactly when a line of the file holds a
//   character other than "P", "N", "0" and "."; a refusal names the line.
// - A load fills the grid's shown cells only, each with "P", "N", "0" or nothing, and the
//   grid saved and loaded again is the same grid.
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
#include "model/core/reldecl.h"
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

// Whether every line of the file (up to the grid's 99) holds only grid characters; lines end
// in LF, CR LF or CR, and a byte-order mark before the first is no part of it.
bool GridText(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  int lines = 0;
  size_t start = 0;
  while (start < text.size() && lines < PrespecificationGrid::Size - 1) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find_first_not_of("PN0.") != std::string::npos) return false;
    ++lines;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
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
  CreateNetwork(6, 0);
  for (int32_t v = 1; v <= 6; ++v)
    AddLine(CurrentNetwork, {.from = v, .to = v % 6 + 1, .value = v % 2 == 0 ? -1.0 : 1.0, .edge = true});
  kazclu c = NewPartition(PartitionList, CurrentPartition, 6, true);
  for (int32_t v = 1; v <= 6; ++v) c->p[static_cast<size_t>(v)] = (v - 1) % 3 + 1;
  const SignedGridShape shape = LayoutSignedGrid();
  Check(shape.rows == 3 && shape.columns == 3);
  *Options().StringGrid1.Cell(1, 1) = "N";
  const std::vector<std::string> before = Grid();

  const bool valid = GridText(std::string(reinterpret_cast<const char*>(data), size));
  const bool loaded = LoadSignedModel(name);
  Check(loaded == valid);
  if (!loaded) {
    Check(Grid() == before && ui.warnings.size() == 1 && ui.warnings[0].starts_with("Error in line "));
  } else {
    for (int row = 1; row < PrespecificationGrid::Size; ++row)
      for (int col = 1; col < PrespecificationGrid::Size; ++col) {
        const std::string& cell = *std::as_const(Options()).StringGrid1.Cell(col, row);
        Check(cell.empty() || ((row <= 3 && col <= 3) && (cell == "P" || cell == "N" || cell == "0")));
      }
    const std::vector<std::string> grid = Grid();
    Check(SaveSignedModel(copy) && LoadSignedModel(copy) && Grid() == grid);
  }
  PrespecifiedBalance(false, {.repetitions = 2}, SignedModel{});
  omrex_fuzz::CheckObjects();
  InstallFrontend(nullptr);
  ResetGlobals();
  return 0;
}
