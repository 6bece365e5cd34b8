#include "model/session/selectors.h"

namespace omrex {

namespace {

template <class T>
int RefreshList(T* head, T*& variable, SelectorModel& box) {
  box.Clear();
  variable = nullptr;
  for (T* p = head; p; p = p->nasl) {
    box.items.push_back(p->vsebina);
    box.text = p->vsebina;
    variable = p;
  }
  box.itemIndex = static_cast<int>(box.items.size()) - 1;
  UI().RefreshSelector(box.kind);
  return box.itemIndex;
}

}  // namespace

void SelectorModel::Clear() {
  items.clear();
  text.clear();
  itemIndex = -1;
}

MainSelectorSet& MainSelectors() {
  static MainSelectorSet set;
  return set;
}

void ResetSelectors() { MainSelectors() = MainSelectorSet(); }

int RefreshNetworkList(kaz& N, SelectorModel& box) { return RefreshList(NetworkList, N, box); }

int RefreshPartitionList(kazclu& C, SelectorModel& box, bool partitions) {
  return RefreshList(partitions ? PartitionList : PermutationList, C, box);
}

int RefreshVectorList(kazvec& V, SelectorModel& box) { return RefreshList(VectorList, V, box); }

int RefreshClusterList(kazsku& S, SelectorModel& box) { return RefreshList(ClusterList, S, box); }

int RefreshHierarchyList(kazhi& H, SelectorModel& box) {
  return RefreshList(HierarchyList, H, box);
}

void UpdateNetworkCombo(kaz& N, SelectorModel& box, bool add) {
  if (add) {
    if (N) box.items.push_back(N->vsebina);
  } else {
    const int row = box.itemIndex;
    kaz keep = N;
    RefreshNetworkList(N, box);
    box.itemIndex = row < static_cast<int>(box.items.size()) ? row : -1;
    N = keep;
  }
  box.text = N ? N->vsebina : std::string();
  UI().RefreshSelector(box.kind);
}

}  // namespace omrex
