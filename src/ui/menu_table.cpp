/*
 * Builds the menu from the static row tables, binds command records to its items and runs an item
 * when it is chosen. MenuTable::Build turns the needs and effects words of a row into bit masks
 * and collects faults in problems_ instead of stopping. Records must be bound before a command can
 * run, as RunCommandItem turns away an item without a handler. A command first passes
 * CheckMenuObjects, then its handler runs inside InCommandFrame, and ShowResults brings the main
 * selectors in line with the global current objects. Check and radio items skip those checks: they
 * change their state and then call a handler if they have one.
 */
#include "ui/menu_table.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"

#include <array>
#include <new>
#include <unordered_map>

#include "macro/command_catalog.h"
#include "model/commands/command_asks.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/shell_state.h"

namespace omrex {
namespace {

struct Letter {
  std::string_view text;
  uint32_t bit;
};
// Longest letters first, so that "N2" is not read as "N".
constexpr std::array kLetters = {
    Letter{"N2", ObjN2}, Letter{"C2", ObjC2}, Letter{"C3", ObjC3}, Letter{"P2", ObjP2},
    Letter{"V2", ObjV2}, Letter{"N", ObjN},   Letter{"C", ObjC},   Letter{"P", ObjP},
    Letter{"V", ObjV},   Letter{"S", ObjS},   Letter{"H", ObjH},
};

// These words are matched whole, before a word is split at '|' or '=', so they can't be combined
// with object letters in one word.
struct ConditionWord {
  std::string_view text;
  uint32_t bit;
};
// CheckMenuObjects tests in this order and reports the first condition that fails. A new word also
// needs a case in Holds, whose default answers true and would let the condition pass unnoticed.
constexpr std::array kConditions = {
    ConditionWord{"lines", CondLines},
    ConditionWord{"vd", CondVertexData},
    ConditionWord{"vertex+", CondVertex},
    ConditionWord{"vertices2+", CondTwoVertices},
    ConditionWord{"1mode", CondOneMode},
    ConditionWord{"2mode", CondTwoMode},
    ConditionWord{"perm", CondValidPermutation},
    ConditionWord{"cluster+", CondNonEmptyCluster},
    ConditionWord{"dim+", CondPositiveDimension},
    ConditionWord{"scalar", CondScalar},
};

// Compares the whole word, so "N2" can only give ObjN2. The result 0 means an unknown word, which
// both parsers report as a problem.
uint32_t LetterBit(std::string_view s) {
  for (const Letter& l : kLetters)
    if (s == l.text) return l.bit;
  return 0;
}

// The words are views into s, so the text behind s must outlive the result. Runs of spaces produce
// no empty words: "N  cluster+" gives "N" and "cluster+".
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    // With trailing spaces both indexes stand at the end, and this test keeps an empty word out.
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// Splits a term at sep ("N=C" at '=').
std::vector<std::string_view> SplitAt(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the last character so that the final part is pushed too. "N=C" gives "N"
  // and "C", and "N=" gives "N" and an empty part, which LetterBit then rejects.
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

// A null list means the caller wants no messages; parsing goes on either way.
void Problem(std::vector<std::string>* problems, std::string text) {
  if (problems) problems->push_back(std::move(text));
}

SelectorModel& FirstSelector(uint32_t bit) {
  MainSelectorSet& s = MainSelectors();
  switch (bit) {
    case ObjC: return s.Clustering;
    case ObjP: return s.Permutation;
    case ObjV: return s.Vector;
    case ObjS: return s.Cluster;
    case ObjH: return s.Hierarchy;
    // Serves ObjN but also catches every other bit, so callers must pass one of the six first
    // kinds.
    default: return s.Relations;
  }
}

// The current objects of the six first selectors, to see which ones a command changed.
struct CurrentSnapshot {
  // The initializers read the globals when the snapshot is constructed, so it must be made before
  // the handler runs. Only pointers are kept: a command that alters an object in place doesn't
  // count as a change.
  kaz N = CurrentNetwork;
  kazclu C = CurrentPartition;
  kazclu P = CurrentPermutation;
  kazvec V = CurrentVector;
  kazsku S = CurrentCluster;
  kazhi H = CurrentHierarchy;
};

// Label of the current object of a kind when the command made another object current.
bool ChangedLabel(uint32_t bit, const CurrentSnapshot& before, std::string& label) {
  auto take = [&](auto* now, auto* then) {
    // A null current object has no label to show, and an unchanged pointer means there is nothing
    // new to add; label is left alone in both cases.
    if (!now || now == then) return false;
    label = now->vsebina;
    return true;
  };
  switch (bit) {
    case ObjN: return take(CurrentNetwork, before.N);
    case ObjC: return take(CurrentPartition, before.C);
    case ObjP: return take(CurrentPermutation, before.P);
    case ObjV: return take(CurrentVector, before.V);
    case ObjS: return take(CurrentCluster, before.S);
    case ObjH: return take(CurrentHierarchy, before.H);
    default: return false;
  }
}

void Refill(uint32_t bit) {
  MainSelectorSet& s = MainSelectors();
  switch (bit) {
    case ObjN: RefreshNetworkList(CurrentNetwork, s.Relations); break;
    // Partitions and permutations share the type kazclu and this refresh function, and the last
    // argument differs between the two.
    case ObjC: RefreshPartitionList(CurrentPartition, s.Clustering, true); break;
    case ObjP: RefreshPartitionList(CurrentPermutation, s.Permutation, false); break;
    case ObjV: RefreshVectorList(CurrentVector, s.Vector); break;
    case ObjS: RefreshClusterList(CurrentCluster, s.Cluster); break;
    case ObjH: RefreshHierarchyList(CurrentHierarchy, s.Hierarchy); break;
    default: break;
  }
}

// Holds the six first kinds only. ParseMenuThen rejects effects on second objects such as "+V2",
// so no effect bit is missed by the loop in ShowResults.
constexpr std::array kKindOrder = {ObjN, ObjC, ObjP, ObjV, ObjS, ObjH};

void ShowResults(const MenuItem& item, const MenuRun& run, const CurrentSnapshot& before) {
  const MenuThen& t = item.effects;
  std::string label;
  for (uint32_t bit : kKindOrder) {
    // For "+N/=N" the handler decides through run.newNetwork: either the new network's label is
    // added, or the combo is updated for the network that stayed.
    if (bit == ObjN && t.newOrKeepNetwork) {
      if (!run.newNetwork)
        UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, false);
      else if (ChangedLabel(ObjN, before, label))
        AddToSelector(MainSelectors().Relations, label);
    }
    if (bit == ObjN && t.keepNetwork)
      UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, false);
    // The label is added only if the pointer differs from the snapshot, so a command that succeeds
    // without making a new object leaves the selector as it was.
    if ((t.add & bit) && ChangedLabel(bit, before, label)) AddToSelector(FirstSelector(bit), label);
    // Refilling does not depend on a changed pointer, which suits commands that alter objects
    // already in the list.
    if (t.refill & bit) Refill(bit);
  }
}

// A missing object counts as dimension 0, the same as an empty one, so presence has to be tested
// separately.
int32_t Dimension(uint32_t bit) {
  switch (bit) {
    case ObjN: return CurrentNetwork ? CurrentNetwork->dimen : 0;
    case ObjN2: { kaz n = SecondNetworkObject(); return n ? n->dimen : 0; }
    case ObjC: return CurrentPartition ? CurrentPartition->dimen : 0;
    case ObjC2: { kazclu c = SecondPartitionObject(); return c ? c->dimen : 0; }
    case ObjC3: { kazclu c = ThirdPartitionObject(); return c ? c->dimen : 0; }
    case ObjP: return CurrentPermutation ? CurrentPermutation->dimen : 0;
    case ObjP2: { kazclu p = SecondPermutationObject(); return p ? p->dimen : 0; }
    case ObjV: return CurrentVector ? CurrentVector->dimen : 0;
    case ObjV2: { kazvec v = SecondVectorObject(); return v ? v->dimen : 0; }
    case ObjS: return CurrentCluster ? CurrentCluster->dimen : 0;
    case ObjH: return CurrentHierarchy ? CurrentHierarchy->dimen : 0;
    default: return 0;
  }
}

bool Present(uint32_t bit) {
  switch (bit) {
    case ObjN: return CurrentNetwork != nullptr;
    case ObjN2: return SecondNetworkObject() != nullptr;
    case ObjC: return CurrentPartition != nullptr;
    case ObjC2: return SecondPartitionObject() != nullptr;
    case ObjC3: return ThirdPartitionObject() != nullptr;
    case ObjP: return CurrentPermutation != nullptr;
    case ObjP2: return SecondPermutationObject() != nullptr;
    case ObjV: return CurrentVector != nullptr;
    case ObjV2: return SecondVectorObject() != nullptr;
    case ObjS: return CurrentCluster != nullptr;
    case ObjH: return CurrentHierarchy != nullptr;
    default: return false;
  }
}

bool Holds(uint32_t condition, uint32_t firstObject) {
  const kaz N = CurrentNetwork;
  switch (condition) {
    case CondLines: return N && N->l;
    // The size test must come before vd[1] is read, and only that one element is looked at.
    case CondVertexData: return N && N->dimen >= 1 && N->vd.size() > 1 && N->vd[1];
    case CondVertex: return N && N->dimen >= 1;
    case CondTwoVertices: return N && N->dimen > 1;
    case CondOneMode: return N && N->dimen2 == 0;
    case CondTwoMode: return N && N->dimen2 > 0;
    case CondValidPermutation:
      return CurrentPermutation && IsPermutation(CurrentPermutation->p, CurrentPermutation->dimen);
    case CondNonEmptyCluster: return CurrentCluster && CurrentCluster->k;
    // The object tested is the first one named in the needs text: for "V dim+" it is the current
    // vector. If the text names no object, firstObject is 0 and the condition fails.
    case CondPositiveDimension: return Present(firstObject) && Dimension(firstObject) > 0;
    case CondScalar: return CurrentVector && CurrentVector->dimen == 1;
    default: return true;
  }
}

// The text a condition shows when the row gives none of its own.
std::string OwnConditionText(uint32_t condition) {
  switch (condition) {
    case CondOneMode: return "Selected network is not a 1-Mode network.";
    case CondTwoMode: return "Selected network is not a 2-Mode network.";
    case CondValidPermutation: return "This is not a valid Permutation.";
    // An empty text makes CheckMenuObjects fall back to the row's missing text.
    default: return {};
  }
}

// Option items whose state the options model keeps.
bool* OptionFlagOf(std::string_view name) {
  if (name == "Windows71") return &Options().UseOldStyleDialogs;
  if (name == "HideDrawingButtons1") return &Options().HideDrawingButtons1;
  // Null tells the callers that the state is kept in CommandMemory. ApplyOption and Checked both
  // ask here first, so they use the same store for an item.
  return nullptr;
}

void ApplyOption(const MenuItem& item, const MenuTable& menu) {
  CommandMemoryModel& memory = CommandMemory();
  if (bool* flag = OptionFlagOf(item.name)) {
    *flag = !*flag;
    return;
  }
  if (item.kind == MenuKind::Radio && item.radioGroup) {
    // Collects pointers into the names held by the table's items, with the chosen item among them,
    // so the table must stay unchanged while the group is used.
    std::vector<const char*> group;
    if (const MenuItem* parent = menu.Find(item.parent))
      for (const MenuItem* sibling : menu.Children(*parent))
        if (sibling->kind == MenuKind::Radio && sibling->radioGroup)
          group.push_back(sibling->name.c_str());
    memory.CheckRadio(item.name, group);
  } else {
    memory.Toggle(item.name);
  }
}

}  // namespace

