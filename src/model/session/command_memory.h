// The commands' memory: what each menu item of the main window remembers between calls,
// by the item's component name. Tag holds the last integer parameter, Hint the last real
// parameter as text (or a second integer, an interval list, a program path), Caption a
// value after a fixed prefix ("Diagonal Value: 10000"), Checked an option, Visible whether
// the item is shown. The menu's handlers read and write it, the settings file keeps a
// chosen set of items, the Qt menu binds to it.
//
// Start values come from one table of rows (command_memory_rows.cpp), a section per menu;
// a menu that gains remembered parameters adds its rows there. An item without a row
// starts at Tag 0, empty Hint and Caption, unchecked and shown.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace omrex {

struct MenuItemMemory {
  int32_t Tag = 0;
  std::string Hint;
  std::string Caption;
  bool Checked = false;
  bool Visible = true;
};

// One row of the start table.
struct MenuItemStart {
  const char* name;
  int32_t Tag = 0;
  const char* Hint = "";
  const char* Caption = "";
  bool Checked = false;
  bool Visible = true;
};

// The start table: every row of command_memory_rows.cpp.
std::span<const MenuItemStart> MenuItemStartRows();

class CommandMemoryModel {
 public:
  CommandMemoryModel() { Reset(); }

  // Every item back to its start values; items without a row are forgotten.
  void Reset();
  // Adds rows to the start table of this model and applies them now (a window that
  // registers its items when it is created; later rows with the same name win).
  void AddStartRows(std::span<const MenuItemStart> rows);

  // The item of that name; an item without a row is created with the neutral start.
  MenuItemMemory& Item(std::string_view name);
  // The item when it exists (has a row or was touched), else nullptr.
  const MenuItemMemory* Find(std::string_view name) const;
  // The start values of an item.
  MenuItemMemory Start(std::string_view name) const;
  // True when the start table has a row of that name.
  bool HasRow(std::string_view name) const;

  int32_t Tag(std::string_view name) const;
  void SetTag(std::string_view name, int32_t tag) { Item(name).Tag = tag; }
  const std::string& Hint(std::string_view name) const;
  void SetHint(std::string_view name, std::string hint) { Item(name).Hint = std::move(hint); }
  // The Hint read as a real; 0 when it is not a number (an empty Hint included).
  double HintReal(std::string_view name) const;
  // Writes a real into the Hint with the given number of decimals.
  void SetHintReal(std::string_view name, double x, int decimals);
  const std::string& Caption(std::string_view name) const;
  void SetCaption(std::string_view name, std::string caption) {
    Item(name).Caption = std::move(caption);
  }
  // The value after the fixed prefix of the caption: the text after the last ": " (the
  // whole caption when it has none), trimmed.
  std::string CaptionValue(std::string_view name) const;
  // Caption := the text up to and including the last ": " followed by value.
  void SetCaptionValue(std::string_view name, std::string_view value);
  bool Checked(std::string_view name) const;
  void SetChecked(std::string_view name, bool on) { Item(name).Checked = on; }
  // Flips Checked and gives the new state (the handler of a plain option item).
  bool Toggle(std::string_view name);
  // Checks one item of a radio group and unchecks the others.
  void CheckRadio(std::string_view name, std::span<const char* const> group);
  bool Visible(std::string_view name) const;
  void SetVisible(std::string_view name, bool on) { Item(name).Visible = on; }

 private:
  std::unordered_map<std::string, MenuItemStart> extraRows_;
  std::unordered_map<std::string, MenuItemMemory> items_;
};

// The main window's menu memory.
CommandMemoryModel& CommandMemory();

}  // namespace omrex
