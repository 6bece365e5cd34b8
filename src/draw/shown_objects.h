// The objects a drawing shows, as the log lines of the drawing, its pictures and its
// exports name them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/replay/command_record.h"

namespace omrex {

// The objects a drawing shows, as the DRAW line and the lines of its pictures and exports
// name them: the network, then the partition, vector, second vector and second and third
// partitions drawn (0 for what it does not show).
struct ShownObjects {
  int32_t network = 0;
  int32_t partition = 0, vector = 0, secondVector = 0, secondPartition = 0, thirdPartition = 0;

  // The head of such a line: "letter n keyword p v v2 p2 p3".
  std::string LogText(char letter, std::string_view keyword) const;
  // Reads the numbers of that head (the recorded network and the five after the keyword);
  // a negative object number refuses the line.
  static ShownObjects Read(MacroLine& line);
  bool operator==(const ShownObjects&) const = default;
};

}  // namespace omrex
