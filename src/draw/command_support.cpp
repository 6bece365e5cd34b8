// What the Draw window's commands share: the items of their records, the DRAW line, the
// replay of the objects a logged drawing showed, the objects laid out and the fish-eye
// view's state.
#include "draw/command_support.h"

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"

namespace omrex {
namespace {

DrawState& St() { return Drawing(); }
DrawOptions& Opt() { return DrawWindowOptions(); }

}  // namespace

// ---------------------------------------------------------------- the records

std::vector<std::string_view> DrawWindowItems(std::span<const CommandRecord> records) {
  // The names come in the order of the records, and one that several records list comes as often
  // as they list it.
  std::vector<std::string_view> names;
  for (const CommandRecord& r : records)
    for (std::string_view name : r.items)
      if (ItemWindow(name) == kDrawWindowItem) names.push_back(ItemComponent(name));
  return names;
}

std::vector<LayoutObjectLog> LayoutObjectLog::Samples() {
  return {{"KAMADAINSIDE", 1, 2}, {"PERMUTCIRCULAR", 3, 1}, {"PARTCIRCULAR", 2, 17},
          {"MDS2D", 1, 20},       {"MDS3DC", 1, 1},         {"LAYERSRZ", 4, 1}};
}

// ---------------------------------------------------------------- the DRAW line

std::string DrawLog::Format() const { return shown.LogText('E', kKeyword); }

bool DrawLog::Parse(MacroLine& line, DrawLog& out) {
  // The shown objects are all that is read from the line, and the result is true whatever Read
  // finds there.
  out.shown = ShownObjects::Read(line);
  return true;
}

std::vector<DrawLog> DrawLog::Samples() { return {{{2, 1, 0, 0, 0, 0}}, {{1, 3, 2, 5, 4, 6}}}; }

DrawLog CurrentDrawLog() {
  DrawLog draw;
  ShownObjects& log = draw.shown;
  const net1* N = CurrentNetwork;
  // Without a network the log keeps its default numbers; LogDrawCommand tests for this first and
  // writes no line.
  if (!N) return draw;
  const int32_t n = N->dimen;
  const DrawState& s = St();
  const DrawOptions& o = Opt();
  log.network = N->oznaka_tabele;
  // An object is logged only when the drawing uses it, not merely because it is selected. The
  // second vector depends on the first, as it does again in ReplayDrawnObjects.
  if (s.DrawWithPartition && CurrentPartition) log.partition = CurrentPartition->oznaka_tabele;
  if (s.DrawWithVector && CurrentVector) {
    log.vector = CurrentVector->oznaka_tabele;
    if (CurrentSecondVector) log.secondVector = CurrentSecondVector->oznaka_tabele;
  }
  // A further partition counts only when one of the options that read it is on and it has a number
  // for each vertex of the network, that is, the same dimension.
  if ((o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1 || o.SecondPartitionforFont1) &&
      CurrentSecondPartition && CurrentSecondPartition->dimen == n)
    log.secondPartition = CurrentSecondPartition->oznaka_tabele;
  if ((o.UseThirdPartitionforFontSize1 || o.UseThirdPartitionforColorofSymbols1) &&
      CurrentThirdPartition && CurrentThirdPartition->dimen == n)
    log.thirdPartition = CurrentThirdPartition->oznaka_tabele;
  return draw;
}

void LogDrawCommand() {
  if (!CurrentNetwork) return;
  WriteSessionLog(CurrentDrawLog().Format());
}

// The partition, the vector, the second vector and the second and third partitions of a
// picture or DRAW line drawn again.
void ReplayDrawnObjects(const ShownObjects& shown, const MacroSlotOffsets& o) {
  DrawState& s = St();
  // A number of 0 means that the object was not shown: the mapping is then skipped and the flag
  // goes off. The flag also goes off when the mapping fails, so that the drawing does not use
  // whatever partition happens to be current.
  s.DrawWithPartition = shown.partition > 0 && MapObject('C', shown.partition, o.firstPartition);
  s.DrawWithVector = shown.vector > 0 && MapObject('V', shown.vector, o.firstVector);
  if (s.DrawWithVector && shown.secondVector > 0) {
    if (MapFurther(shown.secondVector, FurtherObject::SecondVector, o.firstVector, true))
      MainSelectors().Drugivekt.visible = true;
    else
      CurrentSecondVector = nullptr;
  } else {
    // A second vector left over from before would otherwise be logged by CurrentDrawLog as soon as
    // a vector is drawn again.
    CurrentSecondVector = nullptr;
  }
  if (!MapFurther(shown.secondPartition, FurtherObject::SecondPartition, o.firstPartition, true))
    CurrentSecondPartition = nullptr;
  if (!MapFurther(shown.thirdPartition, FurtherObject::ThirdPartition, o.firstPartition, true))
    CurrentThirdPartition = nullptr;
}

// ---------------------------------------------------------------- the objects laid out

net1* LaidOutNetwork(bool drawn) {
  net1* N = CurrentNetwork;
  // Vertices are numbered from 1, so vd needs dimen + 1 places, place 0 being unused here. The
  // size is tested before the loop below reads up to vd[dimen].
  if (!N || N->dimen < 1 || N->vd.size() < static_cast<size_t>(N->dimen) + 1) return nullptr;
  // The limit holds only for networks that are to be drawn, and testing it here spares large ones
  // the walk over all vertices. No failure in this function gives a message, unlike in
  // EqualPartition.
  if (drawn && N->dimen > Options().MaxVerticesToDraw) return nullptr;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (!N->vd[static_cast<size_t>(v)]) return nullptr;
  return N;
}

clu1* EqualPartition(const net1& N) {
  clu1* P = CurrentPartition;
  // p is counted from 1 as well: for 5 vertices it must hold at least 6 values. The user has
  // already been warned when nullptr comes back.
  if (P && P->dimen == N.dimen && P->p.size() > static_cast<size_t>(N.dimen)) return P;
  ShowWarning("Network and Partition of equal size needed.");
  return nullptr;
}

void ForgetFisheyeView() {
  DrawState& s = St();
  // The coordinates and the tag describe one view and are reset together, so that no tag stays
  // behind for coordinates that are gone.
  s.FisheyeX.clear();
  s.FisheyeY.clear();
  Opt().Fisheye2Tag = 0;
}

}  // namespace omrex