// ---------------------------------------------------------------- parsing
MenuChecks ParseMenuChecks(std::string_view needs, std::vector<std::string>* problems) {
  // "N C=C2 dim+" gives objects N, C and C2, equalSize C and C2, the condition bit of "dim+", and
  // N as firstObject.
  MenuChecks c;
  for (std::string_view word : SplitWords(needs)) {
    bool isCondition = false;
    for (const ConditionWord& w : kConditions)
      if (word == w.text) {
        c.conditions |= w.bit;
        isCondition = true;
      }
    if (isCondition) continue;
    // A word holding '|' is split only there, so an '=' inside it stays in a part and makes that
    // part unknown.
    const bool alternatives = word.find('|') != std::string_view::npos;
    const auto parts = SplitAt(word, alternatives ? '|' : '=');
    uint32_t bits = 0;
    for (std::string_view part : parts) {
      const uint32_t bit = LetterBit(part);
      if (!bit) {
        Problem(problems, "unknown word " + std::string(word) + " in " + std::string(needs));
        // Only the unknown part is skipped; the known letters of the same word still count.
        continue;
      }
      // Set once, by the first known letter in the whole text. It is read only when the checks
      // run, so "dim+" may also stand before its object.
      if (!c.firstObject) c.firstObject = bit;
      bits |= bit;
    }
    if (alternatives) {
      // All '|' words share one mask, so "N|V C|P" would be met by any one of the four objects.
      c.anyOf |= bits;
    } else {
      c.objects |= bits;
      // A single letter only asks for presence; sizes are compared only for words with '='.
      if (parts.size() > 1) c.equalSize |= bits;
    }
  }
  return c;
}

