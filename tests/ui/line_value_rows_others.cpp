#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // "vertex v": added to the cluster, or removed from it.
    {'S', "ADDCLS", 0, Names},
    {'S', "DELCLS", 0, Names},
    // A hierarchy from a partition: "its last argument is true when the option token is "1"
    // (the log writes 1 or 2)".
    {'H', "MHIE", 1, ReadAs, 0, 0, "2"},
    {'H', "MHIEUP", 1, ReadAs, 0, 0, "2"},
    {'H', "MHIEDN", 1, ReadAs, 0, 0, "2"},
    // "the number of vertices n is the token": the size of the complete cluster.
    {'S', "COMCLS", 0, ClosingRead},
    {'S', "COMCLS", 0, NegativeSize},
};

// The numbers of each line, from the first, that its row writes as objects.
constexpr LineObjects kObjects[] = {
    {'H', "CRCHIER", "C V"},    {'H', "HIERCL", "N"},      {'H', "HIERDENDRO", "N"},
    {'H', "INFOHIE", "H"},      {'H', "MHIEDN", "C"},      {'H', "MHIEUP", "C"},
    {'H', "PETRIH", "N C"},     {'H', "SYMACIKL", "N"},    {'S', "CLREPR", "C"},
    {'S', "CLSADJ", "S C"},     {'S', "HIECLS", "H"},      {'S', "MCLS", "C"},
    {'S', "VECCLSHIGHER", "V"}, {'S', "VECCLSLOWER", "V"},
};

}  // namespace

std::span<const LineValueRow> OtherLineValueRows() { return kRows; }
std::span<const LineObjects> OtherLineObjects() { return kObjects; }

}  // namespace omrex::test
