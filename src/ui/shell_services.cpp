#include "ui/shell_services.h"

#include "model/session/frontend.h"
#include "model/core/reldecl.h"
#include "model/session/selectors.h"

namespace omrex {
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
  int row = 0;
  for (T* t = head; t; t = t->nasl, ++row)
    if (t == current) break;
  box.itemIndex = current ? row : -1;
  box.text = current ? current->vsebina : std::string();
  UI().RefreshSelector(box.kind);
}

// Refills a further selector from its list, shows the given object's label (empty for
// none) and clears the selected row.
template <class T, class Refill>
void RefillFurther(T* shown, SelectorModel& box, Refill refill) {
  T* scratch = nullptr;
  refill(scratch, box);
  box.itemIndex = -1;
  box.text = shown ? shown->vsebina : std::string();
  UI().RefreshSelector(box.kind);
}

}  // namespace

ShellServiceSet& ShellServices() {
  static ShellServiceSet services;
  return services;
}

void RefreshAllSelectors() {
  MainSelectorSet& s = MainSelectors();
  auto nets = [](kaz& N, SelectorModel& b) { RefreshNetworkList(N, b); };
  auto parts = [](kazclu& C, SelectorModel& b) { RefreshPartitionList(C, b, true); };
  auto perms = [](kazclu& P, SelectorModel& b) { RefreshPartitionList(P, b, false); };
  auto vecs = [](kazvec& V, SelectorModel& b) { RefreshVectorList(V, b); };
  auto clss = [](kazsku& S, SelectorModel& b) { RefreshClusterList(S, b); };
  auto hies = [](kazhi& H, SelectorModel& b) { RefreshHierarchyList(H, b); };

  RefillFurther<net1>(nullptr, s.Druginet, nets);
  RefillFurther(CurrentSecondPartition, s.Drugipart, parts);
  RefillFurther(CurrentThirdPartition, s.TretjiPart, parts);
  RefillFurther<clu1>(nullptr, s.Drugiperm, perms);
  RefillFurther(CurrentSecondVector, s.Drugivekt, vecs);

  RefillKeeping(CurrentNetwork, NetworkList, s.Relations, nets);
  RefillKeeping(CurrentPartition, PartitionList, s.Clustering, parts);
  RefillKeeping(CurrentPermutation, PermutationList, s.Permutation, perms);
  RefillKeeping(CurrentVector, VectorList, s.Vector, vecs);
  RefillKeeping(CurrentCluster, ClusterList, s.Cluster, clss);
  RefillKeeping(CurrentHierarchy, HierarchyList, s.Hierarchy, hies);
}

void RefreshObjectSelectorsNow() {
  if (ShellServices().refreshObjectSelectors)
    ShellServices().refreshObjectSelectors();
  else
    RefreshAllSelectors();
}

std::string ChooseFileWithFilter(FileDialogRequest& request) {
  if (ShellServices().chooseFileWithFilter) return ShellServices().chooseFileWithFilter(request);
  return request.save
             ? UI().ChooseSaveFile(request.caption, request.filter, request.directory, "")
             : UI().ChooseOpenFile(request.caption, request.filter, request.directory);
}

}  // namespace omrex
