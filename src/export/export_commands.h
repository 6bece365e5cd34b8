// The Draw window's exports to EPS/PS and SVG: the export itself (ExportEpsSvg), its log
// line "E n EPS p v v2 p2 p3 "file"" (SVG: "E n SVG ... "file" kind option") and its
// replay, and the command records of the items Export > 2D > EPS/PS, Export > 2D > SVG and
// Export > Options.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "draw/shown_objects.h"
#include "export/export_job.h"
#include "model/replay/command_record.h"

namespace omrex {

// "E n EPS p v v2 p2 p3 "file"" (SVG: then the kind and the line option): the network,
// the partition, vector, second vector and second and third partitions shown (0 for none).
struct EpsSvgLog {
  static constexpr std::string_view kEpsKeyword = "EPS";
  static constexpr std::string_view kSvgKeyword = "SVG";
  bool svg = false;
  ShownObjects shown;
  std::string fileName;
  int32_t kind = 0, option = 0;

  // Written out: its objects are a ShownObjects, which LogText and Read write and read, and
  // only SVG has the kind and option.
  OMREX_LOG_ARGS(EpsSvgLog);
};

// Exports the current network's picture as the request says: EPS/PS for export type 0
// (".eps", or ".ps" for the PS modes 4..6, appended to a name without an extension), an
// SVG of kind 1..8 with its HTML page otherwise (a picture asked for under the name of a
// page goes to SvgPictureName, and is logged so). SVG kinds 3 to 5 need a class partition
// of the network's dimension ("Network and Partition of equal size needed."); kinds 6 and 7
// ask the dividing values of the line values first (Cancel: nothing written or logged).
// The file is tried first ("It is not possible to write to file " + name when it cannot be
// made; nothing is logged then), the line logged, the shapes file made when missing, and
// the picture written. False when nothing or not all was written.
bool ExportEpsSvg(const ExportRequest& request);

// Sets the job's page by its request and takes the export defaults, the scene of the
// current objects on that page, the current partition and the working directory into it.
void SetUpExportJob(ExportJob& job);
// The job's shapes (the shapes file must exist) and every vertex's parameters; warns once
// when EPS draws a man or woman shape with its average size.
void BuildShapesAndVertices(ExportJob& job);

// The request of the Draw window's EPS/PS export of the current drawing into fileName with
// the filter index epsMode (1..6): the window's partition, vector, marks, line options and
// client size, the vertex size factor DrawVertexSize / 8, the current partition for both
// the colours and the classes.
ExportRequest DrawWindowEpsRequest(const std::string& fileName, int epsMode);

// The request of the Draw window's SVG export of kind (1..8) with the line option: as the
// EPS request, the legend's switches in the SVG when the SVG filter is "SVG with Controls",
// the colours by the current partition and the classes by SvgClassPartition.
ExportRequest DrawWindowSvgRequest(const std::string& fileName, uint8_t kind, uint8_t option);
// The partition of the classes of an SVG kind: the second partition for kinds 3 to 5 when
// it has the network's dimension and neither Use Second Partition for FontColor nor Use
// Third Partition for FontSize is checked; otherwise the current partition.
const clu1* SvgClassPartition(uint8_t kind);
// The series of SVG pictures from the current objects on: fileName without its last four
// characters, the picture number in four digits and ".svg", one export each, stepping the
// Draw window's objects (Next) until it cannot step further or 9998 pictures. A long
// series reports how many pictures are written and the time left every few seconds, and
// asks whether to go on after a minute with more than a minute left; No ends it with the
// pictures written. A batch run writes the whole series, its progress on standard error.
bool ExportSvgSeries(const std::string& fileName, uint8_t kind, uint8_t option);

// The EPS filter index a replayed line uses: WYSIWYG, Clip or NoClip from the last chosen
// index, PS (4..6) when the logged name ends in ".ps", otherwise EPS (1..3).
int ReplayEpsMode(const std::string& fileName, int lastFilterIndex);

// The save dialog of an export with several filters: the file chosen (empty after Cancel),
// and the filter index chosen (1 when the dialog cannot tell). A confirmed dialog moves the
// export folder.
std::string ChooseExportFileAndFilter(const std::string& filter, const std::string& extension, int& filterIndex);

// Shows the export defaults window (the Qt shell installs it; without it nothing shows).
void InstallExportDefaultsWindow(std::function<void()> show);

// The records of the Draw window's export items.
std::span<const CommandRecord> ExportCommands();

}  // namespace omrex
