// The time-events file (*.tim): a temporal network as events grouped by time point
// ("*Vertices n", "*Events", then TI/TE time points and AV, HV, SV, DV, CV, AE, AA, AP, HE,
// HA, SE, SA, DE, DA, CE, CA, CT, CD, DP, PE, EP events). Reading builds a network whose
// descriptions and labels carry time records; writing turns them back into events. The
// commands that read and write the files are in time_events_commands.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/core/constants.h"
#include "model/core/records.h"
#include "model/text/textfile.h"

namespace omrex {

// The first pass over a file: the number of its vertices ("*Vertices n", -1 without one)
// and of the versions its CV lines make.
struct TimeEventsHeader {
  int32_t files = -1;
  int64_t versions = 0;
};
TimeEventsHeader ScanTimeEvents(TextFileReader& in);

// Time points of the file lie within +-kLargestTimePoint: a time record keeps MissingValue
// for an interval without end.
inline constexpr int64_t kLargestTimePoint = MissingValue - 1;

// The second pass, from the file's start: the events into N, a network of files + versions
// vertices whose vertex data have empty descriptions. A line value counts only when its
// absolute value is above threshold. progress(lines) every 3000 lines read. lineBudget
// bounds the lines the read may make (-1: no bound): a CV line copies every open line of
// its vertex, so a small file can ask for any number of them.
//
// Sound records whatever the file holds: an event naming a vertex outside the file is
// skipped and counted; the versions that skipped CV lines would have made are cut from
// the end of N; HV, SV and DV on a vertex that no AV or CV line has added yet are skipped
// and counted (a CV line on such a vertex starts its version and leaves it alone); a
// vertex that no AV line added gets the empty record " []", which holds no time point. A
// time point beyond kLargestTimePoint, or lines beyond the budget, stop the read (failed,
// with the line).
struct TimeEventsRead {
  int64_t lines = 0;
  int64_t skipped = 0;     // events naming vertices outside the network
  int64_t notAdded = 0;    // HV, SV and DV events on vertices not added yet
  int64_t neverAdded = 0;  // vertices of the file without an AV line
  bool failed = false;
  std::string badLine;         // the time line out of range, when failed
  int64_t linesAsked = 0;      // the lines asked for past the budget, when failed
};
TimeEventsRead ReadTimeEvents(TextFileReader& in, kaz N, int32_t files, double threshold,
                              const std::function<void(int64_t lines)>& progress = {},
                              int64_t lineBudget = -1);

// The lines of N's time records as a time-events file, in order; escape writes labels with
// EntityEscape (for the code page).
void WriteTimeEvents(const net1& N, bool escape, const std::function<void(const std::string&)>& line);

}  // namespace omrex
