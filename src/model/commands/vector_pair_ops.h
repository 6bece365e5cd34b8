// Commands on two vectors: componentwise arithmetic, minimum and maximum, concatenation,
// the Pearson correlation, the least-squares line, and the conversions between Cartesian
// and polar coordinates.
//
// A pair of components is used when Options().IgnoreMissing is on or both lie below
// MissingValue - 1; the result of a skipped pair is MissingValue - 1. Results are created
// with NewVector, so the last one made is current; labels and log lines follow the vector
// commands (vector_ops.h). Every command is linear in the dimension.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/records.h"

namespace omrex {

struct SelectorModel;

// The two operands: first is normally CurrentVector, second the vector of the second
// vector selector.
struct VectorPair {
  kazvec first = nullptr;
  kazvec second = nullptr;
};

enum class VectorArithmetic : uint8_t {
  Add = 1,
  Subtract = 2,
  Multiply = 3,
  Divide = 4,
  Min = 5,
  Max = 6,
  Fuse = 7,
};

// Vectors > Add ... Fuse: CurrentVector with the vector named by secondText. Runs the
// operation when both exist and have one dimension, or one of them is a scalar, or the
// operation is Fuse; then adds the result's label to firstSelector and selects it.
// Otherwise the warning "Select two Vectors first." (Fuse) or "Select two Vectors of same
// dimensions" + line break + "(or one Scalar) first.".
bool AskVectorArithmetic(const std::string& secondText, SelectorModel& firstSelector,
                         VectorArithmetic op);

// Componentwise a + b, a - b, a * b, a / b (b = 0 gives ZeroDivZeroValue for a = 0 and
// XDivZeroValue otherwise) of first (a) and second (b). The result has the larger
// dimension; a scalar operand is paired with every component of the other. Logs ADDV,
// SUBV, MULV, DIVV. Refuses differing dimensions unless one operand is a scalar.
bool AddVectors(VectorPair v);
bool SubtractVectors(VectorPair v);
bool MultiplyVectors(VectorPair v);
bool DivideVectors(VectorPair v);

enum class MinMaxKind { Min, Max };
// The smaller or larger of each pair (MINV, MAXV).
bool MinMaxVectors(VectorPair v, MinMaxKind kind);

// first's components followed by second's, missing codes included (FUSEV); any dimensions.
bool FuseVectors(VectorPair v);

// Vectors > Info: the correlation of CurrentVector with the vector named by secondText,
// or the warning "Select two vectors of same dimensions first!".
bool AskPearsonCorrelation(const std::string& secondText);
// The Pearson correlation over the used pairs, in an Info block; sets ReportedConstants[1]
// (MissingValue when it cannot be computed because a vector does not vary) and logs
// INFO2VEC. Creates no vector.
bool PearsonCorrelation(VectorPair v);

// Vectors > Linear Regression: LinearRegression on CurrentVector and the vector named by
// secondText, then firstSelector refilled (the last vector becomes current); or the
// warning "Select two vectors of same dimensions first!" and false.
bool AskLinearRegression(const std::string& secondText, SelectorModel& firstSelector);
// Fits second (y) by first (x) with least squares over the used pairs: creates the
// estimates and then the errors (current), reports the line and logs LINREG. False, with
// "Linear Regression cannot be computed!", when x or y does not vary.
bool LinearRegression(VectorPair v);

struct CartesianVectors {
  kazvec x = nullptr;
  kazvec y = nullptr;
};
struct PolarVectors {
  kazvec radius = nullptr;
  kazvec angle = nullptr;   // in degrees
};

// Radius and then angle in degrees (current) of the points (x, y); with denormalize the
// points are first taken from the Draw window's square ((x - 0.5) / 0.4, (0.5 - y) / 0.4).
// Logs CARTPOL or CARTPOLN. Refuses vectors of differing dimensions ("Select two vectors
// of same dimensions first.").
bool CartesianToPolar(CartesianVectors v, bool denormalize);
// x and then y (current) of the points (radius, angle in degrees); with normalize they are
// scaled so that the largest radius reaches 0.4 around (0.5, 0.5) with y pointing down.
// Logs POLCART or POLCARTN.
bool PolarToCartesian(PolarVectors v, bool normalize);

}  // namespace omrex
