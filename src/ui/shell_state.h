// Toolkit-free state of the program shell that the settings file keeps besides the options
// and the menu memory: window geometry, the recent-files list, the user programs of the
// Tools menu and the main window's caption. The Qt windows bind to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace omrex {

// Position and size of a window in pixels, as its settings keys <form>.Left ... hold them.
struct WindowGeometry {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t ClientHeight = 0;
  int32_t ClientWidth = 0;
};

// The geometry of a window by its component name ("Form1" main window, "Form4" Report
// window, "Form9" Options window, ...); a window not met before starts at its default
// placement.
WindowGeometry& Geometry(std::string_view form);
// The placement a window has before any settings file is read.
WindowGeometry DefaultGeometry(std::string_view form);
// True when the place of form is one of its own (read from a settings file or kept from
// where the window stood), not the one it starts with.
bool HasOwnPlace(std::string_view form);
// Forgets every window's geometry: each starts at its default placement again.
void ClearGeometries();

// The recent-files list of the File menu: ten entries, entry 1 the most recent. An entry
// keeps the file's full name; the menu shows its caption.
class RecentFileList {
 public:
  static constexpr int Size = 10;

  // Puts name at the top. When entry 1 holds it already nothing changes; otherwise the
  // entries above its old place (all of them when it was not in the list, dropping the
  // tenth) move down one place. Names are compared as exact texts; an empty name is
  // ignored.
  void Update(const std::string& name);
  // Entry n (1..Size); empty when the entry is not used (its item hidden).
  const std::string& Entry(int n) const;
  void Set(int n, std::string name);
  bool Shown(int n) const { return !Entry(n).empty(); }
  // The item's caption: "N " (for the tenth "0 ") and the name as it is; the menu shows an
  // "&" of the name as itself.
  std::string Caption(int n) const;
  void Clear() { entries_.fill(std::string()); }

 private:
  std::array<std::string, Size> entries_;
};

RecentFileList& RecentFiles();

// A user program of the Tools menu: slot s (1..25) shows the caption s + ". " + name and
// starts path with parameters. Path and parameters are kept apart, so a path may hold
// blanks and the parameters may be empty.
struct UserProgram {
  bool visible = false;
  std::string name;
  std::string path;
  std::string parameters;
};
inline constexpr int UserProgramSlotCount = 25;
using UserProgramSlots = std::array<UserProgram, UserProgramSlotCount>;
UserProgramSlots& UserPrograms();

// The main window's caption: "Omrex" at creation, "Omrex32" while the settings are read,
// then "Omrex32 " + VersionLabel + "*".
std::string& MainCaption();

// True when the start-up could not read the settings file to its end: the program runs
// with the start values, and the closing leaves the file as it is.
bool& SettingsFileUnread();

// Shows the five further selectors (second network, second and third partition, second
// vector, second permutation), as the main window has them at start.
void ShowFurtherSelectors();

}  // namespace omrex
