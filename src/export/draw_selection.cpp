// The check that ends an exported series.
#include "export/draw_selection.h"

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "model/core/program_state.h"

namespace omrex {

// Works out from the Apply to flags which objects move, then tests the successor (nasl) of a
// moving object and the current one of an object that stays. The first missing object or unequal
// dimension returns false.
bool CheckDrawSelection(const clu1* P) {
  const DrawOptions& o = DrawWindowOptions();
  const DrawState& s = Drawing();
  const bool netMoves = o.Network3 || o.NetworkPartition1 || o.NetworkVector1 || o.NetworkPartitionVector1;
  const bool partMoves = o.Partition3 || o.NetworkPartition1 || o.PartitionVector1 || o.NetworkPartitionVector1;
  const bool vecMoves = o.Vector3 || o.NetworkVector1 || o.PartitionVector1 || o.NetworkPartitionVector1;
  if (netMoves && (!CurrentNetwork || !CurrentNetwork->nasl)) return false;
  if (partMoves && !CurrentPartition) return false;
  if (vecMoves && !CurrentVector) return false;
  // Still needed when the network stays, since its dimension is read next.
  if (!CurrentNetwork) return false;
  // The network drawn after the step.
  const int32_t n = netMoves ? CurrentNetwork->nasl->dimen : CurrentNetwork->dimen;
  const vec* nextVector = nullptr;
  if (s.DrawWithVector) {
    if (!CurrentVector) return false;
    if (vecMoves) {
      nextVector = CurrentVector->nasl;
      if (!nextVector || nextVector->dimen != n) return false;
      // Here the vector moves and the partition stays, so the next vector is compared with P
      // itself. When one option moves both, the partition branch below compares their successors.
      if (s.DrawWithPartition && (o.Vector3 || o.NetworkVector1) && (!P || nextVector->dimen != P->dimen))
        return false;
    } else if (netMoves && CurrentVector->dimen != n) {
      return false;
    }
  }
  if (s.DrawWithPartition) {
    if (!P) return false;
    if (partMoves) {
      const clu1* next = P->nasl;
      if (!next || next->dimen != n) return false;
      if (s.DrawWithVector) {
        // The vector drawn beside the next partition is the successor when one option moves the
        // pair, otherwise the current one.
        const vec* shown = o.PartitionVector1 || o.NetworkPartitionVector1 ? nextVector : CurrentVector;
        if ((o.PartitionVector1 || o.NetworkPartitionVector1 || o.Partition3 || o.NetworkPartition1) &&
            (!shown || next->dimen != shown->dimen))
          return false;
      }
    } else if (netMoves && P->dimen != n) {
      return false;
    }
  }
  return true;
}

}  // namespace omrex
