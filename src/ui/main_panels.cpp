/*
 * Turns main window events into changes of the program's current objects and of the selector
 * models. A first selector's text is looked up in the list of its kind and sets the current
 * object. Further selectors hold a text, from which second and third objects are resolved when it
 * changes or when drawing starts. Double clicks, key presses and buttons then act on those current
 * objects, mostly through the view functions and RunMenuItem. The shared state is the set of
 * Current... pointers, MainSelectors(), Options() and DrawWindowOptions(), and the selector models
 * are changed before UI().RefreshSelector is called for their kind.
 */
#include "ui/main_panels.h"

#include "draw/draw_options.h"

#include "model/session/dialogs.h"
#include "model/commands/hierarchy.h"
#include "model/commands/object_commands.h"
#include "model/windows/network_view.h"
#include "model/session/options.h"
#include "model/windows/partition_window.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/core/stacks.h"
#include "model/text/text_routines.h"
#include "model/windows/vector_window.h"
#include "model/commands/cluster_ops.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"

namespace omrex {
namespace {

// Objects above this many vertices are shown only after a question.
constexpr int32_t kAskAbove = 1000;

// The row of obj in its list; -1 when it is not there.
template <class T>
int RowOf(const T* head, const T* obj) {
  int row = 0;
  for (const T* t = head; t; t = t->nasl, ++row)
    if (t == obj) return row;
  return -1;
}

// The selection rule of a first selector over one list.
template <class T>
void SelectByLabel(T* head, T*& current, SelectorModel& box, const std::string& text,
                   bool networkA) {
  // With no objects only the selector is emptied; the current pointer is not touched.
  if (!head) {
    box.text.clear();
    box.itemIndex = -1;
    UI().RefreshSelector(box.kind);
    return;
  }
  // An exact label wins over the shorthands, so a network really labelled "a" is found before "a"
  // can mean the head of the list.
  if (T* found = FindByLabel(head, text)) {
    current = found;
  } else if (text.empty() || text.front() == '*' || text.back() == '*' ||
             (networkA && text == "a")) {
    current = head;
  }
  // The text is rewritten from the current object, so typed text that matched nothing gives way to
  // the label still in force. RowOf compares pointers, which keeps the row right even when two
  // objects share a label.
  box.text = current ? current->vsebina : std::string();
  box.itemIndex = RowOf(head, current);
  UI().RefreshSelector(box.kind);
}

// Refills a further selector from its list into scratch, adds the empty item and keeps
// the text it had, with the row that holds it selected (the rows move when objects came or
// went since the list was last filled).
template <class T, class Refill>
void DropDown(SelectorModel& box, T*& scratch, Refill refill) {
  // Row and text are copied first because refill gets the box by reference and may change both.
  const int row = box.itemIndex;
  const std::string text = box.text;
  refill(scratch, box);
  // The empty item lets the user choose no object. After three labels in rows 0 to 2 it is row 3,
  // and choosing it sends an empty text to FurtherSelectorChange.
  box.items.emplace_back();
  box.text = text;
  SelectRowShowing(box, row);
  UI().RefreshSelector(box.kind);
}

// The items stay, but row and text go, so the selector comes back without a choice when it is
// shown again.
void HideFurther(SelectorModel& box) {
  box.visible = false;
  box.itemIndex = -1;
  box.text.clear();
  UI().RefreshSelector(box.kind);
}

void ToggleFurther(SelectorModel& box) {
  if (box.visible) {
    HideFurther(box);
  } else {
    box.visible = true;
    UI().RefreshSelector(box.kind);
  }
}

// "<kind> has <n> vertices. ..." asked above kAskAbove; true when the object is to be shown.
bool MayShow(const std::string& what, int32_t n) {
  // Exactly 1000 passes without a question; 1001 is the first size that asks.
  if (n <= kAskAbove) return true;
  return AskYesNo(what + IntStr(n) +
                  " vertices. It will take some time to show it on the screen. Do you really "
                  "want to see it? ");
}

// Shows obj with show() while it is the current object of its kind, then restores the
// previous current object.
template <class T, class Show>
void ShowAsCurrent(T*& current, T* obj, Show show) {
  // current refers to the program-wide pointer, so code called by show sees obj as the current
  // object. The old value is put back even if show assigned another one.
  T* previous = current;
  current = obj;
  show(obj);
  current = previous;
}

// Adds number to the current cluster (IntRingAddUnique) and logs keyword.
bool AddToCurrentCluster(int32_t number, std::string_view keyword) {
  kazsku s = CurrentCluster;
  // A missing cluster or a number of 0 or less is refused before anything changes.
  if (!s || number <= 0) return false;
  // A number already in the ring ends the call here, so the size, the label and the log change
  // only for a real addition.
  if (!IntRingAddUnique(s->k, number)) return false;
  ++s->dimen;
  WriteSessionLog(ClusterMemberLog{std::string(keyword), s->oznaka_tabele, number}.Format());
  // The old label is kept because the fallback search below needs it to find the item after the
  // label has changed.
  const std::string oldLabel = s->vsebina;
  // The last "(" is taken as the start of the size, so other brackets in the name survive: "C (x)
  // (3)" becomes "C (x) (4)". Everything after that bracket is replaced, and a label without one
  // stays as it is.
  const size_t open = s->vsebina.rfind('(');
  if (open != std::string::npos) s->vsebina = s->vsebina.substr(0, open + 1) + IntStr(s->dimen) + ")";
  SelectorModel& box = MainSelectors().Cluster;
  // The items are taken to follow the order of ClusterList, so the place in the list is also the
  // row. If the selector holds fewer items than that, the first item with the old label is renamed
  // instead.
  const int row = RowOf(ClusterList, s);
  if (row >= 0 && row < static_cast<int>(box.items.size())) {
    box.items[static_cast<size_t>(row)] = s->vsebina;
  } else {
    for (std::string& item : box.items)
      if (item == oldLabel) {
        item = s->vsebina;
        break;
      }
  }
  box.text = s->vsebina;
  SelectRowShowing(box, row);
  UI().RefreshSelector(ObjectKind::Cluster);
  return true;
}

// A null network matches no size. Callers test their partition or vector for null first, since its
// dimen is read to make the call.
bool SameSize(int32_t a, const net1* N) { return N && a == N->dimen; }

}  // namespace

// Returns a reference into the shared set and not a copy: callers change the model through it, and
// SelectorDblClick compares its address. The return after the switch serves values outside the six
// kinds.
SelectorModel& FirstSelectorOf(ObjectKind kind) {
  MainSelectorSet& s = MainSelectors();
  switch (kind) {
    case ObjectKind::Network: return s.Relations;
    case ObjectKind::Partition: return s.Clustering;
    case ObjectKind::Permutation: return s.Permutation;
    case ObjectKind::Vector: return s.Vector;
    case ObjectKind::Cluster: return s.Cluster;
    case ObjectKind::Hierarchy: return s.Hierarchy;
  }
  return s.Relations;
}

// Each kind needs its own case because the lists have different types. Partitions and permutations
// share a type but have separate lists and current pointers.
void FirstSelectorChange(ObjectKind kind, const std::string& text) {
  SelectorModel& box = FirstSelectorOf(kind);
  switch (kind) {
    case ObjectKind::Network: SelectByLabel(NetworkList, CurrentNetwork, box, text, true); break;
    case ObjectKind::Partition: SelectByLabel(PartitionList, CurrentPartition, box, text, false); break;
    case ObjectKind::Permutation:
      SelectByLabel(PermutationList, CurrentPermutation, box, text, false);
      break;
    case ObjectKind::Vector: SelectByLabel(VectorList, CurrentVector, box, text, false); break;
    case ObjectKind::Cluster: SelectByLabel(ClusterList, CurrentCluster, box, text, false); break;
    case ObjectKind::Hierarchy: SelectByLabel(HierarchyList, CurrentHierarchy, box, text, false); break;
  }
}

void FurtherSelectorChange(SelectorModel& box, const std::string& text) {
  box.text = text;
  // Row -1 remains when no item equals the text, though the text itself is kept. Among equal items
  // the lowest row wins.
  box.itemIndex = -1;
  for (size_t k = 0; k < box.items.size(); ++k)
    if (box.items[k] == text) {
      box.itemIndex = static_cast<int>(k);
      break;
    }
  MainSelectorSet& s = MainSelectors();
  // The box is recognised by its address, so callers must pass the model inside MainSelectors().
  // The lookups take no argument and therefore have to run after the box has its new text.
  if (&box == &s.Drugipart) CurrentSecondPartition = SecondPartitionObject();
  if (&box == &s.TretjiPart) CurrentThirdPartition = ThirdPartitionObject();
  if (&box == &s.Drugivekt) CurrentSecondVector = SecondVectorObject();
}

void FurtherSelectorDropDown(SelectorModel& box) {
  switch (box.kind) {
    case ObjectKind::Network: {
      // A local pointer takes whatever the refill assigns, so opening the list leaves
      // CurrentNetwork alone.
      kaz scratch = nullptr;
      DropDown(box, scratch, [](kaz& N, SelectorModel& b) { RefreshNetworkList(N, b); });
      break;
    }
    case ObjectKind::Partition:
    case ObjectKind::Permutation: {
      // Both kinds use one record type and one refill function; this flag tells it which of the
      // two lists to read.
      const bool partitions = box.kind == ObjectKind::Partition;
      kazclu scratch = nullptr;
      DropDown(box, scratch, [partitions](kazclu& C, SelectorModel& b) {
        RefreshPartitionList(C, b, partitions);
      });
      break;
    }
    case ObjectKind::Vector:
      // Here the refill works on CurrentSecondVector itself, so what it assigns there outlasts the
      // call.
      DropDown(box, CurrentSecondVector,
               [](kazvec& V, SelectorModel& b) { RefreshVectorList(V, b); });
      break;
    default: break;
  }
}

void NetButtonClick() { ToggleFurther(MainSelectors().Druginet); }
// Visibility also matters for drawing: NetButton1Click uses the second vector only while this
// selector is shown.
void VecButtonClick() { ToggleFurther(MainSelectors().Drugivekt); }
void PermButtonClick() { ToggleFurther(MainSelectors().Drugiperm); }

void PartButtonClick() {
  SelectorModel& second = MainSelectors().Drugipart;
  SelectorModel& third = MainSelectors().TretjiPart;
  if (second.visible && third.visible) {
    HideFurther(third);
  } else if (second.visible) {
    HideFurther(second);
  } else if (!third.visible) {
    // Both are shown in one step, and a single refresh is enough because it is asked for by kind
    // and not by box.
    second.visible = third.visible = true;
    UI().RefreshSelector(ObjectKind::Partition);
  }
}

ShownObject SelectorDblClick(SelectorModel& box, NetworkViewText& view) {
  // A first selector stands for the current object itself; a further one has only its text, which
  // is looked up again by label.
  const bool first = &box == &FirstSelectorOf(box.kind);
  switch (box.kind) {
    case ObjectKind::Network: {
      const kaz N = first ? CurrentNetwork : FindByLabel(NetworkList, box.text);
      // A null l means the network has no lines, and then no view is made.
      if (!N || !N->l) return ShownObject::Nothing;
      // The swap is written out here because ShowAsCurrent drops the result of show, and the
      // result of ViewNetwork decides what is returned.
      kaz previous = CurrentNetwork;
      CurrentNetwork = N;
      const bool shown = ViewNetwork(N, view);
      CurrentNetwork = previous;
      return shown ? ShownObject::NetworkView : ShownObject::Nothing;
    }
    case ObjectKind::Partition: {
      const kazclu C = first ? CurrentPartition : FindByLabel(PartitionList, box.text);
      if (!C || !MayShow("Partition has ", C->dimen)) return ShownObject::Nothing;
      ShowAsCurrent(CurrentPartition, C, [](kazclu c) { ViewPartition(c); });
      return ShownObject::ObjectWindow;
    }
    case ObjectKind::Permutation: {
      const kazclu P = first ? CurrentPermutation : FindByLabel(PermutationList, box.text);
      if (!P) return ShownObject::Nothing;
      if (P->dimen > kAskAbove &&
          !AskYesNo("There are " + IntStr(P->dimen) +
                    " numbers to display. It will take some time to show it on the screen. Do "
                    "you really want to see it? "))
        return ShownObject::Nothing;
      ShowAsCurrent(CurrentPermutation, P, [](kazclu p) { ViewPermutation(p); });
      return ShownObject::ObjectWindow;
    }
    case ObjectKind::Vector: {
      const kazvec V = first ? CurrentVector : FindByLabel(VectorList, box.text);
      if (!V || !MayShow("Vector has ", V->dimen)) return ShownObject::Nothing;
      ShowAsCurrent(CurrentVector, V, [](kazvec v) { ViewVector(v); });
      return ShownObject::ObjectWindow;
    }
    case ObjectKind::Cluster: {
      // The box's text is not consulted for clusters and hierarchies; the current object is shown
      // directly.
      const kazsku S = CurrentCluster;
      if (!S || !MayShow("Cluster has ", S->dimen)) return ShownObject::Nothing;
      ViewCluster(S);
      return ShownObject::ObjectWindow;
    }
    case ObjectKind::Hierarchy:
      if (!CurrentHierarchy) return ShownObject::Nothing;
      ShowHierarchyTree();
      return ShownObject::ObjectWindow;
  }
  return ShownObject::Nothing;
}

bool VectorKeyPress() {
  return CurrentVector &&
         AddToCurrentCluster(CurrentVector->oznaka_tabele, ClusterMemberLog::kAddKeyword);
}

// Members are bare numbers shared with VectorKeyPress: once vector 3 has joined, partition 3
// counts as present and is not added. Only the logged keyword tells the two keys apart.
bool ClusteringKeyPress() {
  return CurrentPartition && AddToCurrentCluster(CurrentPartition->oznaka_tabele,
                                                 ClusterMemberLog::kAddPartitionKeyword);
}

const char* PanelButtonItem(ObjectKind kind, PanelButton button) {
  // Read, Save, View/Edit, Info of each kind.
  static constexpr const char* kItems[6][4] = {
      {"Read1", "Save2", "Edit1", "General1"},    // networks
      {"Read2", "Save3", "Edit2", "Clustering3"}, // partitions
      {"Read3", "Save1", "Edit5", "Info9"},       // permutations
      {"Read6", "Save6", "Edit3", "Vector3"},     // vectors
      {"Read4", "Save4", "Edit6", "Info8"},       // clusters
      {"Read5", "Save5", "Edit4", "Hierarchy4"},  // hierarchies
  };
  // The enum values are used as indexes without a check, so the rows must keep the order of
  // ObjectKind and the columns that of PanelButton. Info on the partition panel gives
  // "Clustering3".
  return kItems[static_cast<int>(kind)][static_cast<int>(button)];
}

bool PanelButtonClick(ObjectKind kind, PanelButton button) {
  return RunMenuItem(PanelButtonItem(kind, button));
}

bool NetButton1Click(std::string* drawItem) {
  OptionsModel& o = Options();
  const MainSelectorSet& s = MainSelectors();
  // A hidden second vector selector does not trigger this refusal; its check box is simply left
  // out of the choice of item below.
  if (o.VectButton2 && s.Drugivekt.visible && !o.VectButton1) {
    ShowWarning("If Second Vector is checked First Vector must be checked as well.");
    o.VectButton2 = false;
    return false;
  }
  const kaz N = CurrentNetwork;
  // Unlike the vector rule above, a missing cluster only clears its box, and drawing goes on.
  if (o.ClsButton && N && !CurrentCluster) {
    ShowMessage("No Cluster selected.");
    o.ClsButton = false;
  }
  if (!N) return false;
  // The check boxes become the Draw window's options.
  DrawOptions& d = DrawWindowOptions();
  d.SelectedGroup1 = o.ClsButton;
  // Options of a hidden partition selector are not copied from its check box. The objects are
  // resolved here so that the size checks below test the present choice.
  if (s.Drugipart.visible) {
    d.SecondPartitionforFont1 = o.ParButton2;
    if (o.ParButton2) CurrentSecondPartition = SecondPartitionObject();
  }
  if (s.TretjiPart.visible) {
    d.UseThirdPartitionforFontSize1 = d.UseThirdPartitionforColorofSymbols1 = o.ParButton3;
    if (o.ParButton3) CurrentThirdPartition = ThirdPartitionObject();
  }
  // Classes and shapes both draw on the second partition, so they cannot stay on without it.
  if (!d.SecondPartitionforFont1) d.PartitionClasses1 = d.ShapesBelongingtoPartitionClusters1 = false;

  if (o.ParButton1 && !(CurrentPartition && SameSize(CurrentPartition->dimen, N))) {
    ShowMessage("First Partition does not match with First Network.");
    o.ParButton1 = false;
  }
  // A mismatch of the second or third partition is cleared without a message, together with the
  // options that were just copied from its box.
  if (o.ParButton2 && !(CurrentSecondPartition && SameSize(CurrentSecondPartition->dimen, N))) {
    o.ParButton2 = false;
    d.SecondPartitionforFont1 = d.PartitionClasses1 = d.ShapesBelongingtoPartitionClusters1 = false;
  }
  if (o.ParButton3 && !(CurrentThirdPartition && SameSize(CurrentThirdPartition->dimen, N))) {
    o.ParButton3 = false;
    d.UseThirdPartitionforFontSize1 = d.UseThirdPartitionforColorofSymbols1 = false;
  }
  // The second partition's marks show the symbol colour item instead of the font items.
  const bool marks = d.PartitionClasses1 || d.ShapesBelongingtoPartitionClusters1;
  d.SecondPartitionforFont1Visible = d.UseThirdPartitionforFontSize1Visible = !marks;
  d.UseThirdPartitionforColorofSymbols1Visible = marks;
  // Clearing both boxes keeps the rule that a second vector needs a first. With 50 values against
  // 60 vertices and a matching partition, the item falls back to "DrawPartition1".
  if (o.VectButton1 && !(CurrentVector && SameSize(CurrentVector->dimen, N))) {
    ShowMessage("First Vector does not match with First Network.");
    o.VectButton1 = o.VectButton2 = false;
  }
  const bool second = o.VectButton2 && s.Drugivekt.visible;
  const char* item = "Draw1";
  if (o.ParButton1 && o.VectButton1)
    item = second ? "DrawPartitionVectors1" : "DrawVectorPartition1";
  else if (o.ParButton1)
    item = "DrawPartition1";
  else if (o.VectButton1)
    item = second ? "DrawVectors1" : "DrawVector1";
  // The name is stored before the item runs, so the caller has it even when RunMenuItem returns
  // false. The early returns above leave drawItem untouched.
  if (drawItem) *drawItem = item;
  return RunMenuItem(item);
}

}  // namespace omrex
