// What a long run shows while it goes on: how far it is with the time left, and the question
// whether to go on, in the same words for every run that counts its steps.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <cstdint>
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

// When a long run asks whether to go on: once it has run a minute since it began, then two,
// four, ... minutes since the last Yes.
class GoOnSchedule {
 public:
  explicit GoOnSchedule(double start) : askFrom_(start) {}
  bool Due(double now) const { return now - askFrom_ >= askAfter_; }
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

}  // namespace omrex
