// The Draw window's exports to EPS/PS: the export itself (ExportEpsSvg), its log line
// "E n EPS p v v2 p2 p3 "file"" and its replay, and the command records of the items
// Export > 2D > EPS/PS and Export > Options.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "export/export_job.h"
#include "model/commands/command_record.h"

namespace omrex {

// "E n EPS p v v2 p2 p3 "file"" (SVG: then the kind and the line option): the network,
// the partition, vector, second vector and second and third partitions shown (0 for none).
struct EpsSvgLog {
  static constexpr std::string_view kEpsKeyword = "EPS";
  static constexpr std::string_view kSvgKeyword = "SVG";
  bool svg = false;
  int32_t network = 0;
  int32_t partition = 0, vector = 0, secondVector = 0, secondPartition = 0, thirdPartition = 0;
  std::string fileName;
  int32_t kind = 0, option = 0;

  OMREX_LOG_ARGS(EpsSvgLog);
};

// Exports the current network's picture as the request says: EPS/PS for export type 0
// (".eps", or ".ps" for the PS modes 4..6, appended to a name without an extension). The
// file is tried first ("It is not possible to write to file " + name when it cannot be
// made; nothing is logged then), the line logged, the shapes file made when missing, and
// the picture written. False when nothing or not all was written, or for an SVG type.
bool ExportEpsSvg(const ExportRequest& request);

// The request of the Draw window's EPS/PS export of the current drawing into fileName with
// the filter index epsMode (1..6): the window's partition, vector, marks, line options and
// client size, the vertex size factor DrawVertexSize / 8, the current partition for both
// the colours and the classes.
ExportRequest DrawWindowEpsRequest(const std::string& fileName, int epsMode);

// The EPS filter index a replayed line uses: WYSIWYG, Clip or NoClip from the last chosen
// index, PS (4..6) when the logged name ends in ".ps", otherwise EPS (1..3).
int ReplayEpsMode(const std::string& fileName, int lastFilterIndex);

// Shows the export defaults window (the Qt shell installs it; without it nothing shows).
void InstallExportDefaultsWindow(std::function<void()> show);

// The records of the Draw window's export items.
std::span<const CommandRecord> ExportCommands();

}  // namespace omrex
