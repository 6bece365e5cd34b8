// The records of the Draw window's Previous and Next and their option items.
#include "draw/stepping_commands.h"

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/stepping.h"
#include "model/core/program_state.h"

namespace omrex {
namespace {

// The handlers below store their choices in this shared object, and the stepping code reads them
// back at the next Previous or Next, so choosing an item moves and draws nothing by itself.
DrawOptions& Opt() { return DrawWindowOptions(); }

// ---------------------------------------------------------------- the items

bool NextItem(CommandRun&) {
  // A network is required even when Apply to moves only partitions or vectors. The step count is
  // dropped, so a run that only beeps still returns true.
  if (!CurrentNetwork) return false;
  StepDrawObjects(true);
  return true;
}
bool PreviousItem(CommandRun&) {
  if (!CurrentNetwork) return false;
  StepDrawObjects(false);
  return true;
}
// Unlike the step items, this and WaitItem pass on the dialog's answer, so Cancel returns false.
bool MaxNumberItem(CommandRun&) { return AskStepMaxNumber(); }
bool WaitItem(CommandRun&) { return AskStepSecondsToWait(); }

template <StepTargets T>
bool ApplyToItem(CommandRun&) {
  DrawOptions& o = Opt();
  // All seven flags are rewritten so that just one stays set. StepTargetsOption tests Partition3
  // first and Network last, as its fallback: with Partition3 left true, choosing Network would
  // still step partitions.
  o.Network3 = T == StepTargets::Network;
  o.Partition3 = T == StepTargets::Partition;
  o.Vector3 = T == StepTargets::Vector;
  o.NetworkPartition1 = T == StepTargets::NetworkPartition;
  o.NetworkVector1 = T == StepTargets::NetworkVector;
  o.PartitionVector1 = T == StepTargets::PartitionVector;
  o.NetworkPartitionVector1 = T == StepTargets::NetworkPartitionVector;
  NotifyMenusChanged();
  return true;
}

// Optimize Layouts: 'k' Kamada-Kawai, '2' and '3' Fruchterman-Reingold, 'n' none.
template <char L>
bool OptimizeItem(CommandRun&) {
  DrawOptions& o = Opt();
  // OptimizeAfterStep takes the first flag set, in this order, so the old choice must be cleared:
  // '3' leaves only FruchtRein3D1 true, and 'n' clears all three, so no layout runs.
  o.KamadaKawai1 = L == 'k';
  o.FruchtRein2D1 = L == '2';
  o.FruchtRein3D1 = L == '3';
  o.No2 = L == 'n';
  NotifyMenusChanged();
  return true;
}

OMREX_DRAW_ITEM(Next1);
OMREX_DRAW_ITEM(Previous1);
OMREX_DRAW_ITEM(Maxnumber1);
OMREX_DRAW_ITEM(Wait1);
OMREX_DRAW_ITEM(Network3);
OMREX_DRAW_ITEM(Partition3);
OMREX_DRAW_ITEM(Vector3);
OMREX_DRAW_ITEM(NetworkPartition1);
OMREX_DRAW_ITEM(NetworkVector1);
OMREX_DRAW_ITEM(PartitionVector1);
OMREX_DRAW_ITEM(NetworkPartitionVector1);
OMREX_DRAW_ITEM(KamadaKawai1);
OMREX_DRAW_ITEM(FruchtRein2D1);
OMREX_DRAW_ITEM(FruchtRein3D1);
OMREX_DRAW_ITEM(No2);

using S = StepTargets;
// The template argument alone ties an item to its flag; a mismatched pair would compile and set
// another option.
const CommandRecord kRecords[] = {
    {.items = kNext1, .ask = NextItem},
    {.items = kPrevious1, .ask = PreviousItem},
    {.items = kMaxnumber1, .ask = MaxNumberItem},
    {.items = kWait1, .ask = WaitItem},
    {.items = kNetwork3, .ask = ApplyToItem<S::Network>},
    {.items = kPartition3, .ask = ApplyToItem<S::Partition>},
    {.items = kVector3, .ask = ApplyToItem<S::Vector>},
    {.items = kNetworkPartition1, .ask = ApplyToItem<S::NetworkPartition>},
    {.items = kNetworkVector1, .ask = ApplyToItem<S::NetworkVector>},
    {.items = kPartitionVector1, .ask = ApplyToItem<S::PartitionVector>},
    {.items = kNetworkPartitionVector1, .ask = ApplyToItem<S::NetworkPartitionVector>},
    {.items = kKamadaKawai1, .ask = OptimizeItem<'k'>},
    {.items = kFruchtRein2D1, .ask = OptimizeItem<'2'>},
    {.items = kFruchtRein3D1, .ask = OptimizeItem<'3'>},
    {.items = kNo2, .ask = OptimizeItem<'n'>},
};

}  // namespace

// The span views a static array, so it stays valid after the call and takes its length from the
// table.
std::span<const CommandRecord> SteppingCommands() { return kRecords; }

}  // namespace omrex