MenuThen ParseMenuThen(std::string_view then, std::vector<std::string>* problems) {
  MenuThen t;
  for (std::string_view word : SplitWords(then)) {
    // Must be caught before the letter lookup, which would see "N/=N" after the sign and report an
    // unknown effect.
    if (word == "+N/=N") {
      t.newOrKeepNetwork = true;
      continue;
    }
    if (word == "=N") {
      t.keepNetwork = true;
      continue;
    }
    const uint32_t bit = word.size() >= 2 ? LetterBit(word.substr(1)) : 0;
    const bool firstKind = bit & (ObjN | ObjC | ObjP | ObjV | ObjS | ObjH);
    if (firstKind && word[0] == '+') {
      t.add |= bit;
    } else if (firstKind && word[0] == '*') {
      t.refill |= bit;
    } else {
      Problem(problems, "unknown effect " + std::string(word) + " in " + std::string(then));
    }
  }
  return t;
}

// ---------------------------------------------------------------- the table
bool MenuItem::Enabled() const {
  switch (kind) {
    // A command stays disabled until a record is bound to it. Other kinds are enabled without a
    // handler, since check and radio items can change their state on their own.
    case MenuKind::Command: return handler != nullptr;
    default: return true;
  }
}

MenuTable::MenuTable() {
  // The order here is the order of the top menus. Submenu paths are shared across the tables, so a
  // row may also hang under a submenu from an earlier table.
  const std::array tables = {FileMenuRows(),        MacroMenuRows(),      NetworkMenuRows(),
                             OperationsMenuRows(),  NetworksMenuRows(),   PartitionMenuRows(),
                             VectorMenuRows(),      PermutationMenuRows(), DrawInfoMenuRows(),
                             OptionsMenuRows(),     ToolsMenuRows()};
  Build(tables);
}

