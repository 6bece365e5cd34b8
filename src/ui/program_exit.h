// The closing of the program without its windows: the exit question, the settings written,
// and File > Exit.
#pragma once

namespace omrex {

// The question before closing (FormCloseQuery): while any current object exists, asks
// "Exit " + the first word of the caption + " now?" in a confirmation box (OK, Cancel);
// true when the program may close.
bool MayCloseProgram();

// Closing (FormClose): writes every setting into WorkDir's omrex.ini (no report), in the
// command frame (InEntryFrame). A file that cannot be written is reported, and memory that
// runs out is warned of; either counts as a file not written in the run's outcome, and the
// program closes all the same. A file that the start-up could
// not read to its end (SettingsFileUnread) is left as it is.
enum class CloseResult {
  Written,
  NotWritten,  // the file could not be written, or was left as the start-up found it
  Failed       // memory ran out
};
CloseResult CloseProgram();

// File > Exit: asks the main window to close (Shell().closeMainWindow), or, without
// a window, asks and closes here. True when the request was made or the program closed.
bool Exit1Click();

}  // namespace omrex
