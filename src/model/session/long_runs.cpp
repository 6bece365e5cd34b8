/*
 * Tells how far a long run is and asks whether it should go on. A run calls
 * RepetitionWatch::Before ahead of each repetition and may call Within inside one; both compare
 * the clock with the last report and with a GoOnSchedule, and return at once when neither is due.
 * Progress lines go to the report and the frontend, and a No sets stopped_ and comes back as
 * false, on which the caller has to end its loop.
 */
#include "model/session/long_runs.h"

#include <algorithm>
#include <cmath>

#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

std::string StepsDoneLine(int64_t done, int64_t total, const std::string& what, double elapsed) {
  std::string line = " " + Int64Str(done) + " of " + Int64Str(total) + " " + what;
  // The time left assumes an even pace: 12 of 40 steps in 30 seconds leave 30 * 28 / 12 = 70
  // seconds. The test on done also keeps the division from zero.
  if (done > 0 && done < total)
    line += ", about " +
            ElapsedTimeText(elapsed * static_cast<double>(total - done) / static_cast<double>(done))
                .substr(0, 50) +
            " left";
  return line + ".";
}

void LongRunProgressLine(const std::string& line) {
  ReportLine(line);
  UI().ShowProgress(line);
}

bool GoOnSchedule::Due(double now) const {
  return UI().AsksToGoOn() && now - askFrom_ >= askAfter_;
}

bool AskGoOn(const std::string& where) { return AskYesNo(where + " Still want to continue?"); }

bool AskGoOnAfter(int64_t count, const std::string& done) {
  return AskGoOn(Int64Str(count) + " " + done + ".");
}

namespace {
constexpr double kReportEvery = 10.0;
}  // namespace

// At least 1, because the percentage in Before divides by it.
RepetitionWatch::RepetitionWatch(int64_t total) : total_(std::max<int64_t>(total, 1)) {
  start_ = lastReport_ = NowSeconds();
  question_ = GoOnSchedule(start_);
}

bool RepetitionWatch::Ask(const std::string& where) {
  if (AskGoOn(where)) {
    // The clock is read again, so the time the question stood open does not shorten the next wait.
    // It still counts in the time spent, since start_ stays.
    question_.Answered(NowSeconds());
    return true;
  }
  // The schedule is not moved on here, so a caller that ignored the false could be asked again at
  // its next call.
  stopped_ = true;
  return false;
}

bool RepetitionWatch::Before(int64_t rep) {
  const double now = NowSeconds();
  const int64_t done = rep - 1;
  const double elapsed = now - start_;
  const double left = done > 0 ? elapsed * static_cast<double>(total_ - done) / static_cast<double>(done) : -1;
  const bool report = now - lastReport_ > kReportEvery;
  // With 10 of 40 repetitions done after 90 seconds, left is 270: past the first wait of 60 and
  // with more than 60 to go, so it asks. After a Yes the wait is 120. Before the first repetition
  // ends there is no pace to judge by.
  const bool ask = done > 0 && question_.Due(now, left);
  if (!report && !ask) return true;  // the usual case, kept cheap for runs of short repetitions
  const std::string doneText = " " + Int64Str(done) + " of " + Int64Str(total_) + " repetitions done";
  if (report) {
    lastReport_ = LastProgressTime = now;
    LongRunProgressLine(
        (" " +
         IntStr(static_cast<int32_t>(std::lround(100.0 * static_cast<double>(done) / total_))) +
         "% finished. Time spent: " + ElapsedTimeText(elapsed))
            .substr(0, 80));
    LongRunProgressLine(
        doneText + (left >= 0 ? ", about " + ElapsedTimeText(left).substr(0, 50) + " left." : "."));
  }
  if (ask) return Ask(doneText.substr(1) + ", about " + ElapsedTimeText(left).substr(0, 50) + " left.");
  return true;
}

bool RepetitionWatch::Within(int64_t rep, const std::function<std::string()>& state) {
  const double now = NowSeconds();
  const bool report = now - lastReport_ > kReportEvery;
  // The time left is not weighed here, since the end of a single repetition cannot be foreseen
  // from the count.
  const bool ask = question_.Due(now);
  if (!report && !ask) return true;
  // state() is called only once a line or question is due, so it may be costly to build.
  std::string where = "Repetition " + Int64Str(rep) + " of " + Int64Str(total_) + ": " + state() + ".";
  if (rep > 1) {
    const int64_t done = rep - 1;
    where += " " + Int64Str(done) + " of " + Int64Str(total_) + " repetitions done, about " +
             ElapsedTimeText((now - start_) * static_cast<double>(total_ - done) / static_cast<double>(done))
                 .substr(0, 50) +
             " left.";
  }
  if (report) {
    lastReport_ = LastProgressTime = now;
    LongRunProgressLine(" " + where +
                        " Time spent: " + ElapsedTimeText(now - start_).substr(0, 50));
  }
  // The report comes first, so the progress line is already written when the question appears.
  return !ask || Ask(where);
}

std::string RepetitionWatch::StoppedLine(int64_t done) const {
  return " Stopped after " + Int64Str(done) + " of " + Int64Str(total_) + " repetitions.";
}

}  // namespace omrex
