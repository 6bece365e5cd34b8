/*
 * Starts the report of a read, differently during macro replay.
 */
#include "model/files/object_file_frame.h"

namespace omrex {

void OpenReadBlock(const std::string& title) {
  if (PlayingMacro)
    ReportLine(title);
  else
    BeginReport(title);
}

}  // namespace omrex
