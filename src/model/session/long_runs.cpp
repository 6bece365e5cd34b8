#include "model/session/long_runs.h"

#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

std::string StepsDoneLine(int64_t done, int64_t total, const std::string& what, double elapsed) {
  std::string line = " " + Int64Str(done) + " of " + Int64Str(total) + " " + what;
  if (done > 0 && done < total)
    line += ", about " +
            ElapsedTimeText(elapsed * static_cast<double>(total - done) / static_cast<double>(done))
                .substr(0, 50) +
            " left";
  return line + ".";
}

bool AskGoOn(const std::string& where) { return AskYesNo(where + " Still want to continue?"); }

bool AskGoOnAfter(int64_t count, const std::string& done) {
  return AskGoOn(Int64Str(count) + " " + done + ".");
}

}  // namespace omrex
