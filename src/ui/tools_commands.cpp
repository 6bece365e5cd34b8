/*
 * Connects the items of the Tools menu and the keywords of logged lines to the functions that
 * carry them out. A record in kRecords joins a list of item names with an ask function for the
 * menu and, where the command is logged, with a replay function and a check of the line. Ask
 * functions that serve several items look up the run's item in a table whose row says which
 * objects to take. Replay takes the file settings of delimited files from the parsed line, but the
 * R and SPSS programs from the hints of the Locate items. The lists, tables and records have to
 * agree on the item names.
 */
#include "ui/tools_commands.h"

#include <string>

#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "ui/menu_table.h"
#include "ui/settings_keys.h"
#include "ui/shell_state.h"
#include "ui/tools_logs.h"
#include "ui/tools_programs.h"
#include "ui/tools_statistics.h"
#include "ui/tools_tables.h"

namespace omrex {
namespace {

// The located programs (the Hints of the Locate items).
std::string LocatedR() { return CommandMemory().Hint("LocateRGui1"); }
std::string LocatedSpss() { return CommandMemory().Hint("LocateSPSS1"); }
std::string LocatedExcel() { return CommandMemory().Hint("LocateExcel1"); }

// Turns a row's flag into an argument: the object when the row takes that kind, otherwise null.
// The result is also null when there is no current object.
template <class T>
const T* If(bool take, const T* object) {
  return take ? object : nullptr;
}

// ---------------------------------------------------------------- R
struct RItem {
  std::string_view item;
  // The two flags are independent; a row with both set hands over networks and vectors in one
  // call.
  bool networks;
  bool vectors;
  ToolsSelection mode;
};
// The names are compared letter for letter with the item of the run, so a renamed menu item needs
// the same change here.
constexpr RItem kRItems[] = {
    {"CurrentNetwork1", true, false, ToolsSelection::Given},
    {"NetworksselectedbyCluster1", true, false, ToolsSelection::ByCluster},
    {"AllNetworks1", true, false, ToolsSelection::All},
    {"CurrentOnly1", false, true, ToolsSelection::Given},
    {"SelectedbyCluster1", false, true, ToolsSelection::ByCluster},
    {"All24", false, true, ToolsSelection::All},
    {"AllNetworksandVectors1", true, true, ToolsSelection::All},
};
// Derived from the table, so the record cannot offer an item that AskSendToR fails to find.
constexpr auto kRItemNames = ItemNamesOf(kRItems);

// For example, SelectedbyCluster1 has networks false and vectors true, so SendToR receives null,
// CurrentVector and ByCluster. An item outside the table gives false and sends nothing.
bool AskSendToR(CommandRun& run) {
  for (const RItem& r : kRItems)
    if (r.item == run.item)
      return SendToR(If(r.networks, CurrentNetwork), If(r.vectors, CurrentVector), r.mode,
                     LocatedR());
  return false;
}

// The replay hands the current objects to the located program, never to the one the line
// names.
bool RunWriter() {
  // A logged line holds the program but not which item wrote it, so the mode is fixed to All here.
  return SendToR(CurrentNetwork, CurrentVector, ToolsSelection::All, LocatedR());
}

// ---------------------------------------------------------------- SPSS
constexpr std::string_view kSpssNetworkItems[] = {"CurrentNetwork2"};

bool AskSpssNetwork(CommandRun&) {
  return SendToSpss(CurrentNetwork, nullptr, nullptr, LocatedSpss(), ToolsSelection::Given);
}

// Makes the same call as the menu item. Nothing of the parsed line is passed in, so the program
// comes from the hint here too.
bool RunSpssNetwork() {
  return SendToSpss(CurrentNetwork, nullptr, nullptr, LocatedSpss(), ToolsSelection::Given);
}

// Like RItem, but for partitions and vectors; networks go to SPSS through their own item and
// keyword.
struct SpssItem {
  std::string_view item;
  bool partitions;
  bool vectors;
  ToolsSelection mode;
};
// The uneven spellings are part of the keys: a name tidied only here would no longer match the
// item of the run.
constexpr SpssItem kSpssItems[] = {
    {"CurrentPartition1", true, false, ToolsSelection::Given},
    {"PartitionsselectedbyCluster1", true, false, ToolsSelection::ByCluster},
    {"AllPArtitions1", true, false, ToolsSelection::All},
    {"CurentVector1", false, true, ToolsSelection::Given},
    {"VectorsselectedbyCluster1", false, true, ToolsSelection::ByCluster},
    {"AllVectors1", false, true, ToolsSelection::All},
    {"AllPartitionsandVectors1", true, true, ToolsSelection::All},
};
constexpr auto kSpssItemNames = ItemNamesOf(kSpssItems);

// The network argument is always null. AllVectors1, for example, passes null for the partition as
// well, then CurrentVector with mode All.
bool AskSpssData(CommandRun& run) {
  for (const SpssItem& s : kSpssItems)
    if (s.item == run.item)
      return SendToSpss(nullptr, If(s.partitions, CurrentPartition), If(s.vectors, CurrentVector),
                        LocatedSpss(), s.mode);
  return false;
}

// As with R, the line records no selection, so both kinds are passed with mode All.
bool RunSpssData() {
  return SendToSpss(nullptr, CurrentPartition, CurrentVector, LocatedSpss(), ToolsSelection::All);
}

// ---------------------------------------------------------------- delimited files
constexpr const char* kNetworkFilter = "Tab delimited files (*.txt)|*.txt";
// The order of the two filters matters: AskTableFile turns index 1, with object names, into style
// 2 and index 2 into style 1.
constexpr const char* kObjectsFilter =
    "Tab delimited files with object names (*.txt)|*.txt|Tab delimited files (*.txt)|*.txt";

// The save dialog of the delimited files, starting in NetDir; empty on Cancel. style
// receives 3 - the chosen filter's index.
std::string AskTableFile(const char* filter, int32_t* style) {
  FileDialogRequest request;
  request.save = true;
  request.caption = "Export to Delimited File";
  request.filter = filter;
  request.directory = NetDir;
  // Preset to the first filter and read again after the dialog, which may change it.
  request.filterIndex = 1;
  const std::string name = UI().ChooseFile(request);
  // Cancel leaves before style and NetDir are touched, so both keep their former values.
  if (name.empty()) return name;
  // Any index other than 2 counts as the first filter, so style is 1 or 2 whatever the dialog
  // gives back.
  if (style) *style = request.filterIndex == 2 ? 1 : 2;
  const std::string folder = DirectoryOf(name);
  // The next dialog then starts in the folder just used; a name without a folder leaves NetDir
  // alone.
  if (!folder.empty()) NetDir = folder;
  return name;
}

// The menu's setting, used when an item is chosen. Replay uses the flag in the line instead.
bool Bom() { return CommandMemory().Checked("BOM1"); }

constexpr std::string_view kTableNetworkItems[] = {"CurrentNetwork3", "CurrentNetwork4"};

bool AskTableNetwork(CommandRun& run) {
  // The second item of this record goes to Excel: SendToExcel supplies the file name that
  // OpenInExcel then needs, so a failure must return before the opening.
  if (run.item == "CurrentNetwork4") {
    std::string file;
    if (!SendToExcel(LocatedExcel(), file, ExcelObjects::Network)) return false;
    OpenInExcel(LocatedExcel(), file);
    return true;
  }
  const std::string name = AskTableFile(kNetworkFilter, nullptr);
  if (name.empty()) return false;
  return ExportNetworkTab(CurrentNetwork, name, DelimiterCode(), Bom());
}

// A file field "?" asks for the file; false on Cancel.
bool TableFileOfLine(std::string& file, int32_t* style) {
  // A name already in the line is kept together with its style. Only "?" opens the dialog, which
  // may then replace both; a null style selects the filter for networks.
  if (file != "?") return true;
  file = AskTableFile(style ? kObjectsFilter : kNetworkFilter, style);
  return !file.empty();
}

// The delimiter code and mark come from the line, so the current menu settings do not alter a
// replayed file; a mark field other than 1 means no mark. Cancel at the dialog skips the export
// but still counts the line as handled.
bool RunTableNetwork(TableNetworkLog& a) {
  if (TableFileOfLine(a.file, nullptr)) ExportNetworkTab(CurrentNetwork, a.file, a.code, a.bom == 1);
  return true;
}

struct TableItem {
  std::string_view item;
  // 0 takes the current object, 1 those in the current cluster, -1 all. These numbers go into the
  // log line and differ from ToolsSelection, where All is 2.
  int32_t selection;
  // 1 is partitions, 2 vectors, 0 both.
  int32_t kind;
  ExcelObjects excel;  // Network: a delimited-file item
};
// The item lists below are written by hand, not derived from this table: a new row also needs its
// name in one of them, or no record will offer it.
constexpr TableItem kTableItems[] = {
    {"CurrentPartition2", 0, 1, ExcelObjects::Network},
    {"PartitionsselectedbyCluster2", 1, 1, ExcelObjects::Network},
    {"AllPartitions2", -1, 1, ExcelObjects::Network},
    {"CurrentVector1", 0, 2, ExcelObjects::Network},
    {"VectorsselectedbyCluster2", 1, 2, ExcelObjects::Network},
    {"AllVectors2", -1, 2, ExcelObjects::Network},
    {"AllPartitionsandVectors2", -1, 0, ExcelObjects::Network},
    {"CurrentPartition3", 0, 1, ExcelObjects::CurrentPartition},
    {"PartitionsselectedbyCluster3", 1, 1, ExcelObjects::PartitionsByCluster},
    {"AllPartitions3", -1, 1, ExcelObjects::AllPartitions},
    {"CurrentVector2", 0, 2, ExcelObjects::CurrentVector},
    {"VectorsselectedbyCluster3", 1, 2, ExcelObjects::VectorsByCluster},
    {"AllVectors3", -1, 2, ExcelObjects::AllVectors},
    {"AllPartitionsandVectors3", -1, 0, ExcelObjects::AllPartitionsAndVectors},
};
// The items that log WTABCLUVEC, and those that select by cluster, which log no line.
constexpr std::string_view kTableObjectItems[] = {
    "CurrentPartition2", "AllPartitions2", "CurrentVector1", "AllVectors2",
    "AllPartitionsandVectors2", "CurrentPartition3", "AllPartitions3", "CurrentVector2",
    "AllVectors3", "AllPartitionsandVectors3"};
// Kept apart because their record has no keyword, although AskTableObjects serves both lists.
constexpr std::string_view kTableClusterItems[] = {
    "PartitionsselectedbyCluster2", "VectorsselectedbyCluster2", "PartitionsselectedbyCluster3",
    "VectorsselectedbyCluster3"};

bool AskTableObjects(CommandRun& run) {
  for (const TableItem& t : kTableItems) {
    if (t.item != run.item) continue;
    // Network can mark the delimited-file rows because no Excel row here exports a network; that
    // item belongs to AskTableNetwork.
    if (t.excel != ExcelObjects::Network) {
      std::string file;
      if (!SendToExcel(LocatedExcel(), file, t.excel)) return false;
      OpenInExcel(LocatedExcel(), file);
      return true;
    }
    int32_t style = 2;
    const std::string name = AskTableFile(kObjectsFilter, &style);
    if (name.empty()) return false;
    // For PartitionsselectedbyCluster2 with the first filter this passes selection 1, kind 1 and
    // style 2, with the mark and delimiter as the menu has them now.
    return ExportPartitionsVectorsTab({name, t.selection, t.kind, Bom(), DelimiterCode(), style});
  }
  return false;
}

bool ReplayTableObjects(MacroLine& line, const MacroSlotOffsets& o) {
  TableObjectsLog a;
  TableObjectsLog::Parse(line, a);
  // The number in the line belongs to the recorded session, so it is mapped with the offset of its
  // own kind: vectors for V, partitions for any other letter. A line that cannot be mapped fails
  // before a file is asked for.
  if (!MapObject(a.letter, a.object, a.letter == 'V' ? o.firstVector : o.firstPartition))
    return false;
  // Cancel skips this line without failing it.
  if (!TableFileOfLine(a.file, &a.style)) return true;
  return ExportPartitionsVectorsTab({a.file, a.selection, a.kind, a.bom == 1, a.code, a.style});
}

// ---------------------------------------------------------------- menu-only items
bool AskDelimiter(std::string_view item, const char* caption, const char* prefix) {
  int32_t t = 0;
  // Cancel returns before the caption is set, so the former delimiter stays shown.
  if (!AskTagIntegerInRange(item, caption, "1-Tab, 2-Semicolon, 3-Comma, 4-Space", {1, 4}, t))
    return false;
  // The answer is stored nowhere else here: the caption built from prefix and number carries it.
  CommandMemory().SetCaption(item, DelimiterCaption(prefix, t));
  return true;
}

bool AsciiDelimiterItem(CommandRun&) {
  return AskDelimiter("Ascii1", "Delimiter when using ASCII files", "ASCII: ");
}

bool Utf8DelimiterItem(CommandRun&) {
  return AskDelimiter("UTF81", "Delimiter when using UTF8 files", "UTF8: ");
}

// One function serves every Locate item, since the item's name tells LocateProgram which program
// is meant.
bool LocateItem(CommandRun& run) { return LocateProgram(run.item); }

bool AddProgramItem(CommandRun&) { return AddProgram(); }

bool EditProgramItem(CommandRun&) {
  EditProgramParameters();
  return true;
}

bool RemoveProgramItem(CommandRun&) {
  RemoveProgram();
  return true;
}

// The user-program items, slot s at index s - 1.
constexpr std::string_view kUserProgramItems[] = {
    "EP11", "EP21", "EP31", "EP41", "EP51", "EP61", "EP71", "EP81", "EP91", "EP101", "EP111",
    "EP121", "EP131", "EP141", "EP151", "EP161", "EP171", "EP181", "EP191", "EP201", "EP211",
    "EP221", "EP231", "EP241", "EP251"};
// Stops the build when the number of slots changes but the list of names does not.
static_assert(std::size(kUserProgramItems) == UserProgramSlotCount);

bool UserProgramItem(CommandRun& run) {
  // The slot comes from the position, not from the digits of the name: EP31 is at index 2 and runs
  // slot 3, EP101 is at index 9 and runs slot 10.
  for (size_t i = 0; i < std::size(kUserProgramItems); ++i)
    if (run.item == kUserProgramItems[i]) return RunUserProgram(static_cast<int>(i) + 1);
  return false;
}

constexpr std::string_view kAsciiItems[] = {"Ascii1"};
constexpr std::string_view kUtf8Items[] = {"UTF81"};
constexpr std::string_view kAddProgramItems[] = {"AddPro1"};
constexpr std::string_view kEditProgramItems[] = {"EditProgram1"};
constexpr std::string_view kRemoveProgramItems[] = {"RemoveProgram1"};

// The letter of a record matches the one its log line starts with. TableObjectsLog needs two
// records because its lines can start with C or V; the second has no items, so that each menu item
// belongs to one record only. Records without a keyword serve the menu alone.
const CommandRecord kRecords[] = {
    {.keyword = WriterLog::kKeyword,
     .letter = 'N',
     .items = kRItemNames,
     .ask = AskSendToR,
     .replay = ReplayUnmapped<WriterLog, RunWriter>,
     .logCheck = LogArgsCheck<WriterLog>},
    {.keyword = SpssNetworkLog::kKeyword,
     .letter = 'N',
     .items = kSpssNetworkItems,
     .ask = AskSpssNetwork,
     .replay = ReplayLog<SpssNetworkLog, RunSpssNetwork>,
     .logCheck = LogArgsCheck<SpssNetworkLog>},
    {.keyword = SpssDataLog::kKeyword,
     .letter = 'V',
     .items = kSpssItemNames,
     .ask = AskSpssData,
     .replay = ReplayUnmapped<SpssDataLog, RunSpssData>,
     .logCheck = LogArgsCheck<SpssDataLog>},
    {.keyword = TableNetworkLog::kKeyword,
     .letter = 'N',
     .items = kTableNetworkItems,
     .ask = AskTableNetwork,
     .replay = ReplayLog<TableNetworkLog, RunTableNetwork>,
     .logCheck = LogArgsCheck<TableNetworkLog>},
    // The line begins with the current partition, or the current vector when there is no
    // current partition.
    {.keyword = TableObjectsLog::kKeyword,
     .letter = 'C',
     .items = kTableObjectItems,
     .ask = AskTableObjects,
     .replay = ReplayTableObjects,
     .logCheck = LogArgsCheck<TableObjectsLog>},
    {.keyword = TableObjectsLog::kKeyword,
     .letter = 'V',
     .replay = ReplayTableObjects,
     .logCheck = LogArgsCheck<TableObjectsLog>},
    // A selection by cluster writes no log line.
    {.items = kTableClusterItems, .ask = AskTableObjects},
    // Items that log nothing: the outside programs located, the delimiters, the user
    // programs.
    {.items = kLocateItems, .ask = LocateItem},
    {.items = kAsciiItems, .ask = AsciiDelimiterItem},
    {.items = kUtf8Items, .ask = Utf8DelimiterItem},
    {.items = kAddProgramItems, .ask = AddProgramItem},
    {.items = kEditProgramItems, .ask = EditProgramItem},
    {.items = kRemoveProgramItems, .ask = RemoveProgramItem},
    {.items = kUserProgramItems, .ask = UserProgramItem},
};


}  // namespace

// A view, not a copy; kRecords has static storage, so the caller may keep it.
std::span<const CommandRecord> ToolsCommands() { return kRecords; }

void InstallToolsServices() {
  // The lambda captures nothing, so the entry depends on no object's lifetime.
  Shell().openInSpreadsheet = [](const std::string& file) { return OpenFileInSpreadsheet(file); };
}

}  // namespace omrex