MenuTable::MenuTable(std::span<const std::span<const MenuRow>> tables, std::string_view window)
    : window_(window) {
  // Rows are built just as for the main menu; the window name matters later, when BindRecord picks
  // the names that belong to this table.
  Build(tables);
}

void MenuTable::Build(std::span<const std::span<const MenuRow>> tables) {
  std::unordered_map<std::string, size_t> byPath;
  std::unordered_map<std::string, size_t>& byName = byName_;
  for (std::span<const MenuRow> rows : tables)
    for (const MenuRow& row : rows) {
      MenuItem item;
      item.name = row.name;
      item.caption = row.caption;
      item.path = row.path;
      item.shortcut = row.shortcut;
      item.kind = row.kind;
      item.radioGroup = row.radioGroup;
      item.hidden = row.hidden;
      item.needs = row.needs;
      item.then = row.then;
      // Parsed before the row is accepted, so faults in the needs text are reported even for a row
      // that is dropped below.
      item.checks = ParseMenuChecks(row.needs, &problems_);
      item.checks.missing = row.missing;
      item.checks.size = row.size;
      item.checks.condition = row.condition;
      item.checks.messageBox = row.messageBox;
      item.effects = ParseMenuThen(row.then, &problems_);
      item.newNetwork = row.newNetwork;
      // The first row with a name wins. If a dropped row is a submenu, the rows under its path can
      // lose their parent and be dropped as well.
      if (byName.count(item.name)) {
        problems_.push_back("repeated component name " + item.name);
        continue;
      }
      size_t parent = SIZE_MAX;
      if (!item.path.empty()) {
        auto it = byPath.find(item.path);
        if (it == byPath.end()) {
          problems_.push_back("no parent " + item.path + " for " + item.name);
          continue;
        }
        parent = it->second;
        if (items_[parent].kind != MenuKind::Submenu) {
          problems_.push_back("parent of " + item.name + " is not a submenu");
          continue;
        }
        item.parent = items_[parent].name;
      }
      const std::string fullPath = item.path.empty() ? item.caption : item.path + " > " + item.caption;
      // This is the position the item gets at push_back. Every rejection comes before the maps are
      // written, so no map entry can point at a dropped row.
      const size_t index = items_.size();
      if (item.kind == MenuKind::Submenu) {
        if (byPath.count(fullPath)) {
          problems_.push_back("repeated submenu " + fullPath);
          continue;
        }
        byPath[fullPath] = index;
      }
      byName[item.name] = index;
      // The item is moved from here, so the code below uses only index and parent. Children are
      // kept as indexes, which stay valid while items_ grows.
      items_.push_back(std::move(item));
      if (parent == SIZE_MAX)
        top_.push_back(index);
      else
        items_[parent].children.push_back(index);
    }
}

