/*
 * Holds the shell's state in function-local statics, each created on first use and handed out by
 * reference, so callers read and change the one shared copy. Window geometry sits in a map that
 * fills itself with default placements on first lookup, and the recent files are a fixed array
 * kept in order of use.
 */
#include "ui/shell_state.h"

#include <map>

#include "model/session/selectors.h"

namespace omrex {
namespace {

std::map<std::string, WindowGeometry, std::less<>>& Geometries() {
  static std::map<std::string, WindowGeometry, std::less<>> g;
  return g;
}

}  // namespace

WindowGeometry DefaultGeometry(std::string_view form) {
  if (form == "Form1") return WindowGeometry{8, 8, 420, 380, 381, 364};
  if (form == "Form4") return WindowGeometry{400, 8, 600, 700, 561, 684};
  if (form == "Form9") return WindowGeometry{300, 100, 480, 520, 441, 504};
  return WindowGeometry{100, 100, 400, 500, 361, 484};
}

bool HasOwnPlace(std::string_view form) {
  const WindowGeometry start = DefaultGeometry(form);
  // For a form not met before, this call stores the default placement, so the result is false.
  // Sizes are not compared.
  const WindowGeometry& g = Geometry(form);
  return g.Left != start.Left || g.Top != start.Top;
}

WindowGeometry& Geometry(std::string_view form) {
  auto& all = Geometries();
  // std::less<> lets find take the string_view without building a string. Map entries do not move
  // on insertion, so returned references stay valid until ClearGeometries.
  auto it = all.find(form);
  if (it == all.end()) it = all.emplace(std::string(form), DefaultGeometry(form)).first;
  return it->second;
}

void ClearGeometries() { Geometries().clear(); }

void RecentFileList::Update(const std::string& name) {
  if (name.empty() || entries_[0] == name) return;
  int place = Size - 1;
  for (int k = 1; k < Size; ++k)
    if (entries_[k] == name) {
      place = k;
      break;
    }
  // With A, B, C, D listed, Update("C") finds place 2 and gives C, A, B, D. A name not in the list
  // keeps place 9, so the tenth entry is overwritten.
  for (int k = place; k > 0; --k) entries_[k] = std::move(entries_[k - 1]);
  entries_[0] = name;
}

const std::string& RecentFileList::Entry(int n) const {
  static const std::string none;
  if (n < 1 || n > Size) return none;
  return entries_[n - 1];
}

void RecentFileList::Set(int n, std::string name) {
  if (n >= 1 && n <= Size) entries_[n - 1] = std::move(name);
}

std::string RecentFileList::Caption(int n) const {
  const std::string& name = Entry(n);
  return (n == Size ? "0 " : std::to_string(n) + " ") + name;
}

RecentFileList& RecentFiles() {
  static RecentFileList list;
  return list;
}

UserProgramSlots& UserPrograms() {
  static UserProgramSlots slots;
  return slots;
}

std::string& MainCaption() {
  static std::string caption = "Omrex";
  return caption;
}

bool& SettingsFileUnread() {
  static bool unread = false;
  return unread;
}

void ShowFurtherSelectors() {
  MainSelectorSet& s = MainSelectors();
  for (SelectorModel* box : {&s.Druginet, &s.Drugipart, &s.TretjiPart, &s.Drugivekt, &s.Drugiperm})
    box->visible = true;
}

}  // namespace omrex
