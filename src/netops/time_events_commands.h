// The commands that read and write time-events files (time_events.h has the reading and
// writing of the events).
#pragma once

#include <string>

#include "netops/time_events.h"

namespace omrex {

// Reads the file (".tim" appended to a name without a short extension) into a new current
// network, labelled and logged (RDTIM). False only when the file cannot be opened.
bool ReadTimeEventsFile(const std::string& name);
// The open dialog of time-events files in NetDir; on OK reads the file and shows the new
// network in the selector, and NetDir becomes the file's folder. False on Cancel.
bool OpenTimeEventsDialog();
// Writes the current network's time records as events (WTIM). False when the file cannot
// be written (nothing is left then).
bool WriteTimeEventsFile(const std::string& name);

}  // namespace omrex