const MenuItem* MenuTable::Find(std::string_view name) const {
  const auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &items_[it->second];
}

std::vector<const MenuItem*> MenuTable::TopMenus() const {
  std::vector<const MenuItem*> result;
  for (size_t i : top_) result.push_back(&items_[i]);
  return result;
}

std::vector<const MenuItem*> MenuTable::Children(const MenuItem& item) const {
  std::vector<const MenuItem*> result;
  for (size_t i : item.children) result.push_back(&items_[i]);
  return result;
}

const MenuItem* MenuTable::FindByPath(std::string_view fullPath) const {
  // Returns the first match in table order. Build refuses repeated submenu paths but not repeated
  // command captions under one parent, so Find by name is the exact lookup.
  for (const MenuItem& item : items_) {
    const std::string p = item.path.empty() ? item.caption : item.path + " > " + item.caption;
    if (p == fullPath) return &item;
  }
  return nullptr;
}

namespace {

// The slot number of a recent-file item ("Prog1".."Prog10") or a user-program item
// ("EP11".."EP251"), 0 for other items.
int SlotNumber(const std::string& name, std::string_view prefix, std::string_view suffix,
               int count) {
  // The size test leaves at least one character for the digits. "EP111" with suffix "1" leaves
  // "11" and gives slot 11, while "EP1" is too short and gives 0.
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  int32_t n = 0;
  // Turning the number back into text must give the same digits, so a name with "01" is not taken
  // for slot 1.
  if (!TryValInt(digits, n) || n < 1 || n > count || IntStr(n) != digits) return 0;
  return n;
}

}  // namespace

std::string MenuTable::ShownCaption(const MenuItem& item) const {
  if (const int n = SlotNumber(item.name, "Prog", "", RecentFileList::Size)) {
    if (RecentFiles().Shown(n)) return RecentFiles().Caption(n);
    return item.caption;
  }
  if (const int s = SlotNumber(item.name, "EP", "1", UserProgramSlotCount)) {
    // Slots count from 1 and the programs from 0. A visible program in slot 3 is shown as "3. "
    // and its name.
    const UserProgram& program = UserPrograms()[s - 1];
    if (program.visible) return IntStr(s) + ". " + program.name;
    return item.caption;
  }
  const std::string& remembered = CommandMemory().Caption(item.name);
  // A caption remembered by CommandMemory takes precedence over the one in the table.
  return remembered.empty() ? item.caption : remembered;
}

bool MenuTable::Visible(const MenuItem& item) const {
  // Slot items are answered before the hidden flag is read, so a row marked Hidden in the table
  // can still appear once its slot is in use.
  if (const int n = SlotNumber(item.name, "Prog", "", RecentFileList::Size))
    return RecentFiles().Shown(n);
  if (const int s = SlotNumber(item.name, "EP", "1", UserProgramSlotCount))
    return UserPrograms()[s - 1].visible;
  return !item.hidden && CommandMemory().Visible(item.name);
}

bool MenuTable::Checked(const MenuItem& item) const {
  if (const bool* flag = OptionFlagOf(item.name)) return *flag;
  return CommandMemory().Checked(item.name);
}

