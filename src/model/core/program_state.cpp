/*
 * Holds the program's object lists, current objects, number counters and shared run-time values.
 * The creating functions pair a list head with its counter as a roll and leave the work to the
 * core constructors, so these variables change through the roll. FreeAllObjects empties the lists
 * but leaves the counters alone; ResetGlobals calls it first and then puts counters and values
 * back to their start.
 */
#include "model/core/program_state.h"

#include <cstdlib>
#include <new>

#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/state_resets.h"
#include "model/text/textfile.h"

namespace omrex {

// The lists own their records; a current pointer only refers to one, so it must be cleared or
// moved when that record is freed.
kaz NetworkList = nullptr, CurrentNetwork = nullptr;
kazclu PartitionList = nullptr, CurrentPartition = nullptr, CurrentSecondPartition = nullptr,
       CurrentThirdPartition = nullptr;
kazclu PermutationList = nullptr, CurrentPermutation = nullptr;
kazvec VectorList = nullptr, CurrentVector = nullptr, CurrentSecondVector = nullptr;
kazsku ClusterList = nullptr, CurrentCluster = nullptr;
kazhi HierarchyList = nullptr, CurrentHierarchy = nullptr;
int32_t NextNetworkNumber = 1, NextPartitionNumber = 1, NextPermutationNumber = 1,
        NextClusterNumber = 1, NextHierarchyNumber = 1, NextVectorNumber = 1;

void NewNetwork(kaz& N, int32_t n, int32_t dimen2) { NewNetworkIn(ProgramNetworks(), N, n, dimen2); }
void CreateNetwork(kaz& N, int32_t n, int32_t dimen2) {
  CreateNetworkIn(ProgramNetworks(), N, n, dimen2);
}
void ExtendNetwork(kaz& N, int32_t n, bool copyLines) {
  ExtendNetworkIn(ProgramNetworks(), N, n, copyLines);
}
kazclu NewPartition(kazclu& head, kazclu& current, int32_t n, bool partition) {
  // The flag chooses only the counter and is not checked against head: with false, the caller has
  // to pass the permutation list.
  return NewPartitionIn({head, partition ? NextPartitionNumber : NextPermutationNumber}, current, n);
}
kazvec NewVector(kazvec& head, kazvec& current, int32_t n) {
  return NewVectorIn({head, NextVectorNumber}, current, n);
}
void DisposeVectorsFrom(kazvec& head, kazvec first, GiveBack giveBack,
                        std::initializer_list<kazvec*> currents) {
  DisposeVectorsIn({head, NextVectorNumber}, first, giveBack, currents);
}
kazsku NewCluster(kazsku& head, kazsku& current) { return NewClusterIn({head, NextClusterNumber}, current); }
kazhi NewHierarchy(kazhi& head, kazhi& current) { return NewHierarchyIn({head, NextHierarchyNumber}, current); }

// The start values from here to QueryValues are repeated in ResetGlobals, so a change to one
// belongs in both places.
uint8_t LineDirection = 2;
double LastProgressTime = 0.0;
double ReportStartTime = 0.0;
bool DrawWindowOff = false;
bool MacroRecording = false;
bool PlayingMacro = false;
bool LineEditorFromDraw = false;
std::string ReportFileName;
double MemoryAtLastCall = -1.0, MemoryAtStart = -1.0;
std::array<double, 17> ReportedConstants{};
std::array<std::string, 8> QueryValues{};
std::string WorkDir, NetDir, ExportDir, MacroDir, ModelDir;

void NoteExportDirectory(const std::string& file) {
  const std::string folder = DirectoryOf(file);
  if (!folder.empty()) ExportDir = folder;
}
std::string SessionLogFileName;

void FreeAllObjects() {
  while (NetworkList) {
    net1* n = NetworkList;
    // The head moves on before the record is freed, since the link to the next one lies inside
    // that record; the loops below do the same.
    NetworkList = n->nasl;
    // Vertex data shared with another network only loses one reference here and goes with its last
    // holder.
    FreeNetworkRecord(n);
  }
  for (kazclu* head : {&PartitionList, &PermutationList}) {
    while (*head) {
      clu1* c = *head;
      *head = c->nasl;
      delete c;
    }
  }
  while (VectorList) {
    vec* v = VectorList;
    VectorList = v->nasl;
    delete v;
  }
  while (ClusterList) {
    skupina* s = ClusterList;
    ClusterList = s->nasl;
    // The members are nodes of their own, which deleting the cluster record would leave allocated.
    FreeCircularList(s->k);
    delete s;
  }
  while (HierarchyList) {
    hier* h = HierarchyList;
    HierarchyList = h->nasl;
    FreeHierarchyNodes(h->k);
    delete h;
  }
  // Second and third selections pointed into the same lists, so they are cleared too.
  CurrentNetwork = nullptr;
  CurrentPartition = CurrentSecondPartition = CurrentThirdPartition = nullptr;
  CurrentPermutation = nullptr;
  CurrentVector = CurrentSecondVector = nullptr;
  CurrentCluster = nullptr;
  CurrentHierarchy = nullptr;
}

void ResetGlobals() {
  // Objects go before the counters return to 1, so no surviving object can share a number with a
  // new one.
  FreeAllObjects();
  FreeLineLabels();
  NextNetworkNumber = NextPartitionNumber = NextPermutationNumber = NextClusterNumber =
      NextHierarchyNumber = NextVectorNumber = 1;
  LineDirection = 2;
  LastProgressTime = ReportStartTime = 0.0;
  DrawWindowOff = MacroRecording = PlayingMacro = LineEditorFromDraw = false;
  ReportFileName.clear();
  MemoryAtLastCall = MemoryAtStart = -1.0;
  ReportedConstants.fill(0.0);
  for (auto& q : QueryValues) q.clear();
  // A test sequence set before a reset is dropped here; tests set theirs afterwards.
  ClearTestSeeds();
  // The options, the report, the selectors, the object output file, the object windows and
  // the export defaults: each part added its reset beside its state.
  RunStateResets(ResetTier::Model);
}

}  // namespace omrex
