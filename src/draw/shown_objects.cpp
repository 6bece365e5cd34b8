#include "draw/shown_objects.h"

#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/text/text_routines.h"

namespace omrex {

std::string ShownObjects::LogText(char letter, std::string_view keyword) const {
  return LogLineStart(letter, network, keyword) + " " + IntStr(partition) + " " + IntStr(vector) + " " +
         IntStr(secondVector) + " " + IntStr(secondPartition) + " " + IntStr(thirdPartition);
}

// An object number is 0 (none) or a number a macro may have recorded; no selector gives a
// negative one, so it refuses the line. A number that names no object is the replay's to
// handle: it switches that object off.
ShownObjects ShownObjects::Read(MacroLine& line) {
  ShownObjects out;
  out.network = line.RecordedNumber();
  out.partition = line.IntIn(0, INT32_MAX);
  out.vector = line.IntIn(0, INT32_MAX);
  out.secondVector = line.IntIn(0, INT32_MAX);
  out.secondPartition = line.IntIn(0, INT32_MAX);
  out.thirdPartition = line.IntIn(0, INT32_MAX);
  return out;
}

}  // namespace omrex
