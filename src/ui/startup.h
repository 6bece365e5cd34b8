// The life of the program without its windows: the main window's creation (working
// directory, counters, options, session files, settings) and its first showing (the
// start-up log and the files of the command line); its closing is program_exit.h. The Qt
// main window calls these from its handlers; the batch program calls them in a row.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace omrex {

// The redirection file of a directory and the start-up log of the working directory.
inline constexpr const char* RedirectionFileName = "omrex.dir";
inline constexpr const char* StartupLogFileName = "omrex.log";

// The directory named by the first line of directory's omrex.dir, without trailing blanks
// and without one trailing "/" or "\"; a relative name is taken relative to directory.
// False when there is no such file, its first line names nothing, or the directory it
// names does not exist (the redirection is then ignored); also when its read fails, which
// is shown (the start-up goes on without it).
bool ReadRedirection(const std::string& directory, std::string& target);

// Fixes WorkDir: startDirectory, or the directory its omrex.dir names. While WorkDir is
// not writable (IsDirectoryWriteProtected), its own omrex.dir is followed (each directory
// at most once, so redirections that form a ring end), and otherwise the user is asked for
// another directory: the first time after the message "Disk is write protected. Select
// another directory for writing logs, reports and ini file." and starting in the home
// directory, later starting at the last choice. False when the user cancels: the program
// then ends at once. writeProtected is the write test (IsDirectoryWriteProtected when
// empty).
using WriteTest = std::function<bool(const std::string& directory)>;
bool ChooseWorkingDirectory(const std::string& startDirectory, const WriteTest& writeProtected = {});

// What the start-up does besides the state: changing the process's current directory to
// WorkDir (off in tests), seeding the random generator from the clock.
struct StartupOptions {
  bool changeCurrentDirectory = true;
  bool seedRandom = true;
  WriteTest writeProtected;  // IsDirectoryWriteProtected when empty
};

// The main window's creation (initialize), in order: random seed; working directory (false
// when the user cancelled it: nothing else happens); shape symbols; lists empty, counters
// at 1, options and menu memory at their start values; a new session log with its header
// and the empty session report file in WorkDir; NetDir, ExportDir, MacroDir and ModelDir
// set to WorkDir; the default colours; the caption "Omrex32"; omrex.ini of WorkDir read by
// every window's reader when it exists (a read of it that fails is shown, none of it is
// applied, and the start goes on: SettingsFileUnread); the caption "Omrex32 " + VersionLabel + "*"; the
// memory baseline. The readers of the recent-files list are installed. It runs in the
// command frame (InEntryFrame): when memory runs out the warning is shown and it fails.
enum class StartResult {
  Started,
  Cancelled,  // the choice of a working directory: the program ends at once
  Failed      // its warning shown: the program ends with a failure
};
StartResult InitializeProgram(const std::string& startDirectory, const StartupOptions& options = {});

// The first showing (FormShow): replays WorkDir's omrex.log when there is one (PlayingMacro
// false; the selectors refreshed and DrawWindowOff cleared afterwards), then opens every
// file of the command line, first to last, by its extension. Relative names are taken
// relative to startDirectory (the directory the program was started in). True when the
// replay and every file succeeded; each that did not counts in the run's outcome
// (CountFileNotRead). Each runs in the command frame (InEntryFrame).
bool ShowProgram(const std::vector<std::string>& arguments, const std::string& startDirectory);

// The frame around the whole of main, outside every other: gives body(argc, argv). An
// exception that no inner frame caught ends the program here rather than in std::terminate:
// memory that ran out (std::bad_alloc, std::length_error) with "Not enough memory." on
// standard error, any other exception with its text, and the result 1. What it writes needs
// no memory: the windows and the frontend are gone by then.
int InProgramFrame(int (*body)(int argc, char** argv), int argc, char** argv) noexcept;

}  // namespace omrex
