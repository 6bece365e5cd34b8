// The program's clocks. Every reading of the time outside the Qt layer goes through here:
// progress reports and their estimates, the pacing of the event pump, seeds taken from the
// clock, the time limits of layouts and generators, and the dates written into files.
//
// A harness that must run the same way twice (the fuzz targets) replaces both clocks with
// a stepping clock: each reading is a fixed step later than the one before, whatever the
// real time, so that what the program does no longer depends on how fast it runs. A loop
// that waits for time to pass still ends, after a number of readings.
#pragma once

#include <chrono>
#include <ctime>

namespace omrex {

// The monotonic clock: for intervals.
std::chrono::steady_clock::time_point SteadyNow();

// The calendar clock: for dates and for seconds since the epoch.
std::chrono::system_clock::time_point WallNow();

// Both clocks step by `step` at every reading from now on (a step of zero or less goes
// back to the real clocks). The stepping clocks start at fixed times, the same in every
// run: an hour after the monotonic clock's zero, and 2001-01-01 00:00:00 UTC.
void UseSteppingClocks(std::chrono::nanoseconds step);

}  // namespace omrex
