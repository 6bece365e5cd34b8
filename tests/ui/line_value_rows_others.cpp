#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // Info on a cluster: its arguments are "none".
    {'S', "INFOCLS", 0, NotRead},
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
    // A cluster of no vertices: the dimension its dialog asks ("Create Complete Cluster",
    // "Dimension of Cluster") is at least 1, and "the caller guarantees 0 < k ≤ n" of the
    // random one, whose m is read as for COMCLS.
    {'S', "COMCLS", 0, NoMeaning, 0, 0},
    {'S', "RANDOMCLS", 0, NoMeaning, 0, 0},
    // A random cluster "m; count": "the caller guarantees 0 < k ≤ n" of `RandomCluster`, m
    // (6 in the line) the largest vertex; the count is the number in parentheses.
    {'S', "RANDOMCLS", 0, NegativeSize},
    {'S', "RANDOMCLS", 1, ClosingRead},
    {'S', "RANDOMCLS", 1, Range, 1, 6},
    // The cluster lists, in which "An item "a-b" is [a, b]": "-1" is no item.
    {'S', "MCLS", 1, Range, 0, kNoEnd},
    {'S', "CLSADJ", 2, Range, 0, kNoEnd},
    // Info on a hierarchy: "the number of the line" is the minimum frequency, "< 0 means
    // "ask"": the line logs the minimum answered.
    {'H', "INFOHIE", 1, ReadAs, 0, 0, "*"},
    // A node's type: "the type is the next number", a Byte of `ReplayChangeType`.
    {'H', "CHTYPE", 0, Range, 0, 255},
    // "ExtractClusteringSubtree(number)", a node of the clustering tree.
    {'H', "CRCHIER", 2, Names},
    // The clustering methods "1 General, 2 Minimum, 3 Maximum, 4 Average, 5 Ward, 6 Ward^2":
    // "the method number 1 (General) is followed by the coefficients ..., every other method
    // by none", so that another method reads a coefficient as the option (and one past 6 is
    // no method): the methods 2 to 6 read the same rest.
    {'H', "HIERCL", 1, DecidesTheRest, 2, 6},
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
