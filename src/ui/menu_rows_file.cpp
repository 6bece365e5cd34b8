// The File menu: reading, saving, viewing, relabelling and disposing objects of each kind,
// matrix and dendrogram pictures, project and settings files, recent files.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Lays out the File menu as one flat constant table and hands it out as a read-only view. Nesting
// is spelled out in text: a row's first string joins the captions above it with " > ", and an
// empty one marks the top. "Delta" sits under File, Network, Export as Matrix to EPS and Using
// Partition, and each of those Sub rows stands earlier in the table. Changing a Sub caption
// therefore means changing the path of every row below it. The six object kinds repeat one
// pattern: Read has no Needs, while Save, View/Edit, Change Label and Dispose need their own
// kind's letter.
constexpr std::array kRows = {
    Sub("", "File", "File1"),
    Sub("File", "Network", "Network3"),
    Cmd("File > Network", "Read", "Read1"),
    Cmd("File > Network", "Read Time Events", "ReadTimeEvents1").Key("Ctrl+T"),
    Cmd("File > Network", "Save", "Save2").Needs("N"),
    Cmd("File > Network", "Save as Time Events", "Save7").Key("Ctrl+I").Needs("N"),
    Cmd("File > Network", "View/Edit", "Edit1").Needs("N"),
    Cmd("File > Network", "Change Label", "ChangeName1").Needs("N"),
    Cmd("File > Network", "Dispose", "Dispose1").Needs("N"),
    Sub("File > Network", "Export as Matrix to EPS", "ExportasMatrixtoEPS1"),
    Cmd("File > Network > Export as Matrix to EPS", "Original", "Original1").Needs("N vertex+"),
    Sub("File > Network > Export as Matrix to EPS", "Using Partition", "UsingPartition1"),
    Cmd("File > Network > Export as Matrix to EPS > Using Partition", "Structural", "Structural1")
        .Needs("N=C vertex+").Size("Network and Partition of equal size needed."),
    Cmd("File > Network > Export as Matrix to EPS > Using Partition", "Delta", "Delta1")
        .Needs("N=C vertex+").Size("Network and Partition of equal size needed."),
    Cmd("File > Network > Export as Matrix to EPS", "Using Permutation", "UsingPermutation1")
        .Needs("N=P vertex+ perm", "Network and Permutation of equal size needed."),
    Cmd("File > Network > Export as Matrix to EPS",
        "Using Permutation + Partition", "UsingPermutationPartition1").Key("F4")
        .Needs("N=C=P vertex+ perm", "Network, Permutation, and Partition of equal size needed."),
    Cmd("File > Network > Export as Matrix to EPS", "Options", "Options6"),
    Sub("File", "Partition", "Partition7"),
    Cmd("File > Partition", "Read", "Read2"),
    Cmd("File > Partition", "Save", "Save3").Needs("C"),
    Cmd("File > Partition", "View/Edit", "Edit2").Needs("C"),
    Cmd("File > Partition", "Change Label", "ChangeName2").Needs("C"),
    Cmd("File > Partition", "Dispose", "Dispose2").Needs("C"),
    Sub("File", "Vector", "Vector2"),
    Cmd("File > Vector", "Read", "Read6"),
    Cmd("File > Vector", "Save", "Save6").Needs("V"),
    Cmd("File > Vector", "View/Edit", "Edit3").Needs("V"),
    Cmd("File > Vector", "Change Label", "ChangeName6").Needs("V"),
    Cmd("File > Vector", "Dispose", "Dispose6").Needs("V"),
    Sub("File", "Permutation", "Permutation3"),
    Cmd("File > Permutation", "Read", "Read3"),
    Cmd("File > Permutation", "Save", "Save1").Needs("P"),
    Cmd("File > Permutation", "View/Edit", "Edit5").Needs("P"),
    Cmd("File > Permutation", "Change Label", "ChangeName3").Needs("P"),
    Cmd("File > Permutation", "Dispose", "Dispose3").Needs("P"),
    Sub("File", "Cluster", "Cluster2"),
    Cmd("File > Cluster", "Read", "Read4"),
    Cmd("File > Cluster", "Save", "Save4").Needs("S"),
    Cmd("File > Cluster", "View/Edit", "Edit6").Needs("S"),
    Cmd("File > Cluster", "Change Label", "ChangeName4").Needs("S"),
    Cmd("File > Cluster", "Dispose", "Dispose4").Needs("S"),
    Sub("File", "Hierarchy", "Hierarchy6"),
    Cmd("File > Hierarchy", "Read", "Read5"),
    Cmd("File > Hierarchy", "Save", "Save5").Needs("H"),
    Cmd("File > Hierarchy", "View/Edit", "Edit4").Needs("H"),
    Cmd("File > Hierarchy", "Change Label", "ChangeName5").Needs("H"),
    Cmd("File > Hierarchy", "Dispose", "Dispose5").Needs("H"),
    Cmd("File > Hierarchy", "Export as Dendrogram to EPS", "Drawdendrogram1")
        .Needs("N=H", "Hierarchy and corresponding Network needed."),
    Sub("File", "Omrex Project File", "OmrexProjectFile1"),
    Cmd("File > Omrex Project File", "Read", "Read7").Key("F1"),
    Cmd("File > Omrex Project File", "Save", "Save9").Key("F2"),
    Sub("File", "Ini File", "IniFile1"),
    Cmd("File > Ini File", "Load", "Load1"),
    Cmd("File > Ini File", "Save", "Save8"),
    Cmd("File", "1", "Prog1"),
    Cmd("File", "2", "Prog2"),
    Cmd("File", "3", "Prog3"),
    Cmd("File", "4", "Prog4"),
    Cmd("File", "5", "Prog5"),
    Cmd("File", "6", "Prog6"),
    Cmd("File", "7", "Prog7"),
    Cmd("File", "8", "Prog8"),
    Cmd("File", "9", "Prog9"),
    Cmd("File", "0", "Prog10"),
    Cmd("File", "Exit", "Exit1"),
};

}  // namespace

// The span points straight into kRows, so nothing is copied and the caller owns nothing. It stays
// valid because kRows is a namespace-scope constant that lives as long as the program. The span's
// length comes from the array, whose size is deduced from its rows, so adding or removing a row
// needs no count changed here. The digit captions run 1 to 9 and then 0, and "0" goes with
// "Prog10", not "Prog0", so code that turns such a caption into a number must treat 0 as ten.
std::span<const MenuRow> FileMenuRows() { return kRows; }

}  // namespace omrex
