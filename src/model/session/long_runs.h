// What a long run shows while it goes on: how far it is with the time left, and the question
// whether to go on, in the same words for every run that counts its steps.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <cstdint>
#include <functional>
#include <string>

namespace omrex {

// How far a run of total steps is after done of them, and the time left at the pace of the
// elapsed seconds so far: " 12 of 40 starts done, about 0:01:05 left." (what names the
// steps done); without the time before the first step and after the last.
std::string StepsDoneLine(int64_t done, int64_t total, const std::string& what, double elapsed);

// The question whether to go on, after the words of where the run is: where + " Still want
// to continue?"; true on Yes (a batch run answers No).
bool AskGoOn(const std::string& where);

// The question after count steps, named by done: "10000 iterations done. Still want to
// continue?".
bool AskGoOnAfter(int64_t count, const std::string& done);

// A progress line of a long run: written to the report and shown by the frontend (a batch
// run prints it on standard error).
void LongRunProgressLine(const std::string& line);

// When a long run asks whether to go on: once it has run a minute since it began, then two,
// four, ... minutes since the last Yes. Never when the frontend asks no one (a batch run,
// which does all the work it was asked for).
class GoOnSchedule {
 public:
  explicit GoOnSchedule(double start) : askFrom_(start) {}
  bool Due(double now) const;
  // Due, with more than the wait still to go.
  bool Due(double now, double left) const { return Due(now) && left > askAfter_; }
  // A Yes at now: the next question after twice the wait.
  void Answered(double now) {
    askFrom_ = now;
    askAfter_ *= 2;
  }

 private:
  double askFrom_;
  double askAfter_ = 60.0;
};

// The progress and the question to stop of a run of many repetitions (blockmodeling, the
// partitioning of signed networks, the travelling salesman, a network times a vector).
// Every 10 seconds it reports
// " p% finished. Time spent: ..." and " k of n repetitions done, about H:MM:SS left."; once
// the run has gone on
// for a minute (then two, four, ... since the last answer) with more than that left, or
// a single repetition has, it asks "... Still want to continue?" (a batch run never asks,
// and prints the progress lines on standard error). After a No the run ends with what its
// finished work found and says so.
class RepetitionWatch {
 public:
  explicit RepetitionWatch(int64_t total);
  // Before repetition rep (from 1): false when the run is to stop now.
  bool Before(int64_t rep);
  // Inside repetition rep, with the words of its state ("scan 12, tour length 3.5000"):
  // false when the run is to stop now.
  bool Within(int64_t rep, const std::function<std::string()>& state);
  bool Stopped() const { return stopped_; }
  int64_t Total() const { return total_; }
  // The report line of a stop: " Stopped after k of n repetitions."
  std::string StoppedLine(int64_t done) const;

 private:
  bool Ask(const std::string& where);
  int64_t total_;
  double start_, lastReport_;
  GoOnSchedule question_{0.0};
  bool stopped_ = false;
};

}  // namespace omrex
