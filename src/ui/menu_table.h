// The main window's menu as one table: every item with its caption, component name,
// shortcut, kind, the current objects it needs, the selector updates it makes and the
// command record that runs it. The menu rows live in menu_rows_<menu>.cpp, a table per top
// menu; an item is bound only through the record that names it (the catalog's records and
// the shell's own, handlers_<theme>.cpp), so every command the menu runs is a record. An
// item whose worker is not built yet has no record: it is present and disabled.
//
// A command runs through one toolkit-free frame (RunMenuItem): check the current objects
// the row needs (warning with the row's message, or a silent return), run the handler
// (which asks its parameters, pre-filled from CommandMemory, stores accepted answers back
// and calls one worker), then show the results in the main window's selectors as the row
// says. Qt menus, the macro replay and tests all click items through RunMenuItem.
//
// Notation of the rows (the table form of the command handlers):
//   needs: blank-separated terms. A term is an object letter N, N2 (second network), C,
//     C2, C3 (second, third partition), P, P2 (second permutation), V, V2 (second vector),
//     S (cluster), H (hierarchy); letters joined by "=" must have equal dimensions
//     ("N=C"); letters joined by "|" need at least one of them ("N|V"). Lower-case words
//     are further conditions: lines (the network has a line), vd (it has its vertex
//     records), vertex+ (at least one vertex), vertices2+ (more than one), 1mode, 2mode,
//     perm (the permutation is valid), cluster+ (a cluster with at least one member),
//     dim+ (the first named object has dimension above 0), scalar (a vector of dimension
//     1).
//   missing: the warning when an object is missing (empty: silent return); size: the
//     warning when dimensions differ (empty: as missing); condition: the warning when a
//     condition fails (empty: the condition's own text for 1mode, 2mode and perm, else as
//     missing).
//   then: "+X" the new current object of kind X is added to its selector and shown (only
//     when the command made another object current), "=N" the network selector is
//     refilled keeping its row and shows the current network, "+N/=N" +N after the answer
//     Yes to "Create a new Network as a result?" (or when it was not asked) and =N after
//     No, "*X" the selector of kind X is refilled from its list (the last object current).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/replay/command_record.h"
#include "model/session/dialogs.h"
#include "model/core/records.h"

namespace omrex {

struct SelectorModel;
struct MenuItemMemory;

enum class MenuKind : uint8_t {
  Command,    // runs a handler
  Submenu,    // opens its children
  Separator,  // a line between groups
  Check,      // an option: a click flips its Checked state
  Radio,      // a radio item: in a group (radio flag) it checks itself and unchecks the
              // other group members of its submenu; alone it flips like Check
};

// Current objects, by the letters of the notation.
enum MenuObject : uint32_t {
  ObjN = 1u << 0,
  ObjN2 = 1u << 1,
  ObjC = 1u << 2,
  ObjC2 = 1u << 3,
  ObjC3 = 1u << 4,
  ObjP = 1u << 5,
  ObjP2 = 1u << 6,
  ObjV = 1u << 7,
  ObjV2 = 1u << 8,
  ObjS = 1u << 9,
  ObjH = 1u << 10,
};

enum MenuCondition : uint32_t {
  CondLines = 1u << 0,
  CondVertexData = 1u << 1,
  CondVertex = 1u << 2,
  CondTwoVertices = 1u << 3,
  CondOneMode = 1u << 4,
  CondTwoMode = 1u << 5,
  CondValidPermutation = 1u << 6,
  CondNonEmptyCluster = 1u << 7,
  CondPositiveDimension = 1u << 8,
  CondScalar = 1u << 9,
};

// The checks of a row, parsed from its notation.
struct MenuChecks {
  uint32_t objects = 0;    // every one must be current
  uint32_t anyOf = 0;      // at least one of these must be current
  uint32_t equalSize = 0;  // their dimensions must agree
  uint32_t conditions = 0;
  uint32_t firstObject = 0;  // the object dim+ speaks of
  std::string missing;
  std::string size;
  std::string condition;
  bool messageBox = false;  // messages in the plain message box instead of the warning box
};

// The selector effects of a row after a successful command.
struct MenuThen {
  uint32_t add = 0;      // +X
  uint32_t refill = 0;   // *X
  bool keepNetwork = false;  // =N
  bool newOrKeepNetwork = false;  // +N/=N
};

// One row as the row tables write it; Build turns the rows into MenuItems.
struct MenuRow {
  const char* path = "";      // the captions of the parent items joined by " > "
  const char* caption = "";
  const char* name = "";      // component name
  MenuKind kind = MenuKind::Command;
  const char* shortcut = "";  // "Ctrl+W", "F4", empty for none
  const char* needs = "";
  const char* missing = "";
  const char* size = "";
  const char* condition = "";
  const char* then = "";
  NewNetworkMode newNetwork = NewNetworkMode::None;
  bool messageBox = false;
  bool hidden = false;        // created hidden and never shown
  bool radioGroup = false;    // Radio: one of a group

