#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // The citation weights' normalisation "0 flow / 1 logarithmic / 2 none / 3 max".
    {'V', "CITSPC", 1, Choice, 0, 3},
    {'V', "CITSPLC", 1, Choice, 0, 3},
    {'V', "CITSPNP", 1, Choice, 0, 3},
    // The value of one vertex: "CellScalar(i)", i a vertex of the vector.
    {'V', "ITHSCALAR", 1, Names},
    // The coordinate "(1 x / 2 y / 3 z)" and the core's "vertex function 1..12", each handed
    // on as a byte.
    {'V', "GETCOORD", 1, Choice, 1, 3},
    {'V', "PCORE", 1, Choice, 1, 12},
    // The new-network flags of the citation weights and the probabilistic flow ("new-network
    // flag"): any value but 0 makes a copy, logged as 1.
    {'V', "CITSPC", 2, ReadAs, 0, 0, "1"},
    {'V', "CITSPLC", 2, ReadAs, 0, 0, "1"},
    {'V', "CITSPNP", 2, ReadAs, 0, 0, "1"},
    {'V', "PROBFLOW", 1, ReadAs, 0, 0, "1"},
    // Choices handed on "i as a byte": 257 is the byte 1.
    {'V', "GETCOORD", 1, ReadAs, 0, 0, "1"},
    {'V', "PCORE", 1, ReadAs, 0, 0, "1"},
    {'V', "INFLDOM", 2, ReadAs, 0, 0, "1"},
    // "k, i, x (field) ... sets the value of vertex i".
    {'V', "PUT", 0, Names},
    // "method 1 sum, 2 mean, 3 minimum, 4 maximum, 5 median".
    {'V', "SHRV", 3, Choice, 1, 5},
    // "i = direction" of the domains: "0 input / 1 output / 2 all".
    {'V', "INFLDOM", 2, Choice, 0, 2},
    // The size of a new vector: "dim (letters N, C, V)"; a negative one makes nothing.
    {'V', "CONSTANTVEC", 1, ClosingRead},
    {'V', "CONSTANTVEC", 1, NegativeSize},
    // The dimension its dialog asks (caption "Create Constant Vector", prompt "Dimension of
    // Vector") is at least 1: a vector of none is refused in the dialog's words.
    {'V', "CONSTANTVEC", 1, NoMeaning, 0, 0},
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
    // "result: the worker's": an exponent too large for the vector is its own message.
    {'V', "POWER1VEC", 1, RoutineRefuses, 0, 0, "", "Number in vector or exponent too large!"},
    // Writing vectors: "rows = 0 writes the current vector; rows > 0 writes every vector whose
    // number is in the current cluster, all of dimension rows": a count no vector of the
    // cluster has names none of them; the line's vectors have 6 values.
    {'V', "WV", 0, Names, 0, 0, "0 6"},
    // The list "taken as in" the network's extraction, where "An item "a-b" is [a, b]".
    {'V', "EXTV", 2, Range, 0, kNoEnd},
    // The table of partitions and vectors: selection "0 the current object; 1 ...; −1 ...",
    // "Kind: 1 partitions only, 2 vectors only, 0 both", "Header style: 1 short names, 2
    // titles"; the byte-order mark "when the BOM flag is 1", any other logged as 0.
    {'V', "WTABCLUVEC", 0, Choice, -1, 1},
    {'V', "WTABCLUVEC", 1, Choice, 0, 2},
    {'V', "WTABCLUVEC", 2, Choice, 1, 2},
    {'V', "WTABCLUVEC", 4, ReadAs, 0, 0, "0"},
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
