// Info > Line Values and Line Values > Recode as the menu, replay and Repeat Last Command
// run them (line_values.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/replay/command_record.h"
#include "netops/line_values.h"

namespace omrex {

// Info > Line Values (mode 0, INFOLINES) and Line Values > Recode (mode 1, RECODEN): the
// frequency table of the line values of CurrentNetwork over the classes that intervals (the
// answer of a replayed line) or, when it is empty, the dialog "Dividing values or
// #Clusters" gives. Mode 1 asks "Generate new network
// with line values recoded in this way?" and, above LargeNetworkLimit vertices, whether to
// recode in a new network (copy receives the answer); mode 2 (replay) recodes without
// asking, on a copy when copy is 1. Recoding gives every line the number of its class,
// from 1. True when the values were recoded (mode 0: when the table was made).
bool LineValuesInfo(uint8_t mode, int32_t& copy, const std::string& intervals = {});

// The records of Info > Line Values and Recode.
std::span<const CommandRecord> LineValueInfoCommands();

}  // namespace omrex
