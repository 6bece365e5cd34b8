// The Vector menu (the current vector alone) and the Vectors menu (the first vector with
// the second).
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Then("+V") adds the new vector's label to the vector selector, but only if the command made
// another vector current; "+C", "+P", "+S" and "+N" do the same for their kinds. Then("*V")
// refills the vector list whether or not the current vector changed. "V=V2" wants both vectors
// present and of equal dimension, and "V dim+" wants a current vector with dimension above 0. Rows
// without Needs, such as "Add (First+Second)", reach their handler with no object test by the
// menu, and rows without Then get no selector update from it.
constexpr std::array kRows = {
    Sub("", "Vector", "Vector1"),
    Cmd("Vector", "Create Constant Vector", "CreateNullVector1").Then("+V"),
    Sub("Vector", "Create Scalar", "CreateScalar1"),
    Cmd("Vector > Create Scalar", "Min", "Min9").Needs("V").Then("+V"),
    Cmd("Vector > Create Scalar", "Max", "Max10").Needs("V").Then("+V"),
    Cmd("Vector > Create Scalar", "Number", "Number1").Needs("V").Then("+V"),
    Cmd("Vector > Create Scalar", "Sum", "Sum4").Needs("V").Then("+V"),
    Cmd("Vector > Create Scalar", "Arithmetic mean", "Average1").Needs("V").Then("+V"),
    Cmd("Vector > Create Scalar", "Median", "Median3").Needs("V").Then("+V").Hidden(),
    Cmd("Vector > Create Scalar", "Standard deviation", "Standarddeviation1").Needs("V")
        .Then("+V"),
    Cmd("Vector > Create Scalar", "Select i-th Cell from Vector", "Selectithvalue1").Needs("V")
        .Then("+V"),
    Sub("Vector", "Make Partition", "MakePartition4"),
    Sub("Vector > Make Partition", "by Intervals", "byIntervals1"),
    Cmd("Vector > Make Partition > by Intervals",
        "First Threshold  and Step", "FirstThresholdandStep1").Needs("V").Then("+C"),
    Cmd("Vector > Make Partition > by Intervals", "Selected Thresholds", "SelectedThresholds2")
        .Needs("V").Then("+C"),
    Cmd("Vector > Make Partition", "Copy to Partition by Truncating (Abs)", "byTruncating1")
        .Key("F6").Needs("V").Then("+C"),
    Cmd("Vector", "Make Permutation", "MakePermutation2").Needs("V").Then("+P"),
    Sub("Vector", "Make Cluster", "MakeCluster2"),
    Cmd("Vector > Make Cluster", "Vertices with Vector Value lower than", "lowerthan2").Needs("V")
        .Then("+S"),
    Cmd("Vector > Make Cluster", "Vertices with Vector Value higher than", "higherthan2")
        .Needs("V").Then("+S"),
    Sub("Vector", "Make 2-Mode Network", "Make2ModeNetwork1"),
    Cmd("Vector > Make 2-Mode Network", "Row", "Row1").Needs("V").Then("+N"),
    Cmd("Vector > Make 2-Mode Network", "Col", "col1").Needs("V").Then("+N"),
    Sub("Vector", "Transform", "Transform6"),
    Cmd("Vector > Transform", "Multiply by", "Multiplyby1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Add Constant", "AddConstant2").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Absolute", "Abs1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Absolute + Sqrt", "Sqrt1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Truncate", "Truncate1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Exp", "Exp1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Ln", "Ln1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Power", "Power1").Needs("V").Then("+V"),
    Sub("Vector > Transform", "Normalize", "Normalize2"),
    Cmd("Vector > Transform > Normalize", "Sum", "Sum1").Needs("V").Then("+V"),
    Cmd("Vector > Transform > Normalize", "Max", "Max1").Needs("V").Then("+V"),
    Cmd("Vector > Transform > Normalize", "Standardize", "Standardize1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Invert", "Invert1").Needs("V").Then("+V"),
    Cmd("Vector > Transform", "Cumulatives", "Cumulatives1").Needs("V").Then("+V"),
    Cmd("Vector", "Missing Values", "MissingValues1"),
    Cmd("Vector", "Info", "Vector3").Key("F9").Needs("V dim+"),
    Sub("", "Vectors", "Vectors1"),
    Cmd("Vectors", "Add (First+Second)", "AddVectors1"),
    Cmd("Vectors", "Subtract (First-Second)", "Subtract1"),
    Cmd("Vectors", "Multiply (First*Second)", "MultiplyVectors1"),
    Cmd("Vectors", "Divide (First/Second)", "DivideFirstbySecond1"),
    Cmd("Vectors", "Min (First, Second)", "MinV1V21"),
    Cmd("Vectors", "Max (First, Second)", "MaxV1V21"),
    Cmd("Vectors", "Fuse Vectors", "FuseVectors1"),
    Cmd("Vectors", "Linear Regression", "LinearRegression1"),
    Sub("Vectors", "Transform", "Transform7"),
    Cmd("Vectors > Transform", "Cartesian -> Polar", "CartesianPolar2")
        .Needs("V=V2", "Select two vectors of same dimensions first.").Then("*V"),
    Cmd("Vectors > Transform", "Polar ->  Cartesian", "PolarCartesian1")
        .Needs("V=V2", "Select two vectors of same dimensions first.").Then("*V"),
    Cmd("Vectors", "Missing Values", "MissingValues2"),
    Cmd("Vectors", "Info", "Info2"),
};

}  // namespace

// One table holds two top menus, and they appear in row order: Vector, then Vectors, before the
// permutation menu that the default MenuTable adds next. Captions are compared exactly, so
// FindByPath needs the double spaces in "First Threshold  and Step" and "Polar ->  Cartesian".
// Paths are looked up whole and not cut at " > ", so the arrow in a caption does no harm. Equal
// captions need different component names, as with Transform6 and Transform7 or MissingValues1 and
// MissingValues2, because Build drops a row whose name is already taken.
std::span<const MenuRow> VectorMenuRows() { return kRows; }

}  // namespace omrex
