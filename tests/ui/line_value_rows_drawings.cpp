#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // The line edits: "an edge between i and j", i and j vertices of the current network.
    {'E', "ADDE", 0, Names},
    {'E', "ADDE", 1, Names},
    {'E', "ADDA", 0, Names},
    {'E', "ADDA", 1, Names},
    {'E', "DELE", 0, Names},
    {'E', "DELE", 1, Names},
    {'E', "DELA", 0, Names},
    {'E', "DELA", 1, Names},
    {'E', "CHVALA", 0, Names},
    {'E', "CHVALA", 1, Names},
    {'E', "CHVALE", 0, Names},
    {'E', "CHVALE", 1, Names},
    {'E', "CHRNUMA", 0, Names},
    {'E', "CHRNUMA", 1, Names},
    {'E', "CHRNUME", 0, Names},
    {'E', "CHRNUME", 1, Names},
    // The new relation: "signed, rounded to an integer" (halves to even), logged as the
    // relation the line gave.
    {'E', "CHRNUMA", 4, ReadAs, 0, 0, "2"},
    {'E', "CHRNUME", 4, ReadAs, 0, 0, "2"},
    // SVG's kind: "1 to 8 = SVG kind"; its line option: "SVG kinds 6 and 7: 1 to 6, the
    // line-value style; kind 8: 1; otherwise 0".
    {'E', "SVG", 5, Choice, 1, 8},
    {'E', "SVG", 6, Choice, 0, 6},
    // The kinemage's list type t: "1 spheres, 2 labels, 3 balls".
    {'E', "MAGE", 3, Choice, 1, 3},
    // The partitions and vectors of a picture or a drawing: "A number that cannot be mapped
    // leaves the drawing without a partition; the line goes on", and is logged as none (0).
    {'E', "BITMAP", 0, ReadAs, 0, 0, "0"},
    {'E', "BITMAP", 0, Names},
    {'E', "BITMAP", 1, ReadAs, 0, 0, "0"},
    {'E', "BITMAP", 1, Names},
    {'E', "BITMAP", 2, ReadAs, 0, 0, "0"},
    {'E', "BITMAP", 2, Names},
    {'E', "BITMAP", 3, ReadAs, 0, 0, "0"},
    {'E', "BITMAP", 3, Names},
    {'E', "BITMAP", 4, ReadAs, 0, 0, "0"},
    {'E', "BITMAP", 4, Names},
    {'E', "EPS", 0, ReadAs, 0, 0, "0"},
    {'E', "EPS", 0, Names},
    {'E', "EPS", 1, ReadAs, 0, 0, "0"},
    {'E', "EPS", 1, Names},
    {'E', "EPS", 2, ReadAs, 0, 0, "0"},
    {'E', "EPS", 2, Names},
    {'E', "EPS", 3, ReadAs, 0, 0, "0"},
    {'E', "EPS", 3, Names},
    {'E', "EPS", 4, ReadAs, 0, 0, "0"},
    {'E', "EPS", 4, Names},
    {'E', "JPEG", 0, ReadAs, 0, 0, "0"},
    {'E', "JPEG", 0, Names},
    {'E', "JPEG", 1, ReadAs, 0, 0, "0"},
    {'E', "JPEG", 1, Names},
    {'E', "JPEG", 2, ReadAs, 0, 0, "0"},
    {'E', "JPEG", 2, Names},
    {'E', "JPEG", 3, ReadAs, 0, 0, "0"},
    {'E', "JPEG", 3, Names},
    {'E', "JPEG", 4, ReadAs, 0, 0, "0"},
    {'E', "JPEG", 4, Names},
    {'E', "SVG", 0, ReadAs, 0, 0, "0"},
    {'E', "SVG", 0, Names},
    {'E', "SVG", 1, ReadAs, 0, 0, "0"},
    {'E', "SVG", 1, Names},
    {'E', "SVG", 2, ReadAs, 0, 0, "0"},
    {'E', "SVG", 2, Names},
    {'E', "SVG", 3, ReadAs, 0, 0, "0"},
    {'E', "SVG", 3, Names},
    {'E', "SVG", 4, ReadAs, 0, 0, "0"},
    {'E', "SVG", 4, Names},
    {'E', "DRAW", 0, ReadAs, 0, 0, "0"},
    {'E', "DRAW", 0, Names},
    {'E', "DRAW", 1, ReadAs, 0, 0, "0"},
    {'E', "DRAW", 1, Names},
    {'E', "DRAW", 2, ReadAs, 0, 0, "0"},
    {'E', "DRAW", 2, Names},
    {'E', "DRAW", 3, ReadAs, 0, 0, "0"},
    {'E', "DRAW", 3, Names},
    {'E', "DRAW", 4, ReadAs, 0, 0, "0"},
    {'E', "DRAW", 4, Names},
    {'E', "X3D", 0, ReadAs, 0, 0, "0"},
    {'E', "X3D", 0, Names},
    {'E', "X3D", 1, ReadAs, 0, 0, "0"},
    {'E', "X3D", 1, Names},
    {'E', "X3D", 2, ReadAs, 0, 0, "0"},
    {'E', "X3D", 2, Names},
    {'E', "X3D", 3, ReadAs, 0, 0, "0"},
    {'E', "X3D", 3, Names},
    {'E', "X3D", 4, ReadAs, 0, 0, "0"},
    {'E', "X3D", 4, Names},
    {'E', "VRML", 0, ReadAs, 0, 0, "0"},
    {'E', "VRML", 0, Names},
    {'E', "VRML", 1, ReadAs, 0, 0, "0"},
    {'E', "VRML", 1, Names},
    {'E', "VRML", 2, ReadAs, 0, 0, "0"},
    {'E', "VRML", 2, Names},
    {'E', "MDLMOL", 0, ReadAs, 0, 0, "0"},
    {'E', "MDLMOL", 0, Names},
    {'E', "MDLMOL", 1, ReadAs, 0, 0, "0"},
    {'E', "MDLMOL", 1, Names},
    {'E', "MDLMOL", 2, ReadAs, 0, 0, "0"},
    {'E', "MDLMOL", 2, Names},
    {'E', "MAGE", 0, ReadAs, 0, 0, "0"},
    {'E', "MAGE", 0, Names},
    {'E', "MAGE", 1, ReadAs, 0, 0, "0"},
    {'E', "MAGE", 1, Names},
    {'E', "MAGE", 2, ReadAs, 0, 0, "0"},
    {'E', "MAGE", 2, Names},
    // The layers: "a partition number above 0 is mapped", and the row is "true, also when the
    // partition cannot be mapped": the routine says it lacks a partition and the run goes on.
    {'E', "LAYERS", -1, RoutineRefuses, 0, 0, "", "Network and Partition of equal size needed."},
    {'E', "SVG", -1, RoutineRefuses, 0, 0, "", "Network and Partition of equal size needed."},
    // The rotation: "the axis (x, y, z) divided by its length sqrt(x*x + y*y + z*z)" is what
    // runs, and is logged.
    {'E', "ROT3D", 0, ReadAs, 0, 0, "*"},
    {'E', "ROT3D", 1, ReadAs, 0, 0, "*"},
    {'E', "ROT3D", 2, ReadAs, 0, 0, "*"},
    // JPEG: "a quality above 0 becomes the tag of `CompressionQuality1`, a second number above
    // 0 checks `GreyScale2` (it never unchecks it)": the line logs what the picture was
    // written with.
    {'E', "JPEG", 5, ReadAs, 0, 0, "*"},
    {'E', "JPEG", 6, ReadAs, 0, 0, "0 1"},
    // Pivot MDS in 3D "with k < 4: `ShowWarning` ... and stop", in 2D "with k < 3" (with 0 the
    // pivots are the current cluster's vertices, which may be too few or none).
    {'E', "MDS3D", 0, RoutineRefuses, 0, 0, "", "You should provide at least 4 pivots"},
    {'E', "MDS2D", 0, RoutineRefuses, 0, 0, "", "You should provide at least 3 pivots"},
    // Pivot MDS "with random pivots": "count > 0: random pivots, count of them ...; count = 0:
    // the pivots are the vertices of `CurrentCluster`"; below 0 no count.
    {'E', "MDS2D", 0, NegativeSize},
    {'E', "MDS3D", 0, NegativeSize},
    // The fisheye transforms: "d >= 0 is the distortion".
    {'E', "FISHEYECART", 0, Range, 0, kNoEnd},
    {'E', "FISHEYEPOLAR", 0, Range, 0, kNoEnd},
    // The spin: "count := trunc(|angle| / step)" of a "step: Double > 0".
    {'E', "ROT3D", 4, Step},
};

// The numbers of each line, from the first, that its row writes as objects.
constexpr LineObjects kObjects[] = {
    {'E', "KAMADAINSIDE", "C"},  {'E', "LAYERSNY", "C"},     {'E', "LAYERSNZ", "C"},
    {'E', "LAYERSRY", "C"},      {'E', "LAYERSRZ", "C"},     {'E', "MDS2DC", "S"},
    {'E', "MDS3DC", "S"},        {'E', "PARTCIRCULAR", "C"}, {'E', "PERMUTCIRCULAR", "P"},
    {'E', "RESIZECLUSTER", "C"},
};

}  // namespace

std::span<const LineValueRow> DrawingLineValueRows() { return kRows; }
std::span<const LineObjects> DrawingLineObjects() { return kObjects; }

}  // namespace omrex::test
