// The shortest path commands as the menu, replay and Repeat Last Command run them
// (paths.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

struct PathQuery {
  int32_t from = 0;
  int32_t to = 0;
  double maxLength = 0.0;  // AllShortestPaths: 0 all shortest paths, > 0 walks up to it
  bool identify = false;   // also a partition of the source's vertices on the result
  bool useValues = false;
};
// One Shortest Path: a new network of the path (a chain from from to to sharing the
// source's vertex data) that becomes current, with the SHP log line; false with "Cannot
// reach ..." in the report when there is no path (nothing made).
bool ShortestPath(kaz& N, const PathQuery& q);
// All Shortest Paths and Walks with Limited Length: a new network of the kept vertices and
// lines, with the SHPA log line; false with "Cannot reach ..." when to is out of reach.
bool AllShortestPaths(kaz& N, const PathQuery& q);

std::span<const CommandRecord> PathCommands();

}  // namespace omrex
