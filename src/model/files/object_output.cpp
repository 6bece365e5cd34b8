/*
 * Holds the shared output file and its reset, and echoes comment lines to the report. The line and
 * text functions write to whatever file OutputWriter() has open at the time.
 */
#include "model/files/object_output.h"

#include <string_view>

#include "model/core/state_resets.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

bool UnicodeFile = false;

// One writer for the whole program, constructed on the first call.
TextFileWriter& OutputWriter() {
  static TextFileWriter file;
  return file;
}

void ResetObjectOutput() {
  TextFileWriter& f = OutputWriter();
  if (f.isOpen()) (void)f.close();
  UnicodeFile = false;
}

namespace {
const StateReset kObjectOutputReset(ResetObjectOutput);
}  // namespace

void WriteOutputLine(std::string_view text) { OutputWriter().writeLine(text); }

void WriteOutputText(std::string_view text) { OutputWriter().write(text); }

bool FileHasUTF8BOM(const std::string& fileName) {
  return TextOfFileToAppend(fileName) == ExistingText::Utf8WithBom;
}

// The limit counts characters after the %, before entities are decoded: "%abcd" with limit 2
// reports "  ab". False tells the caller that the line is no comment.
bool ReportFileComment(std::string_view line, bool decode, size_t maxCodePoints) {
  if (line.empty() || line[0] != '%') return false;
  const std::string rest = maxCodePoints == std::string::npos
                               ? std::string(line.substr(1))
                               : CodePointPrefix(line.substr(1), maxCodePoints);
  ReportLine("  " + (decode ? EntityUnescape(rest) : rest));
  return true;
}

}  // namespace omrex
