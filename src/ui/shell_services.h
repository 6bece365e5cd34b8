// Services the program shell calls in other subsystems that are installed at start-up:
// macro replay, the time-events reader, the memory report and the directory chooser.
// Each is empty until installed; the shell then does what the comment says.
#pragma once

#include <functional>
#include <string>

namespace omrex {

// A file dialog whose chosen filter entry matters (the network formats): filterIndex
// (from 1) is the entry shown first and, after OK, the entry chosen.
struct FileDialogRequest {
  bool save = false;
  std::string caption;
  std::string filter;     // "Text|pattern|Text|pattern..."
  std::string directory;
  int filterIndex = 1;
};

struct ShellServiceSet {
  // Replays a session log or macro file (RunMacroFile) with the main window's selectors and,
  // as object-number bases, the number last given of each kind. PlayingMacro is set by the
  // caller. True when the replay ran to its end. Not installed: the file is not replayed
  // and the open fails with a warning.
  std::function<bool(const std::string& fileName)> runMacroFile;
  // Refills every selector and keeps the current objects (RefreshObjectSelectors). Not
  // installed: the shell's own RefreshAllSelectors.
  std::function<void()> refreshObjectSelectors;
  // Reads a time-events file into a new network (ReadTimeEventsFile). Not installed: the
  // open fails with a warning.
  std::function<bool(const std::string& fileName)> readTimeEventsFile;
  // The memory report (ReportMemoryStatus); the first call takes the baseline.
  std::function<void()> reportMemoryStatus;
  // Asks for a directory, starting in the given one, creation of a new directory allowed;
  // an empty result means Cancel. Not installed: Cancel.
  std::function<std::string(const std::string& startDirectory)> chooseDirectory;
  // Closes the Options window (before a settings file is loaded).
  std::function<void()> closeOptionsWindow;
  // Runs a file dialog with a filter list; an empty result means Cancel. Not installed:
  // the Frontend's file choosers, the filter index left as it was.
  std::function<std::string(FileDialogRequest&)> chooseFileWithFilter;
  // Shows one panel of the Options window (by its component name) with the window caption.
  std::function<void(const std::string& panel, const std::string& caption)> showOptionsPanel;
  // Asks the main window to close (File > Exit); its closing handlers then ask and write
  // the settings (MayCloseProgram, CloseProgram). Not installed: Exit1Click runs both.
  std::function<void()> closeMainWindow;
  // Shows the About window modally (Info > About). Not installed: nothing is shown.
  std::function<void()> showAboutWindow;
};

ShellServiceSet& ShellServices();

// Refills the six first selectors and the five further ones from their lists, keeping
// every current object (a kind without one ends with its last object current), shows
// the second vector and the second and third partitions in their selectors and clears the
// further selectors' selected rows. Used by RefreshObjectSelectorsNow when no replay
// service is installed.
void RefreshAllSelectors();

// RefreshObjectSelectors through the installed service, or RefreshAllSelectors.
void RefreshObjectSelectorsNow();

// The file dialog of a request through the installed service, or the Frontend's.
std::string ChooseFileWithFilter(FileDialogRequest& request);

}  // namespace omrex
