// Conversions between 1-mode and 2-mode networks. A 2-mode network keeps its first mode
// (the rows) as vertices 1..dimen2 and its second mode (the columns) as dimen2 + 1..dimen.
// The commands are in two_mode_commands.h.
#pragma once

#include <cstdint>
#include <functional>

#include "model/core/records.h"

namespace omrex {

// The lines (and vertex data) of the conversions, from source into result, a network
// without lines of the conversion's size (its vertex data as the command made them).
// Transpose: N's rows become the columns (dimen2 = dimen - source.dimen2); the relation
// labels come along.
void TransposedTwoModeLines(const net1& source, kaz result);
// Incidence: result has source's vertices and one more per line; progress(percent) every
// 1000000 lines.
void IncidenceLines(const net1& source, kaz result, const std::function<void(double)>& progress = {});
// 1-Mode to 2-Mode: result has 2n vertices, the first n those of source.
void OneModeToTwoModeLines(const net1& source, kaz result);
// 2-Mode to 1-Mode (Rows=Cols): result has the dimen2 rows; returns the lines inside one
// mode, which are skipped.
int64_t TwoModeToOneModeLines(const net1& source, kaz result);

}  // namespace omrex
