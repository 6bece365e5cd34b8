// The one object output file that the object writers share, and what the object readers
// share: the byte-order-mark test and the comment lines.
#pragma once

#include <string>
#include <string_view>

#include "model/text/textfile.h"

namespace omrex {

// True when the object file being read began with the byte-order mark, or the one being
// written is written as UTF-8.
extern bool UnicodeFile;

// The one shared object output file. The object writers open it with the encoding of
// the file (and set UnicodeFile to match), write through WriteOutputLine and
// WriteOutputText, and close it; the project writer keeps it open for all its sections.
// close() reports any failed write.
TextFileWriter& OutputWriter();
// Closes the shared output file and clears UnicodeFile; for start-up and tests.
void ResetObjectOutput();

// Writes text and a line end (LF) to the shared output file.
void WriteOutputLine(std::string_view text);
// Writes text without a line end to the shared output file.
void WriteOutputText(std::string_view text);

// What the reader of a section of a project file returns: whether it read its object, and
// the line that ended the section's body (an empty line or the next section's header; empty
// at the end of the file), which the project reader goes on from.
struct SectionRead {
  bool ok = false;
  std::string endLine;
};

// What the reader of a file of its own returns (a partition, permutation, vector, cluster or
// hierarchy file): whether it read the object, which it left current, and the file it
// opened, for the command that logs the read, records the file as recent and sets
// UnicodeFile.
struct ObjectFileRead {
  bool ok = false;
  bool opened = false;       // the file was opened (whatever came after)
  bool unicodeFile = false;  // the file opened begins with the byte-order mark
  std::string openName;      // the name given, with the kind's default extension
};

// True exactly when the file is a regular file whose first three bytes are EF BB BF (read
// as an append reads it: TextOfFileToAppend).
bool FileHasUTF8BOM(const std::string& fileName);

// A comment line of an object file being read ("%" first) goes to the report: its text after
// the "%", cut to maxCodePoints code points, with its character references decoded when
// decode (a file without the byte-order mark), after two blanks. False for any other line.
bool ReportFileComment(std::string_view line, bool decode,
                       size_t maxCodePoints = std::string::npos);

}  // namespace omrex
