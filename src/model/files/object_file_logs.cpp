/*
 * Builds and reads back the dispose log line by hand, and lists sample records for the log line
 * types. The samples cover edge cases such as a "?" file name, paths with blanks and a zero or
 * very large dimension.
 */
#include "model/files/object_file_logs.h"

#include "model/files/network_writer.h"
#include "model/replay/replay_frame.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/text/text_routines.h"

namespace omrex {

std::string LogFileName(const std::string& name) { return MacroRecording ? "?" : name; }

std::vector<ObjectFileLog> ObjectFileLog::Samples() {
  return {{'P', "RDP", 1, "p1.per", 6},
          {'S', "WS", 3, "?", 10},
          {'H', "RDH", 2, "/tmp/a dir/b-c.hie", 1},
          {'P', "WDEFLPQVL", 4, "ids.net", 12}};
}

std::string ObjectDisposeLog::Format() const {
  // A cluster's line has one blank before its dimension, the others two.
  return LogLineStart(letter, object, keyword) + (letter == 'S' ? " (" : "  (") +
         IntStr(dimension) + ")";
}

// Gives true whatever keyword and numbers were read; no check is made here.
bool ObjectDisposeLog::Parse(MacroLine& line, ObjectDisposeLog& out) {
  out.letter = line.LetterChar();
  out.keyword = line.Keyword();
  out.object = line.RecordedNumber();
  out.dimension = line.Int();
  return true;
}

std::vector<ObjectDisposeLog> ObjectDisposeLog::Samples() {
  return {{'P', "DP", 1, 6}, {'S', "DS1", 12, 1000000}, {'H', "DH", 2, 0}};
}

std::vector<NetworkReadLog> NetworkReadLog::Samples() {
  return {{1, "acyclic.net", 6}, {4, "?", 1}, {2, "/tmp/a dir/b-c.net", 1000000}};
}

// Codes 0 and NetworkSaveFormatCount - 1, which is 10, are the two ends of the format range.
std::vector<NetworkWriteLog> NetworkWriteLog::Samples() {
  return {{1, "out.net", 0, 6},
          {3, "?", NetworkSaveFormatCount - 1, 12},
          {2, "/tmp/x y.net", 2, 1}};
}

// Rows 0 is a vector written alone, 6 and 3 the side-by-side form.
std::vector<VectorWriteLog> VectorWriteLog::Samples() {
  return {{1, "out.vec", 0, 6}, {4, "?", 6, 6}, {2, "two words.vec", 3, 3}};
}

}  // namespace omrex
