// Commands on one vector: componentwise transforms, reordering, constant vectors, scalars
// (vectors of one component holding a statistic of the current vector), and the two
// routines that turn vector values into partition classes.
//
// Every command reads CurrentVector (the source, left unchanged), creates its result with
// NewVector (which makes it current), labels it number + description + " (" + dimension +
// ")" - or " (Scalar, " + value + ")" for a result of one component - and appends one log
// line "V " + number + keyword + arguments + " (" + dimension + ")" (the log-argument
// structs of vector_logs.h). Each runs in a report block with its title and returns
// false, creating nothing, when it refuses; running out of memory throws, and the command
// frame (InCommandFrame) disposes what the command made.
//
// A component is missing when it is at least MissingValue - 1; missing components are
// copied unchanged unless Options().IgnoreMissing makes them ordinary numbers. Divisions
// by zero give Options().XDivZeroValue (x / 0) and Options().ZeroDivZeroValue (0 / 0).
// Every command is linear in the dimension.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/commands/vector_logs.h"
#include "model/core/normalize_kind.h"
#include "model/session/dialogs.h"
#include "model/core/constants.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- shared helpers
// The missing code that commands store.
inline constexpr double VectorMissingCode = MissingValue - 1;

// values[1..n] := 0, and := MissingValue - 1 (n is cut to the array).
void ClearRealArray(std::vector<double>& values, int32_t n);
void FillVectorMissing(std::vector<double>& values, int32_t n);

// The vector named by the text of the second vector selector: the first of VectorList
// whose label equals it; nil when that selector is hidden or no label matches.
kazvec SecondVector(const std::string& text);

// ---------------------------------------------------------------- transforms
bool MultiplyVector(double x);           // MUL1VEC
bool AddConstantToVector(double x);      // ADDCONSTVEC
bool AbsVector();                        // ABS1VEC, every component
bool CumulativeVector();                 // CUMULVEC, every component (missing codes too)
bool InverseVector();                    // INV1VEC, 0 gives XDivZeroValue
bool SqrtVector();                       // SQRT1VEC, sqrt(|v|)
bool TruncateVector();                   // TRUNC1VEC, toward zero

// Divides by the sum or by the largest of the used components; a divisor 0 shows "Sum of
// elements is 0!" or "Max element is 0!" and the command goes on (NORSUM1VEC, NORMAX1VEC).
bool NormalizeVector(NormalizeKind kind);
// (v - mean) / standard deviation (divisor count); a copy when no component is used or
// the deviation is 0 (STAND1VEC).
bool StandardizeVector();
// w[i] := v[P[i]] with P = CurrentPermutation (REORVECT). Refuses a permutation of another
// dimension ("Cannot Reorder.") or one that is not valid ("This is not a valid
// Permutation.").
bool ReorderVector();
// exp(v); refuses a used component above 25 (EXP1VEC).
bool ExpVector();
// ln(v); refuses any component at most 0 (LN1VEC).
bool LnVector();
// v to the power x; refuses any component at most 0, or a used one with x ln(v) above 25
// (POWER1VEC).
bool PowerVector(double x);
// Whether no used positive component of CurrentVector has x ln(v) above 25: the exponent
// PowerVector refuses on these values ("Number in vector or exponent too large!").
bool PowerExponentFits(double x);
// n components equal to c (CONSTANTVEC); refuses n outside 1..MissingValue - 2.
bool ConstantVector(int32_t n, double c);

// ---------------------------------------------------------------- scalars
// A component takes part when it is below MissingValue - 1, or with IgnoreMissing below
// the largest finite real.
bool MinScalar();     // MaxReal when none takes part (MINSCALAR)
bool MaxScalar();     // -MaxReal when none (MAXSCALAR)
bool CountScalar();   // NUMBERSCALAR
bool SumScalar();     // SUMSCALAR
bool MeanScalar();    // MissingValue - 1 when none (AVERAGESCALAR)
bool MedianScalar();  // lower and upper middle averaged for an even count (MEDIANSCALAR)
bool StdDevScalar();  // divisor count (STDEVSCALAR)
// The component i, whatever its value (ITHSCALAR); refuses i outside 1..dimension.
bool CellScalar(int32_t i);

// ---------------------------------------------------------------- classification
// C.p[i], i = 1..n: 1 + the largest j for which v[i] lies above the j-th number of the
// thresholds text (its LeadingNumbers: up to the first field that is not a number, a comma
// separating two numbers as a blank does);
// 1 when none does; a missing component (unless IgnoreMissing) MissingValue - 1 when the
// text holds a threshold. O((n + t) log t) for t thresholds. The caller owns C, its label
// and its log line. False, C untouched, when n exceeds either dimension.
bool ClassifyVectorByThresholds(const vec& V, clu1& C, int32_t n, const std::string& thresholds);
// C.p[i] := Trunc((v[i] - first) / step + 1); a missing component, and a class that does
// not fit below MissingValue - 1, gets MissingValue - 1. Refuses step <= 0 ("Input Step
// (>0).") and n beyond either dimension.
bool ClassifyVectorByStep(const vec& V, clu1& C, int32_t n, Thresholds t);

}  // namespace omrex
