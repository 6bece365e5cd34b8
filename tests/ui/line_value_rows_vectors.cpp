#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // "k, i, x (field) ... sets the value of vertex i".
    {'V', "PUT", 0, Names},
    // "method 1 sum, 2 mean, 3 minimum, 4 maximum, 5 median".
    {'V', "SHRV", 3, Choice, 1, 5},
    // "i = direction" of the domains: "0 input / 1 output / 2 all".
    {'V', "INFLDOM", 2, Choice, 0, 2},
    // The size of a new vector: "dim (letters N, C, V)"; a negative one makes nothing.
    {'V', "CONSTANTVEC", 1, ClosingRead},
    {'V', "CONSTANTVEC", 1, NegativeSize},
    // A direction: "an integer stored into `LineDirection`" ("0 input, 1 output, 2 all").
    {'V', "DEGV", 1, Choice, 0, 2},
    {'V', "DEGCOL", 3, Choice, 0, 2},
    {'V', "NEIS", 3, Choice, 0, 2},
    {'V', "CLOSE", 1, Choice, 0, 2},
    {'V', "LAPLACE", 1, Choice, 0, 2},
    {'V', "VECSUM", 2, Choice, 0, 2},
    {'V', "VECMIN", 2, Choice, 0, 2},
    {'V', "VECMAX", 2, Choice, 0, 2},
    {'V', "LINESUM", 1, Choice, 0, 2},
    {'V', "LINEMIN", 1, Choice, 0, 2},
    {'V', "LINEMAX", 1, Choice, 0, 2},
    {'V', "HARMFUNC", 4, Choice, 0, 2},
};

// The numbers of each line, from the first, that its row writes as objects.
constexpr LineObjects kObjects[] = {
    {'V', "ABS1VEC", "V"},
    {'V', "ADDCONSTVEC", "V"},
    {'V', "ADDV", "V V2"},
    {'V', "ASSORTVEC", "N V V2"},
    {'V', "AVERAGESCALAR", "V"},
    {'V', "BETWEEN", "N"},
    {'V', "BROKERAGE", "N C"},
    {'V', "CARTPOLN", "V V2"},
    {'V', "CENTERS", "N"},
    {'V', "CITSPC", "N"},
    {'V', "CITSPLC", "N"},
    {'V', "CITSPNP", "N"},
    {'V', "CLOSE", "N"},
    {'V', "CLUSTC2", "N"},
    {'V', "CLUSTCOEFF", "N"},
    {'V', "CORE2MBORDER", "N"},
    {'V', "CUMULVEC", "V"},
    {'V', "DEGCOL", "N C S"},
    {'V', "DEGV", "N"},
    {'V', "DISTRDISTALL", "N"},
    {'V', "DISTRDISTCLS", "N S"},
    {'V', "DIVV", "V V2"},
    {'V', "EXP1VEC", "V"},
    {'V', "EXTV", "V C"},
    {'V', "FUNCCOMPPARTVECT", "C V"},
    {'V', "FUNCCOMPPERMVECT", "P V"},
    {'V', "FUSEV", "V V2"},
    {'V', "GENETIC", "N C"},
    {'V', "GETALLCOORD", "N"},
    {'V', "GETCOORD", "N"},
    {'V', "GETLOOPS", "N"},
    {'V', "HARMFUNC", "N V P C"},
    {'V', "INFLDOM", "N"},
    {'V', "INFO2VEC", "V V2"},
    {'V', "INFOVEC1", "V N"},
    {'V', "INTEXTMAX", "N C"},
    {'V', "INTEXTMIN", "N C"},
    {'V', "INV1VEC", "V"},
    {'V', "ITHSCALAR", "V"},
    {'V', "LAPLACE", "N"},
    {'V', "LINEMAX", "N"},
    {'V', "LINEMIN", "N"},
    {'V', "LINESUM", "N"},
    {'V', "LINREG", "V V2"},
    {'V', "LN1VEC", "V"},
    {'V', "MAKEPERMVEC", "P"},
    {'V', "MAXSCALAR", "V"},
    {'V', "MAXV", "V V2"},
    {'V', "MEDIANSCALAR", "V"},
    {'V', "MINSCALAR", "V"},
    {'V', "MINV", "V V2"},
    {'V', "MUL1VEC", "V"},
    {'V', "MULTIPLYNETDIAG", "N N2"},
    {'V', "MULV", "V V2"},
    {'V', "MVEC", "C"},
    {'V', "NEIS", "N S"},
    {'V', "NETVEC", "N V"},
    {'V', "NORMAX1VEC", "V"},
    {'V', "NORSUM1VEC", "V"},
    {'V', "NUMBERSCALAR", "V"},
    {'V', "PCORE", "N"},
    {'V', "POLCARTN", "V V2"},
    {'V', "POWER1VEC", "V"},
    {'V', "PROBFLOW", "N"},
    {'V', "REORVECT", "V P"},
    {'V', "SHRV", "V C"},
    {'V', "SQRT1VEC", "V"},
    {'V', "STAND1VEC", "V"},
    {'V', "STDEVSCALAR", "V"},
    {'V', "STRHOLES", "N"},
    {'V', "SUBV", "V V2"},
    {'V', "SUMSCALAR", "V"},
    {'V', "TRUNC1VEC", "V"},
    {'V', "VECMAX", "N V"},
    {'V', "VECMIN", "N V"},
    {'V', "VECSUM", "N V"},
};

}  // namespace

std::span<const LineValueRow> VectorLineValueRows() { return kRows; }
std::span<const LineObjects> VectorLineObjects() { return kObjects; }

}  // namespace omrex::test