  constexpr MenuRow Needs(const char* n, const char* m = "") const {
    MenuRow r = *this;
    r.needs = n;
    r.missing = m;
    return r;
  }
  constexpr MenuRow Size(const char* s) const {
    MenuRow r = *this;
    r.size = s;
    return r;
  }
  constexpr MenuRow Condition(const char* c) const {
    MenuRow r = *this;
    r.condition = c;
    return r;
  }
  constexpr MenuRow Then(const char* t) const {
    MenuRow r = *this;
    r.then = t;
    return r;
  }
  constexpr MenuRow Key(const char* k) const {
    MenuRow r = *this;
    r.shortcut = k;
    return r;
  }
  constexpr MenuRow NewNet(NewNetworkMode m) const {
    MenuRow r = *this;
    r.newNetwork = m;
    return r;
  }
  constexpr MenuRow Box() const {
    MenuRow r = *this;
    r.messageBox = true;
    return r;
  }
  constexpr MenuRow Hidden() const {
    MenuRow r = *this;
    r.hidden = true;
    return r;
  }
};

constexpr MenuRow Cmd(const char* path, const char* caption, const char* name) {
  MenuRow r;
  r.path = path;
  r.caption = caption;
  r.name = name;
  return r;
}
constexpr MenuRow Sub(const char* path, const char* caption, const char* name) {
  MenuRow r = Cmd(path, caption, name);
  r.kind = MenuKind::Submenu;
  return r;
}
constexpr MenuRow Check(const char* path, const char* caption, const char* name) {
  MenuRow r = Cmd(path, caption, name);
  r.kind = MenuKind::Check;
  return r;
}
// A radio item that flips alone (no group).
constexpr MenuRow RadioToggle(const char* path, const char* caption, const char* name) {
  MenuRow r = Cmd(path, caption, name);
  r.kind = MenuKind::Radio;
  return r;
}
// A member of the radio group formed by the grouped radio items of one submenu.
constexpr MenuRow Radio(const char* path, const char* caption, const char* name) {
  MenuRow r = RadioToggle(path, caption, name);
  r.radioGroup = true;
  return r;
}
constexpr MenuRow Separator(const char* path, const char* name) {
  MenuRow r = Cmd(path, "-", name);
  r.kind = MenuKind::Separator;
  return r;
}

inline constexpr NewNetworkMode NewAlways = NewNetworkMode::Always;
inline constexpr NewNetworkMode NewLarge = NewNetworkMode::Large;

// The row tables of the top menus, in menu order.
std::span<const MenuRow> FileMenuRows();
std::span<const MenuRow> MacroMenuRows();
std::span<const MenuRow> NetworkMenuRows();
std::span<const MenuRow> OperationsMenuRows();
std::span<const MenuRow> NetworksMenuRows();
std::span<const MenuRow> PartitionMenuRows();   // Partition and Partitions
std::span<const MenuRow> VectorMenuRows();      // Vector and Vectors
std::span<const MenuRow> PermutationMenuRows(); // Permutation, Permutations, Cluster, Hierarchy
std::span<const MenuRow> DrawInfoMenuRows();    // Draw and Info
std::span<const MenuRow> OptionsMenuRows();
std::span<const MenuRow> ToolsMenuRows();

struct MenuItem {
  std::string name;
  std::string caption;
  std::string path;      // parent captions joined by " > "; empty for a top menu
  std::string parent;    // the parent's component name; empty for a top menu
  std::string shortcut;
  MenuKind kind = MenuKind::Command;
  bool radioGroup = false;
  bool hidden = false;
  std::string needs;     // the notation as written
  std::string then;
  MenuChecks checks;
  MenuThen effects;
  NewNetworkMode newNetwork = NewNetworkMode::None;
  // The record whose ask runs the item (asks its parameters, calls its worker and returns
  // true when the command ran and its result should be shown); none while the worker is
  // not built.
  const CommandRecord* handler = nullptr;
  std::vector<size_t> children;  // indexes into the table, in menu order

