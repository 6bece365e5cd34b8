// Warnings that a command writes into its report about the results it made.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <initializer_list>
#include <span>
#include <string_view>

#include "model/core/records.h"

namespace omrex {

// The report line of results that are infinite or not a number.
inline constexpr std::string_view kNotFiniteWarning =
    " Warning: some results are infinite or not a number, since the values are too large.";

// Writes kNotFiniteWarning into the open report, once, when a value of the vectors' values
// or of the networks' line values is infinite or not a number (they are written so into
// files and shown so). True when it warned. Linear in the values and lines.
bool ReportIfNotFinite(std::initializer_list<std::span<const double>> values,
                       std::initializer_list<const net1*> networks = {});

}  // namespace omrex
