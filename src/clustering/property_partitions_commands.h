// The commands of property_partitions.h: each makes a new current partition (R-enumeration
// a permutation) with its label, report and log line, and refuses, with the menu's
// message, objects that do not fit.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/replay/command_record.h"

namespace omrex {

bool PartitionOfLabels();
bool PartitionOfShapes();
// "Selected network is not a 2-Mode network." for a 1-mode network.
bool PartitionOfTwoModes();
// "Enter a valid regular expression." with PCRE2's message for a pattern that does not
// compile.
bool PartitionOfRegExp(const std::string& pattern);
bool ExpandGreedy(int32_t depth, uint8_t mode);
bool ExpandInfluence(uint8_t mode);
// "This is not a valid Permutation." unless the current permutation holds 1..n once each.
bool REnumeration(int32_t steps, bool weighted);

std::span<const CommandRecord> PropertyPartitionCommands();

}  // namespace omrex
