// The Tools menu: R, SPSS, delimited files, Excel, the located outside programs and the
// user programs.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Each row gives its parent as a full caption path, so a Sub must stand before the rows under it:
// MenuTable::Build looks the path up among the submenus already added and drops a row whose parent
// is not there. A change to the caption "Send to R" must therefore be repeated in the path of
// every row below it. The last argument is the component name, which must be unique across all
// tables, hence CurrentNetwork1 to CurrentNetwork4 for the same caption. Needs("N|V") is met by
// either object, while "V cluster+" wants a vector and also a cluster whose k is not zero.
constexpr std::array kRows = {
    Sub("", "Tools", "Tools1"),
    Sub("Tools", "R", "R1"),
    Sub("Tools > R", "Send to R", "SendtoR1"),
    Cmd("Tools > R > Send to R", "Current Network", "CurrentNetwork1").Needs("N"),
    Cmd("Tools > R > Send to R", "Networks selected by Cluster", "NetworksselectedbyCluster1")
        .Needs("N cluster+")
        .Condition("Put sequential numbers of Networks that you want to export to Cluster first."),
    Cmd("Tools > R > Send to R", "All Networks", "AllNetworks1").Needs("N"),
    Cmd("Tools > R > Send to R", "Current Vector", "CurrentOnly1").Needs("V"),
    Cmd("Tools > R > Send to R", "Vectors selected by Cluster", "SelectedbyCluster1")
        .Needs("V cluster+")
        .Condition("Put sequential numbers of Vectors that you want to export to Cluster first."),
    Cmd("Tools > R > Send to R", "All Vectors", "All24").Needs("V"),
    Cmd("Tools > R > Send to R", "All Networks and Vectors", "AllNetworksandVectors1")
        .Needs("N|V"),
    Cmd("Tools > R", "Locate R", "LocateRGui1"),
    Sub("Tools", "SPSS", "SPSS1"),
    Sub("Tools > SPSS", "Send to SPSS", "SendtoSPSS1"),
    Cmd("Tools > SPSS > Send to SPSS", "Current Network", "CurrentNetwork2").Needs("N"),
    Cmd("Tools > SPSS > Send to SPSS", "Current Partition", "CurrentPartition1").Needs("C"),
    Cmd("Tools > SPSS > Send to SPSS",
        "Partitions selected by Cluster", "PartitionsselectedbyCluster1").Needs("C cluster+")
        .Condition("Put sequential numbers of Partitions that you want to export to Cluster first."),
    Cmd("Tools > SPSS > Send to SPSS", "All Partitions", "AllPArtitions1").Needs("C"),
    Cmd("Tools > SPSS > Send to SPSS", "Current Vector", "CurentVector1").Needs("V"),
    Cmd("Tools > SPSS > Send to SPSS", "Vectors selected by Cluster", "VectorsselectedbyCluster1")
        .Needs("V cluster+")
        .Condition("Put sequential numbers of Vectors that you want to export to Cluster first."),
    Cmd("Tools > SPSS > Send to SPSS", "All Vectors", "AllVectors1").Needs("V"),
    Cmd("Tools > SPSS > Send to SPSS", "All Partitions and Vectors", "AllPartitionsandVectors1")
        .Needs("C|V"),
    Cmd("Tools > SPSS", "Locate SPSS", "LocateSPSS1"),
    Sub("Tools", "Export to Delimited File", "ExporttoDelimitedFile1"),
    Cmd("Tools > Export to Delimited File", "Current Network", "CurrentNetwork3").Needs("N"),
    Cmd("Tools > Export to Delimited File", "Current Partition", "CurrentPartition2").Needs("C"),
    Cmd("Tools > Export to Delimited File",
        "Partitions selected by Cluster", "PartitionsselectedbyCluster2").Needs("C cluster+")
        .Condition("Put sequential numbers of Partitions that you want to export to Cluster first."),
    Cmd("Tools > Export to Delimited File", "All Partitions", "AllPartitions2").Needs("C"),
    Cmd("Tools > Export to Delimited File", "Current Vector", "CurrentVector1").Needs("V"),
    Cmd("Tools > Export to Delimited File",
        "Vectors selected by Cluster", "VectorsselectedbyCluster2").Needs("V cluster+")
        .Condition("Put sequential numbers of Vectors that you want to export to Cluster first."),
    Cmd("Tools > Export to Delimited File", "All Vectors", "AllVectors2").Needs("V"),
    Cmd("Tools > Export to Delimited File",
        "All Partitions and Vectors", "AllPartitionsandVectors2").Needs("C|V"),
    Sub("Tools", "Delimited File Properties", "DelimitedFileProperties1"),
    Sub("Tools > Delimited File Properties", "Delimiter", "Delimiter1"),
    Cmd("Tools > Delimited File Properties > Delimiter", "ASCII: Tab", "Ascii1"),
    Cmd("Tools > Delimited File Properties > Delimiter", "UTF8: Semicolon", "UTF81"),
    Check("Tools > Delimited File Properties", "Add BOM to UTF8 files", "BOM1"),
    Sub("Tools", "Excel", "Excel1"),
    Sub("Tools > Excel", "Send to Excel", "SendtoExcel1"),
    Cmd("Tools > Excel > Send to Excel", "Current Network", "CurrentNetwork4").Needs("N"),
    Cmd("Tools > Excel > Send to Excel", "Current Partition", "CurrentPartition3").Needs("C"),
    Cmd("Tools > Excel > Send to Excel",
        "Partitions selected by Cluster", "PartitionsselectedbyCluster3").Needs("C cluster+"),
    Cmd("Tools > Excel > Send to Excel", "All Partitions", "AllPartitions3").Needs("C"),
    Cmd("Tools > Excel > Send to Excel", "Current Vector", "CurrentVector2").Needs("V"),
    Cmd("Tools > Excel > Send to Excel",
        "Vectors selected by Cluster", "VectorsselectedbyCluster3").Needs("V cluster+"),
    Cmd("Tools > Excel > Send to Excel", "All Vectors", "AllVectors3").Needs("V"),
    Cmd("Tools > Excel > Send to Excel", "All Partitions and Vectors", "AllPartitionsandVectors3")
        .Needs("C|V"),
    Cmd("Tools > Excel", "Locate Excel", "LocateExcel1"),
    Sub("Tools", "Omrex", "Omrex1").Hidden(),
    Cmd("Tools > Omrex", "Locate Omrex", "LocateOmrex1"),
    Cmd("Tools", "Web Browser", "WebBrowser1"),
    Cmd("Tools", "Add Program", "AddPro1"),
    Cmd("Tools", "Edit Parameters", "EditProgram1"),
    Cmd("Tools", "Remove Program", "RemoveProgram1"),
    Cmd("Tools", "EP1", "EP11").Key("Ctrl+F1").Hidden(),
    Cmd("Tools", "EP2", "EP21").Key("Ctrl+F2").Hidden(),
    Cmd("Tools", "EP3", "EP31").Key("Ctrl+F3").Hidden(),
    Cmd("Tools", "EP4", "EP41").Key("Ctrl+F4").Hidden(),
    Cmd("Tools", "EP5", "EP51").Key("Ctrl+F5").Hidden(),
    Cmd("Tools", "EP6", "EP61").Key("Ctrl+F6").Hidden(),
    Cmd("Tools", "EP7", "EP71").Key("Ctrl+F7").Hidden(),
    Cmd("Tools", "EP8", "EP81").Key("Ctrl+F8").Hidden(),
    Cmd("Tools", "EP9", "EP91").Key("Ctrl+F9").Hidden(),
    Cmd("Tools", "EP10", "EP101").Hidden(),
    Cmd("Tools", "EP11", "EP111").Hidden(),
    Cmd("Tools", "EP12", "EP121").Hidden(),
    Cmd("Tools", "EP13", "EP131").Hidden(),
    Cmd("Tools", "EP14", "EP141").Hidden(),
    Cmd("Tools", "EP15", "EP151").Hidden(),
    Cmd("Tools", "EP16", "EP161").Hidden(),
    Cmd("Tools", "EP17", "EP171").Hidden(),
    Cmd("Tools", "EP18", "EP181").Hidden(),
    Cmd("Tools", "EP19", "EP191").Hidden(),
    Cmd("Tools", "EP20", "EP201").Hidden(),
    Cmd("Tools", "EP21", "EP211").Hidden(),
    Cmd("Tools", "EP22", "EP221").Hidden(),
    Cmd("Tools", "EP23", "EP231").Hidden(),
    Cmd("Tools", "EP24", "EP241").Hidden(),
    Cmd("Tools", "EP25", "EP251").Hidden(),
};

}  // namespace

// Names are matched letter by letter when records are bound, so spellings such as "AllPArtitions1"
// and "CurentVector1" must stay as they are unless the records change too. In the EP rows the slot
// number stands between "EP" and a closing "1": the name EP11 is slot 1 and EP111 is slot 11,
// whatever the captions suggest. Visible() asks the user program of such a slot and does not look
// at the row's Hidden mark, so these rows appear once their program is visible. The Omrex submenu
// has no slot and stays hidden. The span points at a constant array that lasts for the whole run.
std::span<const MenuRow> ToolsMenuRows() { return kRows; }

}  // namespace omrex
