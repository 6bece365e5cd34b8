// The EPS/PS picture of an export: the header with its bounding box, the prologue (the
// colour dictionary ColorDict and the drawing procedures of GraphPic), and the body, which
// the line pass and then the vertex pass write as calls of those procedures.
#pragma once

#include <string>
#include <vector>

#include "export/export_job.h"
#include "model/text/textfile.h"

namespace omrex {

// Writes the picture of the job (vertex parameters prepared) into job.req.fileName. The
// body goes first to a temporary file beside it, since the bounding box is known only
// when every element is placed; the temporary is removed. Failed when a file could not be
// written (the old file, if any, stays).
WriteResult WriteEps(ExportJob& job);

// The prologue's lines (ColorDict and GraphPic) in RGB or CMYK form, with or without the
// signature procedure.
std::vector<std::string> EpsPrologueLines(bool rgb, bool signature);

}  // namespace omrex
