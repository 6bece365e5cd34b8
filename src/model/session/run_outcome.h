// The outcome of a run: what it was asked to do with files and did not. One record of it,
// which the end of a batch run reads wherever it ends (an EXIT line, the end of the command
// line, the end of the run once the settings file is written), so that all three give the
// same exit code. The counts live in dialogs.cpp beside the warnings that add to them.
#pragma once

#include <cstdint>

namespace omrex {

struct RunOutcome {
  // Files named on the command line (or the start-up log) not opened or replayed to their end.
  int64_t filesNotRead = 0;
  // Files a command, a replayed line or the closing was asked to write and did not write
  // (WarnNotWritten, CountNotWritten, CountFileNotWritten; FilesNotWritten in dialogs.h).
  int64_t filesNotWritten = 0;
  // Replayed lines refused for a file name that no line of the log can quote: the file they
  // name was neither read nor written, whatever the line's record lets the run do after.
  int64_t fileNamesRefused = 0;

  bool Succeeded() const { return filesNotRead == 0 && filesNotWritten == 0 && fileNamesRefused == 0; }
  // The exit code of a batch run: 0 when every file was read and written, 1 otherwise.
  int ExitCode() const { return Succeeded() ? 0 : 1; }
};

// The run's outcome so far. ShowWarning counts nothing, whatever its text; ResetSession sets
// every count back to 0.
const RunOutcome& TheRunOutcome();
// A file named on the command line (or the start-up log) that was not opened or replayed to
// its end; its warning was shown where it failed.
void CountFileNotRead();
// A replayed line refused for the name of the file it names (MacroLine::FileName, and the
// lines the macro loop reads itself); its warning was shown where it was refused.
void CountFileNameRefused();

}  // namespace omrex
