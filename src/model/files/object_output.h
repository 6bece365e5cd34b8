// The one object output file that the object writers share, and the byte-order-mark test
// of the object readers.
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

// True exactly when the file opens and its first three bytes are EF BB BF.
bool FileHasUTF8BOM(const std::string& fileName);

}  // namespace omrex
