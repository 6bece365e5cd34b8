// The program's export defaults: the one instance of the model (export_defaults_model.h)
// that the export defaults window shows and the picture exports read.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include "model/session/export_defaults_model.h"

namespace omrex {

// The program-wide export defaults.
ExportDefaultsModel& ExportDefaults();
// Back to the start values (start-up and tests).
void ResetExportDefaults();

}  // namespace omrex
