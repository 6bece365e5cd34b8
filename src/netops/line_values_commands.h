// The line-value transforms as the menu, replay and Repeat Last Command run them
// (line_values.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "netops/line_values.h"

namespace omrex {

// The copy flag of these commands is written into their log line as given: exactly 1 makes
// a copy (which becomes N), any other number changes N itself.

// Multiply by (MULLINVAL), Add Constant (ADDLINVAL), Constant > Min (MINCONSTLINVAL) and
// Max (MAXCONSTLINVAL).
bool MultiplyLineValues(kaz& N, int32_t copy, double x);
bool AddToLineValues(kaz& N, int32_t copy, double x);
bool MinLineValuesConstant(kaz& N, int32_t copy, double x);
bool MaxLineValuesConstant(kaz& N, int32_t copy, double x);
// Absolute (ABSLINVAL), Set All Line Values to 1 (SETLINEVAL1) or to their sign
// (SETLINEVALSIGNED1), Absolute + Sqrt (ABSSQRTLINVAL), Truncate (TRUNCLINVAL).
bool AbsLineValues(kaz& N, int32_t copy);
bool SetLineValuesToOne(kaz& N, int32_t copy, bool signedValues);
bool AbsSqrtLineValues(kaz& N, int32_t copy);
bool TruncateLineValues(kaz& N, int32_t copy);
// Exp (EXPLINVAL), Ln (LNLINVAL) and Power (POWERLINVAL): a refused network shows the
// warning and stays as it was (no copy, report or log line); false.
bool ExpLineValues(kaz& N, int32_t copy);
bool LnLineValues(kaz& N, int32_t copy);
bool PowerLineValues(kaz& N, int32_t copy, double p);
// Normalize > Sum (NORSUMLINVAL) and Max (NORMAXLINVAL); a divisor 0 warns "Sum of line
// values is 0!" or "Max line value is 0!" and the command goes on.
bool NormalizeLineValues(kaz& N, NormalizeKind kind, int32_t copy);

// Line Labels as Line Values (VALTOLAB): a new network with the lines of N, each labelled
// with its value (Options().DecimalPlaces decimals).
bool LineValuesToLabels(kaz& N);

// Network + Scalar > Line Values: the line values combined with the only value of the
// vector S (MULMATRIXSCALAR, ADDMATRIXSCALAR, SUBTRACTMATRIXSCALAR, DIVIDEMATRIXSCALAR,
// MINMATRIXSCALAR, MAXMATRIXSCALAR). op is Multiply, Add, Subtract, Divide, Min or Max. A
// missing network, or S missing or not of dimension 1, warns "Network and Scalar (Vector
// with dimension 1) needed." and changes nothing. copy 1 makes the result a new network; any
// other number changes N in place, and the log line holds it as given.
bool LineValuesWithScalar(kaz& N, const vec* S, LineValueOp op, int32_t copy);

// The records of these commands: the transforms, labels and scalars.
std::span<const CommandRecord> LineValueCommands();

}  // namespace omrex
