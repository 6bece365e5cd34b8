// Start values of the menu items that remember something, a section per menu. Each row:
// component name, Tag, Hint, Caption, Checked (and Visible when the item starts hidden).
// Items of the settings file that belong to menus not listed yet are gathered at the end.
#include <array>

#include "model/session/command_memory.h"

namespace omrex {
namespace {

constexpr std::array kRows = {
    // ---- File menu
    MenuItemStart{"Structural1", 0},  // row cluster shown in detail by the block-density export
    MenuItemStart{"Delta1", 0},       // column cluster shown in detail

    // ---- Macro menu
    MenuItemStart{"RepeatLastCommandComplete1", 0},  // Repeat Last Command: remembered count

    // ---- Network > Create Random Network
    MenuItemStart{"Free1", 0, "", "", true},  // Scale Free > Adding > Free

    // ---- Network > Create New Network > Transform > Reduction
    MenuItemStart{"Pathfinder1", 0, "0"},  // r, written back with five decimals

    // ---- Network > Create Partition > Communities (Louvain Method, VOS Clustering)
    MenuItemStart{"LouvainCommunityDetectionAllPasses1", 1, "1"},  // restarts; resolution
    MenuItemStart{"MultiLevelCoarseningSingleRefinement1", 20},   // iterations in each restart
    MenuItemStart{"RunMultiLevelLocalSearch1", 20},               // levels in each iteration
    MenuItemStart{"MultiLevelCoarseningMultiLevelRefinement1", 50},  // repetitions in each level

    // ---- Operations > Network + Cluster > Dissimilarity* > Network based > Options
    MenuItemStart{"Includevertexinitsneighourhood1"},
    MenuItemStart{"amongconn1"},  // hides UpperTriangleonly1 and ReportMatrix1 while checked
    MenuItemStart{"UpperTriangleonly1"},  // Undirected
    MenuItemStart{"ReportMatrix1"},
    MenuItemStart{"Normalized4d51"},

    // ---- Operations > Network + Permutation > Numbering* > Travelling Salesman > Options
    MenuItemStart{"Diagonal1", 0, "", "Diagonal Value: 10000"},
    MenuItemStart{"AdditionalVertices01", 0, "", "Number of Additional Vertices: 0"},
    MenuItemStart{"ValueofAdditionalvertice1", 0, "", "Value of Additional Lines: 10000"},
    MenuItemStart{"ChangeLinrValue0to01", 0, "", "Change Line Value 0 to: 0"},

    // ---- Network > Info
    MenuItemStart{"LineRank1", 0, ""},             // initial vertex; terminal vertex
    MenuItemStart{"VertexLabelVertexNumber1", 1},  // vertex

    // ---- Operations > Network + Partition > Extract > SubNetwork Induced by Union of
    // Selected Clusters: the cluster list of every command that asks one
    MenuItemStart{"Partition2", 0, "1-*"},

    // ---- Partition
    MenuItemStart{"CreateNullPartition1", 0, "100"},    // constant; dimension
    MenuItemStart{"CreateRandomPartition1", 2, "50"},   // 2-Mode: column clusters; columns
    MenuItemStart{"N1Mode3", 2, "100"},                 // clusters; dimension
    MenuItemStart{"N2Mode7", 2, "50"},                  // row clusters; rows

    // ---- Info
    MenuItemStart{"Memory1", 0},  // number of memory reports so far

    // ---- Tools
    MenuItemStart{"Delimiter1", 0, "Tab       Semicolon Comma     Space"},  // 10-character slots
    // Delimiters of code-page and UTF-8 files; the caption ends in the 10-character slot.
    MenuItemStart{"Ascii1", 1, "", "ASCII: Tab       "},
    MenuItemStart{"UTF81", 2, "", "UTF8: Semicolon "},
    MenuItemStart{"BOM1", 0, "", "", true},              // Add BOM to UTF8 files
    MenuItemStart{"WebBrowser1"},   // paths of the located programs; pages open with the
    MenuItemStart{"LocateExcel1", 0, "Excel"},  // desktop's default handler while empty
    MenuItemStart{"LocateOmrex1", 0, "Omrex"},
    MenuItemStart{"LocateRGui1"},
    MenuItemStart{"LocateSPSS1"},
    MenuItemStart{"Tools1", 15, "25"},  // first user-program slot; number of slots

    // ---- Options kept as checked items of several menus (settings file, main window block)
    MenuItemStart{"IncludeLoops1"},
    MenuItemStart{"MultipleLines2"},
    MenuItemStart{"UseMaxinsteadofSum1"},
    MenuItemStart{"WithoutNormalization1"},
    MenuItemStart{"NormalizeFlow1", 0, "", "", true},
    MenuItemStart{"NormalizeMax1"},
    MenuItemStart{"LogarithmicWeights1"},
    MenuItemStart{"Simple1", 0, "", "", true},
    MenuItemStart{"ShortReport1", 0, "", "", true},
    MenuItemStart{"MarkMainMulti1", 0, "", "", true},
};

}  // namespace

std::span<const MenuItemStart> MenuItemStartRows() { return kRows; }

}  // namespace omrex
