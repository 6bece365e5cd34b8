// Progress lines of a command that fills an object of hundreds of millions of entries, so
// that a long fill shows it is under way.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/core/sorting.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"

namespace omrex {

// A StepProgress that writes "<percent>% finished. Time spent: <time>" as a long run's
// progress line (the report, and standard error in a batch run) when one is due
// (ProgressDue).
inline StepProgress FillProgressLines() {
  const double start = NowSeconds();
  return [start](int64_t done, int64_t total) {
    if (total > 0 && ProgressDue())
      LongRunProgressLine(ProgressText(100.0 * static_cast<double>(done) / static_cast<double>(total),
                                       7, "% finished. Time spent: ", start));
  };
}

// Runs step(first, last) over the entries 1..n in runs of kProgressSteps, with the progress
// lines of FillProgressLines between them.
template <class Step>
void FillWithProgress(int64_t n, Step&& step) {
  const StepProgress progress = FillProgressLines();
  for (int64_t first = 1; first <= n; first += kProgressSteps) {
    const int64_t last = std::min(n, first + kProgressSteps - 1);
    step(first, last);
    if (last < n) progress(last, n);
  }
}

}  // namespace omrex
