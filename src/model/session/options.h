// The program's options: the one instance of the options model (options_model.h) that
// commands read while they run.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <string>

#include "model/session/options_model.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

// The program-wide options; ResetGlobals puts them back to their start values.
OptionsModel& Options();

// Options().PartitionSymbols := the ten vertex-shape symbols of classes 0 to 9.
void InitShapeSymbols();

// The encoding chosen in the Options (an out-of-range value counts as UTF-8 with the mark).
WriteEncoding ChosenWriteEncoding();

// The form of reals that the Options choose (ScientificFormat).
RealForm ChosenRealForm();
// FormatReal (text_routines.h) in the form the Options choose.
std::string FormatReal(int width, int decimals, int precision, double x, double threshold);
// The value comes fourth: a call with the value first does not compile.
std::string FormatReal(double, int, int, int, double) = delete;

}  // namespace omrex
