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

// The draw steps shared by the routines, after their checks.
bool DrawSteps(Shown shown) {
  DrawState& st = Drawing();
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
  const DrawOptions& o = DrawWindowOptions();
  CurrentSecondPartition = o.SecondPartitionforFont1 ? SecondPartitionObject() : nullptr;
  CurrentThirdPartition = o.UseThirdPartitionforFontSize1 ? ThirdPartitionObject() : nullptr;
  DrawNetwork(mode, true);
  st.MarkVerticesUsing = mode;
  LogDrawCommand();
  return true;
}

// The Draw window shown before the routine's checks, when a network is current.
void ShowWindowFirst() {
  if (CurrentNetwork)
    if (DrawWindowHost* host = DrawHost()) host->ShowDrawWindow(CurrentNetwork->vsebina);
}

// An item of the Draw menu: the Draw item's Tag it sets (-1: none) and its routine.
struct DrawItem {
  std::string_view item;
  int tag;
  bool (*routine)();
};
constexpr DrawItem kDrawItems[] = {
    {"Draw1", -1, ShowNetworkDrawing},
    {"DrawPartition1", -1, ShowPartitionDrawing},
    {"DrawVector1", 0, ShowVectorDrawing},
    {"DrawVectors1", 1, ShowVectorDrawing},
    {"DrawVectorPartition1", 0, ShowPartitionVectorDrawing},
    {"DrawPartitionVectors1", 1, ShowPartitionVectorDrawing},
    {"DrawSelectAll1", 0, DrawWithNullPartition},
};
constexpr auto kDrawItemNames = ItemNamesOf(kDrawItems);

bool DrawMenuItem(CommandRun& run) {
  for (const DrawItem& d : kDrawItems) {
    if (d.item != run.item) continue;
    if (d.tag >= 0) Drawing().DrawTag = d.tag;
    ShowWindowFirst();
    return d.routine();
  }
  return false;
}

// The items log the DRAW line of what they drew; its replay draws the same again.
const CommandRecord kRecords[] = {{.keyword = DrawLog::kKeyword,
                                   .letter = 'E',
                                   .items = kDrawItemNames,
                                   .ask = DrawMenuItem,
                                   .replay = ReplayDraw,
                                   .logCheck = LogArgsCheck<DrawLog>}};

bool EqualSizes(const net1* N, const clu1* C, const vec* V) {
  return N && N->dimen >= 1 && (!C || C->dimen == N->dimen) && (!V || V->dimen == N->dimen);
}

}  // namespace

std::string DrawSizeMessage() {
  return "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
         "Options/ReadWrite.\nCurrent max. number of vertices is " +
         IntStr(Options().MaxVerticesToDraw) + ".";
}

bool ShowNetworkDrawing() {
  Drawing().DrawTag = 0;
  const net1* N = CurrentNetwork;
  if (!N) return WarnAndFail("Network needed.");
  if (N->dimen < 1 || !HasVertexData(N) || !WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::Network);
}

bool ShowPartitionDrawing() {
  Drawing().DrawTag = 0;
  const net1* N = CurrentNetwork;
  if (!N || !CurrentPartition || !EqualSizes(N, CurrentPartition, nullptr)) {
    return WarnAndFail("Network and Partition of equal size needed.");
  }
  if (!HasVertexData(N) || !WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::Partition);
}

bool ShowVectorDrawing() {
  const net1* N = CurrentNetwork;
  if (!N || !CurrentVector || !EqualSizes(N, nullptr, CurrentVector)) {
    return WarnAndFail("Network and Vector of equal size needed.");
  }
  if (!HasVertexData(N)) return false;
  NoteNegativeValues(CurrentVector);
  if (!WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::Vector);
}

bool ShowPartitionVectorDrawing() {
  const net1* N = CurrentNetwork;
  if (!N || !CurrentPartition || !CurrentVector ||
      !EqualSizes(N, CurrentPartition, CurrentVector)) {
    return WarnAndFail("Network, Partition, and Vector of equal size needed.");
  }
  if (!HasVertexData(N)) return false;
  NoteNegativeValues(CurrentVector);
  if (!WithinDrawLimit(N)) return false;
  return DrawSteps(Shown::PartitionVector);
}

bool DrawWithNullPartition() {
  Drawing().DrawTag = 0;
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || !HasVertexData(N) || !WithinDrawLimit(N)) return false;
  if (!ConstantPartition({N->dimen, 0})) return false;
  return DrawSteps(Shown::NullPartition);
}

std::span<const CommandRecord> DrawMenuCommands() { return kRecords; }

}  // namespace omrex
