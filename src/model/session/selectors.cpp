#include "model/session/selectors.h"

#include <exception>
#include <string>
#include <vector>

#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/session/shell.h"
#include "model/core/state_resets.h"

namespace omrex {

namespace {

// The labels are gathered before the box changes, so that a refill that runs out of
// memory leaves the box and the variable as they were.
template <class T>
int RefreshList(T* head, T*& variable, SelectorModel& box) {
  std::vector<std::string> items;
  T* last = nullptr;
  for (T* p = head; p; p = p->nasl) {
    items.push_back(p->vsebina);
    last = p;
  }
  std::string text = last ? last->vsebina : std::string();
  box.items.swap(items);
  box.text.swap(text);
  variable = last;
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

kaz SecondNetwork() {
  const SelectorModel& s = MainSelectors().Druginet;
  return s.visible ? FindByLabel(NetworkList, s.text) : nullptr;
}

void ResetSelectors() { MainSelectors() = MainSelectorSet(); }
namespace {
const StateReset kSelectorsReset(ResetSelectors);
}  // namespace

int RefreshNetworkList(kaz& N, SelectorModel& box) { return RefreshList(NetworkList, N, box); }

int RefreshPartitionList(kazclu& C, SelectorModel& box, bool partitions) {
  return RefreshList(partitions ? PartitionList : PermutationList, C, box);
}

int RefreshVectorList(kazvec& V, SelectorModel& box) { return RefreshList(VectorList, V, box); }

int RefreshClusterList(kazsku& S, SelectorModel& box) { return RefreshList(ClusterList, S, box); }

int RefreshHierarchyList(kazhi& H, SelectorModel& box) {
  return RefreshList(HierarchyList, H, box);
}

void SelectRowShowing(SelectorModel& box, int row) {
  const int count = static_cast<int>(box.items.size());
  if (box.text.empty()) {
    box.itemIndex = -1;
    return;
  }
  if (row >= 0 && row < count && box.items[static_cast<size_t>(row)] == box.text) {
    box.itemIndex = row;
    return;
  }
  box.itemIndex = -1;
  for (int k = 0; k < count; ++k)
    if (box.items[static_cast<size_t>(k)] == box.text) {
      box.itemIndex = k;
      return;
    }
}

void UpdateNetworkCombo(kaz& N, SelectorModel& box, bool add) {
  if (add) {
    if (N) box.items.push_back(N->vsebina);
  } else {
    kaz keep = N;
    RefreshNetworkList(N, box);
    N = keep;
  }
  // The row selected is the network shown, whichever row the box had selected before (the
  // network a command made or changed need not be the one the user last picked).
  ShowObjectIn(box, NetworkList, N);
  UI().RefreshSelector(box.kind);
}

namespace {

// Refills box from its list and makes the remembered object current again when it still
// exists; the text shows the current object's label.
template <class T, class Refill>
void RefillKeeping(T*& current, T* head, SelectorModel& box, Refill refill) {
  T* remembered = current;
  T* scratch = current;
  refill(scratch, box);
  if (remembered && ListContains(head, remembered)) {
    current = remembered;
  } else {
    current = scratch;
  }
  ShowObjectIn(box, head, current);
  UI().RefreshSelector(box.kind);
}

// Refills a further selector from its list and shows the given object's label in its row
// (empty text and no row for none).
template <class T, class Refill>
void RefillFurther(T* shown, T* head, SelectorModel& box, Refill refill) {
  T* scratch = nullptr;
  refill(scratch, box);
  ShowObjectIn(box, head, ListContains(head, shown) ? shown : nullptr);
  UI().RefreshSelector(box.kind);
}

// Runs one selector's refill; when memory runs out the selector is emptied (its memory
// given back) and the others are still refilled.
template <class F>
void SurvivingFailure(SelectorModel& box, F refill) noexcept {
  try {
    refill();
  } catch (const std::exception&) {
    std::vector<std::string>().swap(box.items);
    std::string().swap(box.text);
    box.itemIndex = -1;
    try {
      UI().RefreshSelector(box.kind);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

void RefreshAllSelectors() {
  MainSelectorSet& s = MainSelectors();
  auto nets = [](kaz& N, SelectorModel& b) { RefreshNetworkList(N, b); };
  auto parts = [](kazclu& C, SelectorModel& b) { RefreshPartitionList(C, b, true); };
  auto perms = [](kazclu& P, SelectorModel& b) { RefreshPartitionList(P, b, false); };
  auto vecs = [](kazvec& V, SelectorModel& b) { RefreshVectorList(V, b); };
  auto clss = [](kazsku& S, SelectorModel& b) { RefreshClusterList(S, b); };
  auto hies = [](kazhi& H, SelectorModel& b) { RefreshHierarchyList(H, b); };

  SurvivingFailure(s.Druginet, [&] { RefillFurther<net1>(nullptr, NetworkList, s.Druginet, nets); });
  SurvivingFailure(s.Drugipart,
                   [&] { RefillFurther(CurrentSecondPartition, PartitionList, s.Drugipart, parts); });
  SurvivingFailure(s.TretjiPart,
                   [&] { RefillFurther(CurrentThirdPartition, PartitionList, s.TretjiPart, parts); });
  SurvivingFailure(s.Drugiperm,
                   [&] { RefillFurther<clu1>(nullptr, PermutationList, s.Drugiperm, perms); });
  SurvivingFailure(s.Drugivekt,
                   [&] { RefillFurther(CurrentSecondVector, VectorList, s.Drugivekt, vecs); });

  SurvivingFailure(s.Relations, [&] { RefillKeeping(CurrentNetwork, NetworkList, s.Relations, nets); });
  SurvivingFailure(s.Clustering,
                   [&] { RefillKeeping(CurrentPartition, PartitionList, s.Clustering, parts); });
  SurvivingFailure(s.Permutation,
                   [&] { RefillKeeping(CurrentPermutation, PermutationList, s.Permutation, perms); });
  SurvivingFailure(s.Vector, [&] { RefillKeeping(CurrentVector, VectorList, s.Vector, vecs); });
  SurvivingFailure(s.Cluster, [&] { RefillKeeping(CurrentCluster, ClusterList, s.Cluster, clss); });
  SurvivingFailure(s.Hierarchy,
                   [&] { RefillKeeping(CurrentHierarchy, HierarchyList, s.Hierarchy, hies); });
}

void RefreshObjectSelectorsNow() {
  if (!Shell().refreshObjectSelectors) {
    RefreshAllSelectors();
    return;
  }
  // The shell's refill fills the same models: when it runs out of memory, the models' own
  // refill (which survives that) takes over.
  try {
    Shell().refreshObjectSelectors();
  } catch (const std::exception&) {
    RefreshAllSelectors();
  }
}

void AddToSelector(SelectorModel& selector, const std::string& label) {
  selector.items.push_back(label);
  selector.text = label;
  selector.itemIndex = static_cast<int>(selector.items.size()) - 1;
  UI().RefreshSelector(selector.kind);
}

}  // namespace omrex