  // Submenus, separators and option items are always enabled; commands when they have a
  // handler.
  bool Enabled() const;
};

class MenuTable {
 public:
  // Builds the tree from the row tables. Rows whose parent path names no earlier item, or
  // whose component name repeats, are reported in Problems() and left out.
  MenuTable();
  // A table of other rows: the menu of the window whose items are named with that prefix
  // (kDrawWindowItem).
  MenuTable(std::span<const std::span<const MenuRow>> tables, std::string_view window);

  const std::vector<MenuItem>& Items() const { return items_; }
  const MenuItem* Find(std::string_view name) const;
  // The top menus in menu order.
  std::vector<const MenuItem*> TopMenus() const;
  std::vector<const MenuItem*> Children(const MenuItem& item) const;
  // The item at the caption path "File > Network > Read"; nullptr when there is none.
  const MenuItem* FindByPath(std::string_view fullPath) const;
  // The caption the menu shows: the remembered caption (items whose caption holds a
  // value, such as "Diagonal Value: 10000") or the table's.
  std::string ShownCaption(const MenuItem& item) const;
  // Visible unless created hidden or hidden through CommandMemory.
  bool Visible(const MenuItem& item) const;
  // The checked state of an option item: Options() for the two items the options model
  // keeps (Windows71, HideDrawingButtons1), CommandMemory for the others.
  bool Checked(const MenuItem& item) const;

  // The prefix that names this window's items in the records; empty for the main menu.
  std::string_view Window() const { return window_; }
  // Binds this window's items of the record to it; an item the table lacks is a problem.
  void BindRecord(const CommandRecord& record);
  // Binds every record of the catalog that names items of this window.
  void BindRecords();
  const std::vector<std::string>& Problems() const { return problems_; }
  void AddProblem(std::string problem) { problems_.push_back(std::move(problem)); }

 private:
  void Build(std::span<const std::span<const MenuRow>> tables);
  std::vector<MenuItem> items_;
  std::unordered_map<std::string, size_t> byName_;
  std::vector<size_t> top_;
  std::vector<std::string> problems_;
  std::string window_;
};

// Parses the notation of a row; unknown words are returned in problems.
MenuChecks ParseMenuChecks(std::string_view needs, std::vector<std::string>* problems = nullptr);
MenuThen ParseMenuThen(std::string_view then, std::vector<std::string>* problems = nullptr);

// The items of a table whose rows name their item in the field `item`, for the record that
// serves them all (its ask finds the row of run.item).
template <class Row, size_t N>
constexpr std::array<std::string_view, N> ItemNamesOf(const Row (&rows)[N]) {
  std::array<std::string_view, N> names{};
  for (size_t i = 0; i < N; ++i) names[i] = rows[i].item;
  return names;
}

// ---------------------------------------------------------------- the frame
// The state of one run of a handler: the command run of the item clicked.
struct MenuRun : CommandRun {
  const MenuItem& item;
  explicit MenuRun(const MenuItem& i) : CommandRun(i.name, i.newNetwork), item(i) {}
};

// Runs the item of that component name of menu as a click: a command through the frame
// (checks, handler, selector updates), an option item by flipping or checking it. False when
// there is no such item, it is disabled, a check failed or the handler reported no result.
// The main window's items run through RunMenuItem (main_menus.h).
bool RunItemOf(MenuTable& menu, std::string_view name);

// Runs a command item of either window's menu: the checks of its row, its handler in the
// command frame, then the selector updates its row declares. False when it has no handler,
// a check failed or the handler reported no result.
bool RunCommandItem(const MenuItem& item);

// The checks of a row against the current objects; shows the row's message on failure.
bool CheckMenuObjects(const MenuChecks& checks);

// The current object of a kind letter: the second network, second and third partition,
// second vector and second permutation are the objects their (shown) selectors name.
kaz SecondNetworkObject();
kazclu SecondPartitionObject();
kazclu ThirdPartitionObject();
kazvec SecondVectorObject();
kazclu SecondPermutationObject();

}  // namespace omrex
