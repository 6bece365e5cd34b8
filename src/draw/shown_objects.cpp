#include "draw/shown_objects.h"

#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/text/text_routines.h"

namespace omrex {

std::string ShownObjects::LogText(char letter, std::string_view keyword) const {
  return LogLineStart(letter, network, keyword) + " " + IntStr(partition) + " " + IntStr(vector) + " " +
         IntStr(secondVector) + " " + IntStr(secondPartition) + " " + IntStr(thirdPartition);
}

ShownObjects ShownObjects::Read(MacroLine& line) {
  ShownObjects out;
  out.network = line.RecordedNumber();
  out.partition = line.Int();
  out.vector = line.Int();
  out.secondVector = line.Int();
  out.secondPartition = line.Int();
  out.thirdPartition = line.Int();
  return out;
}

}  // namespace omrex
