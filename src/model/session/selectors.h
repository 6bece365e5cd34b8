// Object selectors as toolkit-free models, and their refill routines.
//
// A selector is a drop-down list of object labels (items, in list order), its text (the
// label of the object it names) and its selected row. The main window's eleven selectors
// live in MainSelectors(); other windows may keep their own. Every refill ends with
// UI().RefreshSelector(kind), after which the windows re-read the models of that kind.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <string>
#include <vector>

#include "model/session/frontend.h"
#include "model/core/records.h"

namespace omrex {

struct SelectorModel {
  ObjectKind kind = ObjectKind::Network;
  std::string name;                 // component name, e.g. "Relations"
  std::vector<std::string> items;   // object labels in list order
  std::string text;                 // the label of the object the selector names
  int itemIndex = -1;               // selected row, -1 for none
  bool visible = true;

  SelectorModel() = default;
  SelectorModel(ObjectKind k, std::string n, bool shown)
      : kind(k), name(std::move(n)), visible(shown) {}
  // Empties items, text and selection.
  void Clear();
};

// The selectors of the main window: the first selector of each kind and the further ones
// (second network, second and third partition, second vector, second permutation), which
// are hidden until the user shows them.
struct MainSelectorSet {
  SelectorModel Relations{ObjectKind::Network, "Relations", true};
  SelectorModel Druginet{ObjectKind::Network, "Druginet", false};
  SelectorModel Clustering{ObjectKind::Partition, "Clustering", true};
  SelectorModel Drugipart{ObjectKind::Partition, "Drugipart", false};
  SelectorModel TretjiPart{ObjectKind::Partition, "TretjiPart", false};
  SelectorModel Vector{ObjectKind::Vector, "Vector", true};
  SelectorModel Drugivekt{ObjectKind::Vector, "Drugivekt", false};
  SelectorModel Permutation{ObjectKind::Permutation, "Permutation", true};
  SelectorModel Drugiperm{ObjectKind::Permutation, "Drugiperm", false};
  SelectorModel Cluster{ObjectKind::Cluster, "Cluster", true};
  SelectorModel Hierarchy{ObjectKind::Hierarchy, "Hierarchy", true};
};

MainSelectorSet& MainSelectors();
// The network the second network selector shows; none while it is hidden.
kaz SecondNetwork();
// Puts the main window's selectors back to their start state (call with ResetGlobals).
void ResetSelectors();

// The row of obj in the list that starts at head; -1 when it is not there.
template <class T>
int RowInList(const T* head, const T* obj) {
  int row = 0;
  for (const T* t = head; t; t = t->nasl, ++row)
    if (t == obj) return row;
  return -1;
}

// Selects the row that holds the box's text, so that the open list marks the object the
// box shows: row when it holds the text, else the first row that does; no row when none
// does or the text is empty.
void SelectRowShowing(SelectorModel& box, int row);
// The same starting from the box's own selected row.
inline void SelectRowShowing(SelectorModel& box) { SelectRowShowing(box, box.itemIndex); }

// Shows obj in the box: its label as the text and its row selected; empty text and no row
// for none.
template <class T>
void ShowObjectIn(SelectorModel& box, const T* head, const T* obj) {
  box.text = obj ? obj->vsebina : std::string();
  SelectRowShowing(box, RowInList(head, obj));
}

// Refill a selector from its list: items := every label in list order, text := the last
// label, the last row selected. The variable passed ends on the last object of the list
// (nil for an empty list), so refilling with the current object's variable makes the LAST
// object current. The result is the selected row (number of objects - 1, -1 when empty).
int RefreshNetworkList(kaz& N, SelectorModel& box);
// partitions true: PartitionList, false: PermutationList.
int RefreshPartitionList(kazclu& C, SelectorModel& box, bool partitions);
int RefreshVectorList(kazvec& V, SelectorModel& box);
int RefreshClusterList(kazsku& S, SelectorModel& box);
int RefreshHierarchyList(kazhi& H, SelectorModel& box);

// After a network was created (add = true) its label is appended to the items; after one
// was relabelled in place (add = false) the box is refilled keeping N. In both cases the
// box's text becomes N's label and N's row is selected.
void UpdateNetworkCombo(kaz& N, SelectorModel& box, bool add);

// Refills the six first selectors and the five further ones from their lists, keeping
// every current object (a kind without one ends with its last object current), shows
// the second vector and the second and third partitions in their selectors, each with the
// row of the object it shows selected (no row where it shows none). Used by RefreshObjectSelectorsNow when the shell
// installed no refill of its own.
void RefreshAllSelectors();

// Shell().refreshObjectSelectors when installed, else RefreshAllSelectors.
void RefreshObjectSelectorsNow();

// Adds a label to the selector's items and shows it as its text, its row selected (a new
// object of the selector's kind was made current).
void AddToSelector(SelectorModel& selector, const std::string& label);
// The same with the label of a new object; nothing for none.
template <class T>
void ShowInSelector(SelectorModel& selector, const T* object) {
  if (object) AddToSelector(selector, object->vsebina);
}

}  // namespace omrex
