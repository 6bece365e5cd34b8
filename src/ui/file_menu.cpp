/*
 * Carries out the File menu's commands for networks, partitions, permutations, clusters,
 * hierarchies and vectors, and for settings and recent files. A handler usually takes the current
 * object of its kind, gives up with false when there is none, asks the user through a dialog, and
 * passes the work to the reader, writer or disposal routine. The object lists, the current-object
 * pointers and the main window's selectors are shared state, so a handler that changes a list or a
 * label also brings the matching selector up to date. The table at the end ties menu component
 * names to the handlers.
 */
#include "ui/file_menu.h"

#include <algorithm>
#include <array>

#include "model/commands/object_commands.h"
#include "model/files/object_disposal.h"
#include "model/files/cluster_files.h"
#include "model/commands/cluster_ops.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/commands/hierarchy.h"
#include "model/files/hierarchy_files.h"
#include "model/core/network.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/files/partition_files.h"
#include "model/windows/partition_window.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/vector_files.h"
#include "model/windows/vector_window.h"
#include "ui/open_files.h"
#include "ui/project_file.h"
#include "ui/settings.h"
#include "model/session/shell.h"
#include "ui/program_exit.h"
#include "model/replay/object_keywords.h"

namespace omrex {
namespace {

// The user's choice is remembered as a position in this list, so inserting an entry anywhere but
// at the end changes what a remembered position selects.
constexpr const char* kNetworkOpenFilter =
    "Omrex networks (*.net)|*.net|Omrex matrices (*.mat)|*.mat|Vega graphs (*.vgr)|*.vgr|"
    "GEDCOM files (*.ged)|*.ged|UCINET DL files (*.dat)|*.dat|Ball and Stick files "
    "(*.bs)|*.bs|Mac Molecule files (*.mac)|*.mac|MDL MOL files (*.mol)|*.mol|All files "
    "(*.*)|*.*";
// The order is tied to NetworkSaveFormat: Save2Click turns the chosen position into a format by
// subtracting 1. An entry added, removed or moved here needs the same change in the enumeration
// and in NetworkSaveFormatCount.
constexpr const char* kNetworkSaveFilter =
    "Omrex Arcs/Edges (*.net)|*.net|Omrex ArcsList/EdgesList (*.net)|*.net|Vega "
    "(*.vgr)|*.vgr|Omrex ArcsList/EdgesList (min)(*.net)|*.net|Omrex Valued Matrix "
    "(*.mat)|*.mat|Omrex Binary Matrix (*.mat)|*.mat|Ball and Stick files (*.bs)|*.bs|UCINET DL "
    "files (*.dat)|*.dat|GraphML (min) (*.xml)|*.xml|GraphML (complete) (*.xml)|*.xml|Ore to "
    "GEDCOM (*.ged)|*.ged";
constexpr const char* kIniFilter = "Omrex ini files (*.ini)|*.ini";

void MoveDirectory(std::string& dir, const std::string& fileName) {
  // A name without a directory part leaves the remembered directory as it was instead of blanking
  // it.
  const std::string d = DirectoryOf(fileName);
  if (!d.empty()) dir = d;
}

// The row of obj in its list, -1 when it is not there.
template <class T>
int RowOf(const T* head, const T* obj) {
  // Compares addresses, not labels, since two objects may carry the same label. The count starts
  // at 0 and follows the nasl links, so it serves as a selector's item index as long as the
  // selector lists the objects in list order.
  int row = 0;
  for (const T* t = head; t; t = t->nasl, ++row)
    if (t == obj) return row;
  return -1;
}

// Refills a selector from its list while current stays current; the selector shows its
// label in its row.
template <class T, class Refill>
void RefillShowing(T* head, T* current, SelectorModel& box, Refill refill) {
  // The refill functions take the object by reference and may change it, so they get a copy and
  // the caller's current object stays the same.
  T* scratch = current;
  refill(scratch, box);
  // Set after the refill, to override whatever row and text it left. With no current object the
  // row is -1 and the text is empty.
  box.itemIndex = RowOf(head, current);
  box.text = current ? current->vsebina : std::string();
  UI().RefreshSelector(box.kind);
}

// Appends one item without refilling the selector, and selects it: with three items present, the
// new one gets index 3. Use it only when the list gained a single object.
void AddLabel(SelectorModel& box, const std::string& label) {
  box.items.push_back(label);
  box.itemIndex = static_cast<int>(box.items.size()) - 1;
  box.text = label;
  UI().RefreshSelector(box.kind);
}

// After a disposal: the first item holding the old label leaves the selector, which shows
// the first object left.
template <class T>
void RemoveLabel(SelectorModel& box, const std::string& label, const T* head) {
  auto it = std::find(box.items.begin(), box.items.end(), label);
  if (it != box.items.end()) box.items.erase(it);
  box.text = head ? head->vsebina : std::string();
  SelectRowShowing(box, 0);
  UI().RefreshSelector(box.kind);
}

// Asks the new title of a label (Cancel keeps the old one).
std::string AskTitle(const std::string& label) {
  std::string title;
  AskNewName(label, title);
  return title;
}

// Logs the bare title, not the full label, next to the object's number. Escaping is done here, so
// callers pass the title as it was typed.
void LogRename(char letter, int32_t number, std::string_view keyword, const std::string& title) {
  WriteSessionLog(
      ObjectNameLog{letter, std::string(keyword), number, EntityEscape(title)}.Format());
}

// A save dialog of one object kind, starting in NetDir; NetDir follows the choice.
std::string AskSaveName(const char* filter) {
  // An empty result means the dialog was cancelled, and callers must then write nothing. NetDir
  // moves as soon as a name is chosen, whether or not the later write succeeds.
  const std::string name = UI().ChooseSaveFile("", filter, NetDir, "");
  if (!name.empty()) MoveDirectory(NetDir, name);
  return name;
}

// The settings files' dialog: ".ini" appended when the fourth character from the end is
// not ".".
std::string AskIniName(bool save) {
  // Settings files start in ExportDir, apart from the NetDir of the object files. The directory is
  // not moved here; the callers do that once the file has been handled.
  const std::string name = save ? UI().ChooseSaveFile("", kIniFilter, ExportDir, "")
                                : UI().ChooseOpenFile("", kIniFilter, ExportDir);
  // Returns before the extension step, which could otherwise turn a cancelled dialog's empty name
  // into ".ini" and make it look like a choice.
  if (name.empty()) return name;
  // "setup" has "e" in fourth place from the end and becomes "setup.ini", while "a.ini" and
  // "data.cfg" have the dot there and stay as they are.
  return WithDefaultExtension(name, ".ini", ExtensionRule::FourthLastNotDot);
}

}  // namespace

// ---------------------------------------------------------------- network

bool OpenNetworkFileDialog() {
  // The request works both ways: it brings the remembered directory and filter to the dialog, and
  // its filterIndex is read again afterwards to learn which filter the user picked.
  FileDialogRequest request;
  request.filter = kNetworkOpenFilter;
  request.directory = NetDir;
  request.filterIndex = Options().NetReadFilter;
  const std::string name = UI().ChooseFile(request);
  if (name.empty()) return false;
  // Counted before the read, because one file can add several networks and the difference decides
  // below how the selector is updated.
  const int before = ListLength(NetworkList);
  const NetworkRead read = ReadNetworkFile(name);
  const bool ok = read.ok;
  if (ok) {
    // Remembered only after a successful read. The clamp keeps the position within a byte; without
    // it, 256 would be stored as 0.
    Options().NetReadFilter = static_cast<uint8_t>(std::clamp(request.filterIndex, 1, 255));
    MainSelectorSet& s = MainSelectors();
    // Going from 4 networks to 5 gives a difference of 1, and the new label is just appended.
    // Going from 4 to 6 gives 2, and the whole selector is refilled, since one appended label
    // would miss a network.
    if (ListLength(NetworkList) - before < 2 && CurrentNetwork)
      AddLabel(s.Relations, CurrentNetwork->vsebina);
    else
      RefreshNetworkList(CurrentNetwork, s.Relations);
    // A GEDCOM read can bring in vectors, and partitions too unless GedcomPgraph is set, so those
    // selectors are refilled as well.
    if (read.kind == NetworkInputKind::Gedcom) {
      RefreshVectorList(CurrentVector, s.Vector);
      if (!Options().GedcomPgraph) RefreshPartitionList(CurrentPartition, s.Clustering, true);
    }
  }
  // Runs after a failed read too, so the next dialog opens in the folder the user last went to.
  MoveDirectory(NetDir, name);
  return ok;
}

bool Read1Click() { return OpenNetworkFileDialog(); }

bool Save2Click() {
  if (!CurrentNetwork) return false;
  FileDialogRequest request;
  request.save = true;
  request.filter = kNetworkSaveFilter;
  request.directory = NetDir;
  request.filterIndex = Options().NetWriteFilter;
  const std::string name = UI().ChooseFile(request);
  if (name.empty()) return false;
  // Dialog positions start at 1. The clamp keeps the cast below within the known formats whatever
  // position the dialog reports.
  const int index = std::clamp(request.filterIndex, 1, NetworkSaveFormatCount);
  // Format and directory are remembered before the write, so they stay changed even if saving
  // fails.
  Options().NetWriteFilter = static_cast<uint8_t>(index);
  MoveDirectory(NetDir, name);
  // Position 3, the Vega entry, becomes format value 2.
  return SaveNetwork(CurrentNetwork, name, static_cast<NetworkSaveFormat>(index - 1), true);
}

// ---------------------------------------------------------------- Change Label

bool ChangeName1Click() {
  // The model for the rename handlers that follow: ask for a title, build a new label from the
  // object's unchanged number, the title and its dimension, refill the selector with the object
  // still selected, then log the rename. The number must stay, since clusters and the log refer to
  // objects by it.
  kaz N = CurrentNetwork;
  if (!N) return false;
  const std::string title = AskTitle(N->vsebina);
  N->vsebina = ObjectLabel(N->oznaka_tabele, title, N->dimen);
  RefillShowing(NetworkList, N, MainSelectors().Relations,
                [](kaz& x, SelectorModel& b) { RefreshNetworkList(x, b); });
  LogRename('N', N->oznaka_tabele, kNetworkKeywords.name, title);
  return true;
}

// Partitions and permutations share one record type and one refresh function. The true passed to
// RefreshPartitionList stands for partitions, and ChangeName3Click passes false for permutations.
bool ChangeName2Click() {
  kazclu C = CurrentPartition;
  if (!C) return false;
  const std::string title = AskTitle(C->vsebina);
  C->vsebina = ObjectLabel(C->oznaka_tabele, title, C->dimen);
  RefillShowing(PartitionList, C, MainSelectors().Clustering,
                [](kazclu& x, SelectorModel& b) { RefreshPartitionList(x, b, true); });
  LogRename('C', C->oznaka_tabele, kPartitionKeywords.name, title);
  return true;
}

bool ChangeName3Click() {
  kazclu P = CurrentPermutation;
  if (!P) return false;
  const std::string title = AskTitle(P->vsebina);
  P->vsebina = ObjectLabel(P->oznaka_tabele, title, P->dimen);
  RefillShowing(PermutationList, P, MainSelectors().Permutation,
                [](kazclu& x, SelectorModel& b) { RefreshPartitionList(x, b, false); });
  LogRename('P', P->oznaka_tabele, kPermutationKeywords.name, title);
  return true;
}

bool ChangeName4Click() {
  kazsku S = CurrentCluster;
  if (!S) return false;
  const std::string title = AskTitle(S->vsebina);
  S->vsebina = ObjectLabel(S->oznaka_tabele, title, S->dimen);
  RefillShowing(ClusterList, S, MainSelectors().Cluster,
                [](kazsku& x, SelectorModel& b) { RefreshClusterList(x, b); });
  LogRename('S', S->oznaka_tabele, kClusterKeywords.name, title);
  return true;
}

bool ChangeName5Click() {
  kazhi H = CurrentHierarchy;
  if (!H) return false;
  const std::string title = AskTitle(H->vsebina);
  H->vsebina = ObjectLabel(H->oznaka_tabele, title, H->dimen);
  RefillShowing(HierarchyList, H, MainSelectors().Hierarchy,
                [](kazhi& x, SelectorModel& b) { RefreshHierarchyList(x, b); });
  LogRename('H', H->oznaka_tabele, kHierarchyKeywords.name, title);
  return true;
}

// Takes the title as a parameter instead of asking for it, so a caller can rename the current
// vector without a dialog. ChangeName6Click adds the question.
bool RelabelCurrentVector(const std::string& text) {
  kazvec V = CurrentVector;
  if (!V) return false;
  // A vector of dimension 0 or 1 is labelled as a scalar: its label shows the value in place of
  // the dimension.
  if (V->dimen < 2) {
    // Values are stored from index 1, so a scalar needs at least two elements in p. When there is
    // no such element, the label shows 0 instead of reading past the end.
    const double value = V->dimen >= 1 && V->p.size() > 1 ? V->p[1] : 0.0;
    V->vsebina = ObjectLabel(V->oznaka_tabele,
                             text + " (Scalar, " + FormatReal(0, 6, 8, value, 0.000001) + ")");
  } else {
    V->vsebina = ObjectLabel(V->oznaka_tabele, text, V->dimen);
  }
  RefillShowing(VectorList, V, MainSelectors().Vector,
                [](kazvec& x, SelectorModel& b) { RefreshVectorList(x, b); });
  // Logs the title alone; the "(Scalar, ...)" part belongs only to the label.
  LogRename('V', V->oznaka_tabele, kVectorKeywords.name, text);
  return true;
}

bool ChangeName6Click() {
  // Needed although RelabelCurrentVector checks too: the argument below reads the current vector's
  // label before that function is entered.
  if (!CurrentVector) return false;
  return RelabelCurrentVector(AskTitle(CurrentVector->vsebina));
}

// ---------------------------------------------------------------- Dispose

bool Dispose1Click() {
  if (!CurrentNetwork) return false;
  // Copied because the object that owns the label is gone once the disposal succeeds, and
  // RemoveLabel still has to find the item by that text.
  const std::string label = CurrentNetwork->vsebina;
  // On false the handler leaves before the current network or the selector is touched.
  if (!ConfirmDisposeNetwork(CurrentNetwork)) return false;
  // The old pointer would refer to the disposed network, so the head of the list becomes current,
  // or null when the list is empty. This matches RemoveLabel, which shows the label of the same
  // head.
  CurrentNetwork = NetworkList;
  RemoveLabel(MainSelectors().Relations, label, NetworkList);
  return true;
}

// Unlike networks, the other kinds hand both the list and the current pointer to their disposal
// call, and no pointer is reset here. The label is still copied first, for the same reason as with
// networks.
bool Dispose2Click() {
  if (!CurrentPartition) return false;
  const std::string label = CurrentPartition->vsebina;
  if (!AskDisposePartition(PartitionList, CurrentPartition, "partition ")) return false;
  RemoveLabel(MainSelectors().Clustering, label, PartitionList);
  return true;
}

bool Dispose3Click() {
  if (!CurrentPermutation) return false;
  const std::string label = CurrentPermutation->vsebina;
  // The same disposal function as for partitions; the list passed in decides which kind loses an
  // object.
  if (!AskDisposePartition(PermutationList, CurrentPermutation, "permutation ")) return false;
  RemoveLabel(MainSelectors().Permutation, label, PermutationList);
  return true;
}

bool Dispose4Click() {
  if (!CurrentCluster) return false;
  const std::string label = CurrentCluster->vsebina;
  if (!AskDisposeCluster(ClusterList, CurrentCluster)) return false;
  RemoveLabel(MainSelectors().Cluster, label, ClusterList);
  return true;
}

bool Dispose5Click() {
  if (!CurrentHierarchy) return false;
  const std::string label = CurrentHierarchy->vsebina;
  if (!AskDisposeHierarchy(HierarchyList, CurrentHierarchy)) return false;
  RemoveLabel(MainSelectors().Hierarchy, label, HierarchyList);
  return true;
}

bool Dispose6Click() {
  if (!CurrentVector) return false;
  const std::string label = CurrentVector->vsebina;
  if (!AskDisposeVector(VectorList, CurrentVector)) return false;
  RemoveLabel(MainSelectors().Vector, label, VectorList);
  return true;
}

// ---------------------------------------------------------------- other kinds

bool Read2Click() { return OpenPartitionDialog(MainSelectors().Clustering); }

bool Save3Click() {
  if (!CurrentPartition) return false;
  const std::string name = AskSaveName("Omrex partition (*.clu)|*.clu");
  // A cancelled dialog stops the expression at the empty name, so no file is written and the click
  // reports false. The last argument separates partitions (true) from permutations (false, in
  // Save1Click).
  return !name.empty() && WritePartitionFile(CurrentPartition, name, true);
}

bool Edit2Click() {
  if (!CurrentPartition) return false;
  // The true returned below says only that the editor was requested, not that the user changed
  // anything in it. The other edit handlers report in the same way.
  ShowPartitionEditor();
  return true;
}

bool Read6Click() { return OpenVectorDialog(MainSelectors().Vector); }

bool Save6Click() {
  if (!CurrentVector) return false;
  const std::string name = AskSaveName("Omrex vector (*.vec)|*.vec");
  if (name.empty()) return false;
  // Stays 0 when there is no cluster with members, when the user answers no, or when no member is
  // the number of an existing vector.
  int32_t rows = 0;
  // The order of the tests matters: the question appears only when a current cluster with members
  // exists, so a plain save of one vector is not interrupted.
  if (CurrentCluster && CurrentCluster->k &&
      AskYesNo("Do you want to save all Vectors determined by Cluster?")) {
    // The dimension of the first vector the cluster names; WriteVectorFile refuses vectors
    // of other dimensions.
    ForEachMember(CurrentCluster->k, [&](int32_t number) {
      // The callback cannot end the walk, so once a dimension is found the remaining members
      // return here. Members are matched with vector numbers, not list rows: for members 2 and 5,
      // with no vector numbered 2 and vector 5 of dimension 40, rows becomes 40.
      if (rows > 0) return;
      for (kazvec v = VectorList; v; v = v->nasl)
        if (v->oznaka_tabele == number) {
          rows = v->dimen;
          break;
        }
    });
  }
  return WriteVectorFile(CurrentVector, name, rows);
}

bool Edit3Click() {
  if (!CurrentVector) return false;
  ShowVectorEditor();
  return true;
}

bool Read3Click() { return OpenPermutationDialog(MainSelectors().Permutation); }

bool Save1Click() {
  if (!CurrentPermutation) return false;
  const std::string name = AskSaveName("Omrex permutation (*.per)|*.per");
  return !name.empty() && WritePartitionFile(CurrentPermutation, name, false);
}

bool Edit5Click() {
  if (!CurrentPermutation) return false;
  ShowPermutationEditor();
  return true;
}

bool Read4Click() { return OpenClusterDialog(MainSelectors().Cluster); }

bool Save4Click() {
  if (!CurrentCluster) return false;
  const std::string name = AskSaveName("Omrex cluster (*.cls)|*.cls");
  return !name.empty() && WriteClusterFile(CurrentCluster, name);
}

bool Edit6Click() {
  if (!CurrentCluster) return false;
  ShowClusterEditor();
  return true;
}

bool Read5Click() { return OpenHierarchyDialog(MainSelectors().Hierarchy); }

bool Save5Click() {
  if (!CurrentHierarchy) return false;
  const std::string name = AskSaveName("Omrex hierarchy (*.hie)|*.hie");
  return !name.empty() && WriteHierarchyFile(CurrentHierarchy, name);
}

bool Edit4Click() {
  if (!CurrentHierarchy) return false;
  ShowHierarchyTree();
  return true;
}

bool Options6Click() {
  // The panel is opened through a hook that the shell may leave unset; the click then reports
  // false instead of calling an empty function.
  if (!Shell().showOptionsPanel) return false;
  Shell().showOptionsPanel("GroupBox4", "Export as Matrix to EPS");
  return true;
}

// ---------------------------------------------------------------- settings files

bool Load1Click() {
  const std::string name = AskIniName(false);
  if (name.empty()) return false;
  // Opens the file once just to see whether it can be read. If not, the handler leaves before any
  // setting or ExportDir is changed.
  TextFileReader probe;
  if (!probe.open(name)) return false;
  // Closed first because LoadIniFile is given the name, not this reader, and opens the file
  // itself.
  probe.close();
  const bool ok = LoadIniFile(name);
  // Done after the load, so the folder of the chosen file wins over anything the load does to
  // ExportDir, and done even when the load reports failure.
  MoveDirectory(ExportDir, name);
  return ok;
}

bool Save8Click() {
  const std::string name = AskIniName(true);
  if (name.empty()) return false;
  // Saves while ExportDir still has its earlier value; the directory follows the chosen file only
  // afterwards, even if the save failed.
  const bool ok = SaveIniFile(name);
  MoveDirectory(ExportDir, name);
  return ok;
}

// ---------------------------------------------------------------- recent files

bool Prog1Click() { return ProgClick(1); }
// The table's handlers take no arguments, so each recent-file item has a function of its own that
// passes its position, counted from 1.
bool Prog2Click() { return ProgClick(2); }
bool Prog3Click() { return ProgClick(3); }
bool Prog4Click() { return ProgClick(4); }
bool Prog5Click() { return ProgClick(5); }
bool Prog6Click() { return ProgClick(6); }
bool Prog7Click() { return ProgClick(7); }
bool Prog8Click() { return ProgClick(8); }
bool Prog9Click() { return ProgClick(9); }
bool Prog10Click() { return ProgClick(10); }

// Gives the caller a view, not a copy. It remains valid after the return because the table is
// static.
std::span<const FileMenuHandler> FileMenuHandlers() {
  // The size is written out by hand: one entry too many does not compile, but one too few leaves
  // an empty record at the end without an error. The numbers in the names do not follow the object
  // kinds, so check the function before editing a row: Save1 saves a permutation, Save2 a network
  // and Save3 a partition.
  static constexpr std::array<FileMenuHandler, 45> kHandlers = {{
      {"Read1", Read1Click},
      {"Save2", Save2Click},           {"ChangeName1", ChangeName1Click},
      {"Dispose1", Dispose1Click},     {"Options6", Options6Click},
      {"Read2", Read2Click},           {"Save3", Save3Click},
      {"Edit2", Edit2Click},           {"ChangeName2", ChangeName2Click},
      {"Dispose2", Dispose2Click},     {"Read6", Read6Click},
      {"Save6", Save6Click},           {"Edit3", Edit3Click},
      {"ChangeName6", ChangeName6Click}, {"Dispose6", Dispose6Click},
      {"Read3", Read3Click},           {"Save1", Save1Click},
      {"Edit5", Edit5Click},           {"ChangeName3", ChangeName3Click},
      {"Dispose3", Dispose3Click},     {"Read4", Read4Click},
      {"Save4", Save4Click},           {"Edit6", Edit6Click},
      {"ChangeName4", ChangeName4Click}, {"Dispose4", Dispose4Click},
      {"Read5", Read5Click},           {"Save5", Save5Click},
      {"Edit4", Edit4Click},           {"ChangeName5", ChangeName5Click},
      {"Dispose5", Dispose5Click},     {"Read7", Read7Click},
      {"Save9", Save9Click},           {"Load1", Load1Click},
      {"Save8", Save8Click},           {"Prog1", Prog1Click},
      {"Prog2", Prog2Click},           {"Prog3", Prog3Click},
      {"Prog4", Prog4Click},           {"Prog5", Prog5Click},
      {"Prog6", Prog6Click},           {"Prog7", Prog7Click},
      {"Prog8", Prog8Click},           {"Prog9", Prog9Click},
      {"Prog10", Prog10Click},         {"Exit1", Exit1Click},
  }};
  return kHandlers;
}

}  // namespace omrex
