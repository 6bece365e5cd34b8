// What the Draw window's commands share, below every one of them and below the drawing pass:
// the items of their records and the record of an E line, the DRAW line of the current
// drawing and the replay of the objects a logged drawing showed, the current network and
// partition the layout commands take, and the fish-eye view's state dropped. Nothing here
// draws; the drawing pass (draw_window_controller.h) and the commands include this header,
// never the other way round.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/shown_objects.h"
#include "model/core/records.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"

// The items of a record: the Draw window's component name, qualified by the window
// (OMREX_DRAW_ITEM(Labels2) declares kLabels2 = {"Form8.Labels2"}).
#define OMREX_DRAW_ITEM(name) constexpr std::string_view k##name[] = {"Form8." #name}

namespace omrex {

// ---------------------------------------------------------------- the records
// Every command of the Draw window is a command record (DrawCommands, LayoutCommands, the
// exports' and the window's own in src/ui) whose items are qualified by the window
// ("Form8.Labels2"), so that they never bind an item of the main menu of the same name.
// The catalog finds and runs them by item (FindDrawWindowRecord, RunDrawWindowCommand).

// The component names of the Draw window's items the records serve, in record order.
std::vector<std::string_view> DrawWindowItems(std::span<const CommandRecord> records);

// The record of the E line keyword; items: the Draw window's items that write it (none
// when empty).
template <class Log>
constexpr CommandRecord DrawLineRecord(std::string_view keyword,
                                       std::span<const std::string_view> items, CommandAsk ask,
                                       CommandReplay replay) {
  return {.keyword = keyword,
          .letter = 'E',
          .items = items,
          .ask = ask,
          .replay = replay,
          .logCheck = LogArgsCheck<Log>};
}

// "E n KEY k": a command of the network with one number: the partition, permutation or
// cluster it used, or a count.
struct LayoutObjectLog {
  std::string keyword;
  int32_t network = 0;
  int32_t object = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('E', &LayoutObjectLog::network, &LayoutObjectLog::keyword),
                fields::Int(&LayoutObjectLog::object));
  OMREX_LOG_FIELDS(LayoutObjectLog);
  static std::vector<LayoutObjectLog> Samples();
};

// ---------------------------------------------------------------- the DRAW line
// "E n DRAW p v v2 p2 p3" for the current drawing.
struct DrawLog {
  static constexpr std::string_view kKeyword = "DRAW";
  ShownObjects shown;

  // Written out: its objects are a ShownObjects, which LogText and Read write and read.
  OMREX_LOG_ARGS(DrawLog);
};
// The DRAW line of what the drawing of the current network shows.
DrawLog CurrentDrawLog();
// Appends the DRAW line to the session log.
void LogDrawCommand();

// The replay of the objects a logged picture showed (its partition, vectors and second and
// third partitions), for the DRAW line and the pictures and exports of the Draw window.
void ReplayDrawnObjects(const ShownObjects& shown, const MacroSlotOffsets& offsets);

// ---------------------------------------------------------------- the objects laid out
// The current network when its layout can be read and changed: at least one vertex, each
// with its record, and with drawn set at most MaxVerticesToDraw of them; null otherwise.
net1* LaidOutNetwork(bool drawn = false);
// The current partition when it has N's size; otherwise the warning "Network and Partition
// of equal size needed." and null.
clu1* EqualPartition(const net1& N);

// The fish-eye view's state dropped (the saved coordinates freed, Fisheye2's Tag 0), without
// a drawing: EndFisheyeMode, the mouse and a drawing of another network leave it so.
void ForgetFisheyeView();

}  // namespace omrex
