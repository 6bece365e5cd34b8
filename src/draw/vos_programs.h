// The two outside programs of the Draw window: the VOS mapping layout, computed by an
// outside program that reads the network from an exchange file and writes coordinates
// back into it (Layout > VOS Mapping, VOS2D and VOS3D lines), and the hand-over of the
// network, partition and vector to VOSviewer (Export > 2D > VOSviewer). Both programs are paths
// the user sets; src/qt installs the way they are started.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_record.h"

namespace omrex {

// How the outside programs start: runAndWait starts a program with its arguments (never
// through a shell) and waits for it, the windows repainting meanwhile, and gives its exit
// code, -1 when it could not be started; start starts one and does not wait (true when it
// started). reportPlace: the Report window's top, left, width and height in pixels. Without
// an installed one (batch runs) no program starts.
struct OutsidePrograms {
  std::function<int(const std::string& program, const std::vector<std::string>& arguments)>
      runAndWait;
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>
      start;
  std::function<std::vector<int>()> reportPlace;
};
OutsidePrograms& DrawOutsidePrograms();

// The VOS mapping program's path (LocateVOSMAPEXE1Hint, or WorkDir's vosmapexe.exe when
// none is set), its folder and the exchange file vosmap.vos in that folder.
struct VosPaths {
  std::string program, folder, exchange;
};
VosPaths VosMappingPaths();

// The exchange file's text for the current network: the sizes and the run's parameters,
// the look of the Report window and the main window's selector, then one line "i j value"
// per line of the network (the value without decimals when it is whole, else with 5).
std::string VosExchangeText(const net1& N, int dimension, int32_t restarts, int32_t iterations);

// Layout > VOS Mapping > 2D / 3D: the checks (a writable folder, the program and its
// libraries, a connected non-empty network of fewer than 15800 vertices, the memory it
// needs), the restarts and iterations asked, then RunVosMapping.
bool VosMappingCommand(int dimension);
// Writes the exchange file, runs the program and reads the coordinates it wrote back:
// fitted uniformly, y upside down (the program's y grows upward), z 0.5 in 2D; the lines
// after them go to the report; "E n VOS2D restarts iterations" (VOS3D) is logged. A program
// that cannot start, fails, or writes back no coordinates leaves the layout as it was, with
// a warning; a run the user cancelled in it reports " VOS Mapping canceled.". An answer
// whose read fails (an I/O error) leaves the layout too: the report block is closed and
// the reader's TextFileReadError goes on to the command frame, which warns with it. With
// checkFirst the file and program checks of the command come first.
bool RunVosMapping(int dimension, int32_t restarts, int32_t iterations, bool checkFirst);

// Export > 2D > VOSviewer > Send to VOSviewer: writes vos.net (and vos.clu, vos.vec when the
// drawing shows the partition, the vector) with y upside down into NetDir (WorkDir when
// that is write-protected) and starts the program with the options naming them; the
// layout is as before afterwards. True when the program started.
bool ExportToVosviewer(const std::string& programPath);
// The program's arguments for the files of folder: the options and the file names, each
// name one argument.
std::vector<std::string> VosviewerArguments(const std::string& folder, bool partition, bool vector);

// "E n VOS2D a b" and "E n VOS3D a b": restarts and iterations of a VOS mapping.
struct VosMappingLog {
  static constexpr std::string_view kKeyword2D = "VOS2D";
  static constexpr std::string_view kKeyword3D = "VOS3D";
  int dimension = 2;
  int32_t network = 0;
  int32_t restarts = 1, iterations = 1000;

  // Written out: the keyword says the dimension, 3 for VOS3D and 2 for any other.
  OMREX_LOG_ARGS(VosMappingLog);
};

}  // namespace omrex
