// Tools > R and Tools > SPSS: the R script and the SPSS syntax file that hand networks,
// partitions and vectors to the statistics programs, and the start of the located program
// on them.
//
// Files, in the output folder D (ToolsOutputDirectory): OmrexSource.r (one line that
// sources OmrexR.r), OmrexR.r (a banner, the network matrices, the vectors and the
// utility functions that save and load our files), and OmrexSPSS.sps (a banner, the network
// as a matrix, or the partitions and vectors as variables). The files are written in
// UTF-8, which R and PSPP read in this platform's locale; labels are EntityEscape'd where
// the layout says so and escaped for the string syntax of each program.
#pragma once

#include <string>
#include <vector>

#include "model/core/records.h"
#include "ui/tools_common.h"

namespace omrex {

class TextFileWriter;

inline constexpr const char* kRSourceFile = "OmrexSource.r";
inline constexpr const char* kRScriptFile = "OmrexR.r";
inline constexpr const char* kSpssSyntaxFile = "OmrexSPSS.sps";

// The six banner lines of OmrexR.r (with today's date) and its 70 utility lines.
std::vector<std::string> RHeaderLines();
const std::vector<std::string>& RHelperLines();
// The seven banner lines of OmrexSPSS.sps, the empty line included.
std::vector<std::string> SpssHeaderLines();

// Writes OmrexSource.r and OmrexR.r with the networks (given, its selection by cluster or
// all, none when network is null) and the vectors likewise, reports "Program R called with
// Omrex objects", and starts the R program at programPath with "-q --no-restore" and
// R_PROFILE naming OmrexSource.r. Started: logs "N 1 WRITER " + programPath and gives true.
// No path or no start: the message that names OmrexR.r, nothing logged, false. A file that
// cannot be written: "Cannot write to file " + its name, false. A matrix too large asks
// first (No: nothing written, false).
bool SendToR(const net1* network, const vec* vector, ToolsSelection mode,
             const std::string& programPath);

// Writes OmrexSPSS.sps with the network, or with the partitions and vectors (given, by
// cluster or all), reports "SPSS called with Omrex objects" and starts the SPSS program at
// programPath with the file as its one argument. Started: logs "N 1 WRITESPSSNET " + the
// network's number + " " + programPath when a network was sent, else "V 1 WRITESPSSVECPAR
// " + programPath, and gives true. Partitions or vectors of different dimensions: the
// dimension warning, a file without data, nothing started, false.
bool SendToSpss(const net1* network, const clu1* partition, const vec* vector,
                const std::string& programPath, ToolsSelection mode);

// The partitions-and-vectors section of the SPSS file. False (with the dimension warning,
// nothing written) when the chosen objects differ in dimension.
bool WriteSpssPartitionsVectors(TextFileWriter& out, const clu1* partition, const vec* vector,
                                ToolsSelection mode);

}  // namespace omrex