void MenuTable::BindRecord(const CommandRecord& record) {
  for (std::string_view name : record.items) {
    // Items qualified by another window bind in that window's menu.
    if (ItemWindow(name) != window_) continue;
    const auto it = byName_.find(std::string(ItemComponent(name)));
    if (it == byName_.end()) {
      problems_.push_back("No menu item to bind: " + std::string(name));
      continue;
    }
    // Keeps the address of the record, which must therefore outlive the table. If two records name
    // the same item, the one bound last stays.
    items_[it->second].handler = &record;
  }
}

void MenuTable::BindRecords() {
  for (const CommandRecord* record : CommandRecords()) BindRecord(*record);
}

// ---------------------------------------------------------------- the frame

kaz SecondNetworkObject() { return SecondNetwork(); }
kazclu SecondPartitionObject() { return SelectedSecondPartition(); }
kazclu ThirdPartitionObject() { return SelectedThirdPartition(); }
kazvec SecondVectorObject() { return SelectedSecondVector(); }
kazclu SecondPermutationObject() {
  const SelectorModel& s = MainSelectors().Drugiperm;
  // The object is found by the label shown in the selector, and a selector that is not visible
  // counts as no second permutation.
  return s.visible ? FindByLabel(PermutationList, s.text) : nullptr;
}

bool CheckMenuObjects(const MenuChecks& checks) {
  auto fail = [&](const std::string& text) {
    // With an empty text the check still fails, but nothing is shown.
    if (!text.empty()) {
      if (checks.messageBox)
        ShowMessage(text);
      else
        ShowWarning(text);
    }
    return false;
  };
  // Presence is tested first, so the size comparison below never meets a missing object: each
  // equalSize bit is in objects too.
  for (const Letter& l : kLetters)
    if ((checks.objects & l.bit) && !Present(l.bit)) return fail(checks.missing);
  if (checks.anyOf) {
    bool any = false;
    for (const Letter& l : kLetters)
      if ((checks.anyOf & l.bit) && Present(l.bit)) any = true;
    if (!any) return fail(checks.missing);
  }
  // Marks that no size has been read yet; 0 can't serve for that, because it is a possible
  // dimension.
  bool first = true;
  int32_t dimension = 0;
  for (const Letter& l : kLetters) {
    if (!(checks.equalSize & l.bit)) continue;
    const int32_t d = Dimension(l.bit);
    if (!first && d != dimension) return fail(checks.size.empty() ? checks.missing : checks.size);
    dimension = d;
    first = false;
  }
  for (const ConditionWord& w : kConditions) {
    if (!(checks.conditions & w.bit) || Holds(w.bit, checks.firstObject)) continue;
    if (!checks.condition.empty()) return fail(checks.condition);
    const std::string own = OwnConditionText(w.bit);
    // A "2mode" row without a condition text shows "Selected network is not a 2-Mode network.";
    // conditions with no text of their own show the missing text.
    return fail(own.empty() ? checks.missing : own);
  }
  return true;
}

bool RunItemOf(MenuTable& menu, std::string_view name) {
  const MenuItem* item = menu.Find(name);
  if (!item) return false;
  switch (item->kind) {
    case MenuKind::Submenu:
    case MenuKind::Separator: return false;
    case MenuKind::Check:
    case MenuKind::Radio: {
      // The state changes first, so a bound handler already sees the new setting. The result is
      // true whether or not a handler exists.
      ApplyOption(*item, menu);
      if (item->handler) {
        MenuRun run(*item);
        item->handler->ask(run);
      }
      return true;
    }
    case MenuKind::Command: break;
  }
  return RunCommandItem(*item);
}

bool RunCommandItem(const MenuItem& item) {
  if (!item.handler || !CheckMenuObjects(item.checks)) return false;
  // Must be taken before the handler runs, or ShowResults would compare the new objects with
  // themselves and add no labels.
  const CurrentSnapshot before;
  MenuRun run(item);
  const bool ok = InCommandFrame([&] { return item.handler->ask(run); }, "Not enough memory!");
  // After a failed or cancelled run the selectors are left untouched.
  if (ok) ShowResults(item, run, before);
  return ok;
}

}  // namespace omrex
