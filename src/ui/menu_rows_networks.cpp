// The Networks menu: commands on the first and the second network.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Builds the rows of one menu as a compile-time table and hands them out as a read-only view. Each
// row gives the path of its parent, its own label and an identifier; chained calls add a
// requirement with its message, a result code or a hidden mark. A submenu row comes before the
// rows placed under it, and those repeat its path and label joined by " > ". The table holds no
// handlers and no mutable state, so editing a menu entry here means editing data only.
constexpr std::array kRows = {
    Sub("", "Networks", "Networks1"),
    Cmd("Networks", "Union of Lines", "Fuse1").Needs("N N2", "Select two networks first!")
        .Then("+N"),
    Cmd("Networks", "Union of Vertices", "Add1").Needs("N N2", "Select two networks first!")
        .Then("+N"),
    Sub("Networks", "Cross-Intersection", "CrossIntersection1"),
    Cmd("Networks > Cross-Intersection", "Add", "Add5")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "Subtract", "Subtract3")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "Multiply", "Multiply2")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "Divide", "Divide2")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "Min", "Min7")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "Max", "MAx8")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "First", "First1")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Cross-Intersection", "Second", "Second1")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Sub("Networks",
        "Intersection of Multiple Relations Networks", "IntersectionofMultipleRelationsNetworks1"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Add", "Add6")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Subtract", "Subtract4")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Multiply", "Multiply3")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Divide", "Divide3")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Min", "Min8")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Max", "Max9")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "First", "First2")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks > Intersection of Multiple Relations Networks", "Second", "Second2")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks", "Cross-Difference", "CrossDifference1")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks", "Difference of Multiple Relations Networks", "Difference1")
        .Needs("N N2", "Select two networks first!").Then("+N"),
    Cmd("Networks", "Extended Network", "NetworkShrink1").Hidden(),
    Cmd("Networks", "Multiply Networks", "MultiplyFirstSecond1")
        .Needs("N N2", "Select two Networks first.").Then("+N"),
    Cmd("Networks", "Multiply Networks - Get Loops only", "MultiplyNetworksDiagonalOnly1")
        .Needs("N N2", "Select two Networks first.").Then("+V"),
    Cmd("Networks", "Fragment (First in Second)", "Labeledfragment1"),
    Cmd("Networks", "Match Vertex Labels", "MatchVertexLabels1")
        .Needs("N N2", "Select two Networks first.").Then("*C"),
    Sub("Networks", "Shrink Cooordinates (First to Second)", "ShrinkCooordinatesFirsttoSecond1"),
    Cmd("Networks > Shrink Cooordinates (First to Second)", "Partition", "Partition4").Then("+N"),
    Cmd("Networks > Shrink Cooordinates (First to Second)", "Hierarchy", "Hierarchy5").Then("+N"),
};

}  // namespace

// The view does not own the rows, but kRows has static storage duration, so the span stays valid
// after the return and callers need not copy or free anything. The conversion to a span of const
// MenuRow also requires that the deduced element type of kRows be MenuRow itself.
std::span<const MenuRow> NetworksMenuRows() { return kRows; }

}  // namespace omrex
