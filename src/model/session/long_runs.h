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

// The question whether to go on after count steps, named by done: "10000 iterations done.
// Still want to continue?"; true on Yes (a batch run answers No).
bool AskGoOnAfter(int64_t count, const std::string& done);

}  // namespace omrex
