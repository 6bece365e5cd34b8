// A dispatcher's keyword table: rows tried in order, each matching the whole keyword or
// a prefix of it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "model/replay/replay_frame.h"

namespace omrex {

using ReplayHandler = std::function<bool(MacroLine& line, const MacroSlotOffsets& offsets)>;

struct ReplayRow {
  std::string_view keyword;
  bool prefix = false;   // matches every keyword that begins with it
  ReplayHandler run;
};

// Runs the first row that matches the line's keyword (exactly and case-sensitively, or by
// prefix); "Unknown command: " and false when none does.
bool DispatchReplayLine(const std::vector<ReplayRow>& rows, const std::string& text,
                        const MacroSlotOffsets& offsets);

}  // namespace omrex
