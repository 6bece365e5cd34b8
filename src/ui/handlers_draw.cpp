// The main window's Draw menu: its routines and their records.
#include "draw/command_support.h"
#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/draw_state.h"
#include "model/commands/partition_ops.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "ui/handlers_draw.h"
#include "ui/menu_table.h"

namespace omrex {
namespace {

enum class Shown { Network, Partition, Vector, PartitionVector, NullPartition };

bool HasVertexData(const net1* N) {
  if (N->vd.size() <= static_cast<size_t>(N->dimen)) return false;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (!N->vd[v]) return false;
  return true;
}

bool WithinDrawLimit(const net1* N) {
  if (N->dimen <= Options().MaxVerticesToDraw) return true;
  return WarnAndFail(DrawSizeMessage());
}

// Warns once when the vector holds a negative value; the drawing takes absolute values.
void NoteNegativeValues(const vec* V) {
  for (int32_t v = 1; v <= V->dimen && static_cast<size_t>(v) < V->p.size(); ++v)
    if (V->p[v] < 0) {
      ShowMessage("Negative values treated as positive.");
      return;
    }
}

// The Draw item's Tag a routine leaves as it is (the vectors' routines: their menu item
// sets it).
constexpr int kKeepTag = -1;

// The draw steps shared by the routines, after their checks: only here does anything change,
// so that a draw refused by its checks leaves the drawing state, the Draw window, its caption
// and its picture as they were. The window comes up (in its normal state when minimized)
// while its own redraws are held, so that it never shows the objects of the drawing before.
bool DrawSteps(Shown shown, int tag) {
  DrawState& st = Drawing();
  if (tag != kKeepTag) st.DrawTag = tag;
  st.ViewMinX = st.ViewMinY = 0.0;
  st.ViewMaxX = st.ViewMaxY = 1.0;
  switch (shown) {
    case Shown::Network: st.DrawWithPartition = st.DrawWithVector = false; break;
    case Shown::Partition:
      st.DrawWithPartition = true;
      st.DrawWithVector = false;
      break;
    case Shown::Vector:
      st.DrawWithVector = true;
      st.DrawWithPartition = false;
      break;
    case Shown::PartitionVector: st.DrawWithPartition = st.DrawWithVector = true; break;
    case Shown::NullPartition: st.DrawWithPartition = true; break;
  }
  const uint8_t mode = st.MarkVerticesUsing;
  st.MarkVerticesUsing = MarkSuspended;
  if (DrawWindowHost* host = DrawHost()) host->ShowDrawWindow(CurrentNetwork->vsebina);
  const DrawOptions& o = DrawWindowOptions();
  CurrentSecondPartition = o.SecondPartitionforFont1 ? SecondPartitionObject() : nullptr;
  CurrentThirdPartition = o.UseThirdPartitionforFontSize1 ? ThirdPartitionObject() : nullptr;
  DrawNetwork(mode, true);
  st.MarkVerticesUsing = mode;
  LogDrawCommand();
  return true;
}

bool EqualSizes(const net1* N, const clu1* C, const vec* V) {
  return N && N->dimen >= 1 && (!C || C->dimen == N->dimen) && (!V || V->dimen == N->dimen);
}

// The routines, each its checks in their order and then the draw steps with the Tag given.
bool NetworkDrawing(int tag) {
  const net1* N = CurrentNetwork;
  if (!N) return WarnAndFail("Network needed.");
  if (N->dimen < 1 || !HasVertexData(N) || !WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::Network, tag);
}

bool PartitionDrawing(int tag) {
  const net1* N = CurrentNetwork;
  if (!N || !CurrentPartition || !EqualSizes(N, CurrentPartition, nullptr)) {
    return WarnAndFail("Network and Partition of equal size needed.");
  }
  if (!HasVertexData(N) || !WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::Partition, tag);
}

bool VectorDrawing(int tag) {
  const net1* N = CurrentNetwork;
  if (!N || !CurrentVector || !EqualSizes(N, nullptr, CurrentVector)) {
    return WarnAndFail("Network and Vector of equal size needed.");
  }
  if (!HasVertexData(N)) return false;
  NoteNegativeValues(CurrentVector);
  if (!WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::Vector, tag);
}

bool PartitionVectorDrawing(int tag) {
  const net1* N = CurrentNetwork;
  if (!N || !CurrentPartition || !CurrentVector ||
      !EqualSizes(N, CurrentPartition, CurrentVector)) {
    return WarnAndFail("Network, Partition, and Vector of equal size needed.");
  }
  if (!HasVertexData(N)) return false;
  NoteNegativeValues(CurrentVector);
  if (!WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::PartitionVector, tag);
}

bool NullPartitionDrawing(int tag) {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || !HasVertexData(N) || !WithinDrawLimit(N)) return false;
  if (!ConstantPartition({N->dimen, 0})) return false;
  return DrawSteps(Shown::NullPartition, tag);
}

// An item of the Draw menu: the Draw item's Tag it sets once its routine's checks pass, and
// its routine.
struct DrawItem {
  std::string_view item;
  int tag;
  bool (*routine)(int tag);
};
constexpr DrawItem kDrawItems[] = {
    {"Draw1", 0, NetworkDrawing},
    {"DrawPartition1", 0, PartitionDrawing},
    {"DrawVector1", 0, VectorDrawing},
    {"DrawVectors1", 1, VectorDrawing},
    {"DrawVectorPartition1", 0, PartitionVectorDrawing},
    {"DrawPartitionVectors1", 1, PartitionVectorDrawing},
    {"DrawSelectAll1", 0, NullPartitionDrawing},
};
constexpr auto kDrawItemNames = ItemNamesOf(kDrawItems);

bool DrawMenuItem(CommandRun& run) {
  for (const DrawItem& d : kDrawItems)
    if (d.item == run.item) return d.routine(d.tag);
  return false;
}

// The items log the DRAW line of what they drew; its replay draws the same again.
const CommandRecord kRecords[] = {{.keyword = DrawLog::kKeyword,
                                   .letter = 'E',
                                   .items = kDrawItemNames,
                                   .ask = DrawMenuItem,
                                   .replay = ReplayDraw,
                                   .logCheck = LogArgsCheck<DrawLog>}};

}  // namespace

std::string DrawSizeMessage() {
  return "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
         "Options/ReadWrite.\nCurrent max. number of vertices is " +
         IntStr(Options().MaxVerticesToDraw) + ".";
}

bool ShowNetworkDrawing() { return NetworkDrawing(0); }
bool ShowPartitionDrawing() { return PartitionDrawing(0); }
bool ShowVectorDrawing() { return VectorDrawing(kKeepTag); }
bool ShowPartitionVectorDrawing() { return PartitionVectorDrawing(kKeepTag); }
bool DrawWithNullPartition() { return NullPartitionDrawing(0); }

std::span<const CommandRecord> DrawMenuCommands() { return kRecords; }

}  // namespace omrex
