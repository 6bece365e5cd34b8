// The main window's Draw menu: the current network drawn in the Draw window, alone or with
// the current partition (vertex colours) and the current vector or vectors (vertex sizes).
// Each routine checks its objects, resets the view to the whole layout square, brings up the
// Draw window, draws and appends the DRAW line to the session log. False when it did not
// draw: a routine refused by its checks changes nothing (the drawing state, the Draw item's
// Tag, the Draw window, its caption and its picture stay as they were).
#pragma once

#include <span>
#include <string>

#include "model/replay/command_record.h"

namespace omrex {

bool ShowNetworkDrawing();
bool ShowPartitionDrawing();
// The first vector, and with the Draw item's Tag 1 the second vector too.
bool ShowVectorDrawing();
bool ShowPartitionVectorDrawing();
// Network + Create Null Partition: a partition of zeros (CONSTANTC), then the drawing with it.
bool DrawWithNullPartition();

// "If you want to draw networks of such size\n..." with the current limit.
std::string DrawSizeMessage();

// The record of Draw1, DrawPartition1, DrawVector1, DrawVectors1, DrawVectorPartition1,
// DrawPartitionVectors1 and DrawSelectAll1 (the routine run with the Tag of its item, set
// once the checks pass) and of the DRAW line they log.
std::span<const CommandRecord> DrawMenuCommands();

}  // namespace omrex
