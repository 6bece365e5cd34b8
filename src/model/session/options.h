// The program's options: the one instance of the options model (options_model.h) that
// commands read while they run.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include "model/session/options_model.h"

namespace omrex {

// The program-wide options; ResetGlobals puts them back to their start values.
OptionsModel& Options();

// Options().PartitionSymbols := the ten vertex-shape symbols of classes 0 to 9.
void InitShapeSymbols();

}  // namespace omrex
