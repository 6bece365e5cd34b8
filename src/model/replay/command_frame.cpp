#include "model/replay/command_frame.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "model/core/hierarchy_nodes.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"

namespace omrex {

namespace {

// The current-object variables the frame keeps, in the order of CommandFrame::current_.
void** CurrentSlot(int i) {
  switch (i) {
    case 0: return reinterpret_cast<void**>(&CurrentNetwork);
    case 1: return reinterpret_cast<void**>(&CurrentPartition);
    case 2: return reinterpret_cast<void**>(&CurrentSecondPartition);
    case 3: return reinterpret_cast<void**>(&CurrentThirdPartition);
    case 4: return reinterpret_cast<void**>(&CurrentPermutation);
    case 5: return reinterpret_cast<void**>(&CurrentVector);
    case 6: return reinterpret_cast<void**>(&CurrentSecondVector);
    case 7: return reinterpret_cast<void**>(&CurrentCluster);
    default: return reinterpret_cast<void**>(&CurrentHierarchy);
  }
}

// Unlinks from a list every object numbered at or above first and chains them through
// nasl, newest number first (the list keeps its order and tail). Allocates nothing: the
// frame undoes a command that ran out of memory. The chain is built by insertion, O(1) per
// object when the list holds them in number order, as its constructors append them.
template <class T>
T* UnlinkMadeSince(T*& head, int32_t first) noexcept {
  T* chain = nullptr;
  T* kept = nullptr;  // the last object that stays
  for (T* t = head; t;) {
    T* next = t->nasl;
    if (t->oznaka_tabele < first) {
      kept = t;
    } else {
      (kept ? kept->nasl : head) = next;
      T** at = &chain;
      while (*at && (*at)->oznaka_tabele > t->oznaka_tabele) at = &(*at)->nasl;
      t->nasl = *at;
      *at = t;
    }
    t = next;
  }
  if (head) head->listTail = kept;
  return chain;
}

// Disposes the objects of a list made since first, newest first, giving their numbers back;
// free releases one object.
template <class T, class Free>
void DisposeMadeSince(T*& head, int32_t first, int32_t& counter, Free free) noexcept {
  for (T* t = UnlinkMadeSince(head, first); t;) {
    T* next = t->nasl;
    GiveNumberBack(counter, t->oznaka_tabele);
    free(t);
    t = next;
  }
}

// The head of the list of a current-object variable.
void* ListHead(int i) {
  switch (i) {
    case 0: return NetworkList;
    case 1:
    case 2:
    case 3: return PartitionList;
    case 4: return PermutationList;
    case 5:
    case 6: return VectorList;
    case 7: return ClusterList;
    default: return HierarchyList;
  }
}

// Whether the object a current-object variable held is still in its list.
bool StillListed(int i, void* obj) {
  if (!obj) return true;
  switch (i) {
    case 0: return ListContains(NetworkList, static_cast<net1*>(obj));
    case 1:
    case 2:
    case 3: return ListContains(PartitionList, static_cast<clu1*>(obj));
    case 4: return ListContains(PermutationList, static_cast<clu1*>(obj));
    case 5:
    case 6: return ListContains(VectorList, static_cast<vec*>(obj));
    case 7: return ListContains(ClusterList, static_cast<skupina*>(obj));
    default: return ListContains(HierarchyList, static_cast<hier*>(obj));
  }
}

}  // namespace

CommandFrame::CommandFrame()
    : networks_(NextNetworkNumber),
      partitions_(NextPartitionNumber),
      permutations_(NextPermutationNumber),
      vectors_(NextVectorNumber),
      clusters_(NextClusterNumber),
      hierarchies_(NextHierarchyNumber) {
  for (int i = 0; i < 9; ++i) current_[i] = *CurrentSlot(i);
}

void CommandFrame::Undo() const noexcept {
  DisposeMadeSince(NetworkList, networks_, NextNetworkNumber, FreeNetworkRecord);
  DisposeMadeSince(PartitionList, partitions_, NextPartitionNumber, [](clu1* c) { delete c; });
  DisposeMadeSince(PermutationList, permutations_, NextPermutationNumber,
                   [](clu1* c) { delete c; });
  DisposeMadeSince(VectorList, vectors_, NextVectorNumber, [](vec* v) { delete v; });
  DisposeMadeSince(ClusterList, clusters_, NextClusterNumber, [](skupina* s) {
    FreeCircularList(s->k);
    delete s;
  });
  DisposeMadeSince(HierarchyList, hierarchies_, NextHierarchyNumber, [](hier* h) {
    FreeHierarchyNodes(h->k);
    delete h;
  });
  // A current object that went is replaced by its list's head, unless the one noted before
  // the command is still there.
  for (int i = 0; i < 9; ++i) {
    void** slot = CurrentSlot(i);
    if (StillListed(i, current_[i]))
      *slot = current_[i];
    else if (!StillListed(i, *slot))
      *slot = ListHead(i);
  }
  // With the memory given back, the report block can be closed.
  try {
    if (Report().commandRunning) EndInfoReport();
  } catch (const std::exception&) {
    Report().commandRunning = false;
  }
}

namespace {

// The warning of a failed command; when even that cannot be shown, the failure stays
// silent rather than ending the program.
void WarnQuietly(const std::string& text) noexcept {
  try {
    ShowWarning(text);
  } catch (const std::exception&) {
  }
}

}  // namespace

bool InCommandFrame(const std::function<bool()>& body, const std::string& outOfMemory) {
  // However the command ends, its questions end with it: the next command may ask the same.
  struct Done {
    ~Done() { UI().CommandDone(); }
  } const done;
  const CommandFrame frame;
  try {
    if (body()) return true;
    frame.Undo();
    return false;
  } catch (const std::bad_alloc&) {
    frame.Undo();
    WarnQuietly(outOfMemory);
  } catch (const std::length_error&) {  // a size beyond what a container can hold
    frame.Undo();
    WarnQuietly(outOfMemory);
  } catch (const std::exception& e) {
    frame.Undo();
    WarnQuietly(e.what());
  }
  return false;
}

}  // namespace omrex
