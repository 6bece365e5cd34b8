/*
 * Holds the logic behind the options window without touching its widgets: controls are addressed
 * by component name, and each name is mapped to a field of the shared OptionsModel that Options()
 * returns. A click function asks or takes the new value, checks it and stores it; the matching
 * state or text function reads it back for display. OptionsControlShown derives from the same
 * model, and from the current network, which controls are visible, so its answers can change after
 * a click. Work that needs the window or other modules goes through Shell() hooks and registered
 * button handlers, which may be unset.
 */
#include "ui/options_window_handlers.h"

#include <array>
#include <map>

#include "model/session/selectors.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/text/text_routines.h"
#include "ui/menu_table.h"
#include "model/session/shell.h"

namespace omrex {
namespace {

using O = OptionsModel;

// A plain check box: its model field.
struct BoxField {
  const char* name;
  // A pointer to member, so one table serves both writing in OptionsCheckBoxClick and reading in
  // OptionsCheckBoxState.
  bool O::*field;
};
// Only boxes whose click does nothing but store the flag belong here. Boxes with side effects or
// setters are handled by name before this table is searched. Component and field names may differ:
// "CheckBox2" stores AutoReport.
constexpr std::array kPlainBoxes = {
    BoxField{"CheckBox17", &O::CheckBox17},
    BoxField{"EqualVertexLabelsCheck", &O::EqualVertexLabelsCheck},
    BoxField{"EqualLineLabelsCheck", &O::EqualLineLabelsCheck},
    BoxField{"CheckBox2", &O::AutoReport},
    BoxField{"CheckBox3", &O::GedcomPgraph},
    BoxField{"CheckBox8", &O::PgraphLabels},
    BoxField{"CheckBox10", &O::BipartitePgraph},
    BoxField{"CheckBox9", &O::OreMaleFemaleRelations},
    BoxField{"CheckBox19", &O::OreGodparentRelation},
    BoxField{"IgnoreMissing", &O::IgnoreMissing},
    BoxField{"ScientificFormat", &O::ScientificFormat},
    BoxField{"CheckBox4", &O::CheckBox4},
    BoxField{"CheckBox5", &O::CheckBox5},
    BoxField{"CheckBox6", &O::CheckBox6},
    BoxField{"CheckBox16", &O::CheckBox16},
    BoxField{"CheckBox7", &O::CheckBox7},
    BoxField{"CheckBox11", &O::CheckBox11},
    BoxField{"CheckBox14", &O::CheckBox14},
    BoxField{"ProdHier", &O::ProdHier},
    BoxField{"CheckBox15", &O::CheckBox15},
    BoxField{"CheckBox20", &O::CheckBox20},
    BoxField{"RelaxedBalance", &O::RelaxedBalance},
    BoxField{"CheckBox18", &O::CheckBox18},
    BoxField{"RelPrespec", &O::RelPrespec},
    BoxField{"Use2ndP", &O::Use2ndP},
    BoxField{"Use3rdP", &O::Use3rdP},
    BoxField{"Use1stV", &O::Use1stV},
    BoxField{"Use2ndV", &O::Use2ndV},
    BoxField{"DiamondsinGrayScale1", &O::DiamondsinGrayScale1},
    BoxField{"DifferentShapeforNegativeValues1", &O::DifferentShapeforNegativeValues1},
    BoxField{"LongLabelsonTopRight1", &O::LongLabelsonTopRight1},
    BoxField{"WidthofBoundaryLine1", &O::WidthofBoundaryLine1},
    BoxField{"LargeSquaresDiamonds1", &O::LargeSquaresDiamonds1},
    BoxField{"UsePartitionColorsforVertexLabels1", &O::UsePartitionColorsforVertexLabels1},
    BoxField{"OnlyBlackBorders1", &O::OnlyBlackBorders1},
};

// The pointer refers to the constant table, so it stays valid for the whole run; nullptr means the
// name is not a plain box.
const BoxField* PlainBox(std::string_view name) {
  for (const BoxField& b : kPlainBoxes)
    if (name == b.name) return &b;
  return nullptr;
}

constexpr const char* kCoordinatesWarning =
    "Coordinates cannot be saved if vertices labels are not saved!";
constexpr std::string_view kCheckListPrefix = "CheckListBox1.";

// The row of a "CheckListBox1.<row>" name; -1 for other names.
int CheckListRow(std::string_view name) {
  if (name.substr(0, kCheckListPrefix.size()) != kCheckListPrefix) return -1;
  int32_t row = -1;
  // Text that is not a number, a negative row and a row past the end all give -1, so callers can
  // index CheckListBox1 with any result of 0 or more. With four rows, "CheckListBox1.3" gives 3
  // and "CheckListBox1.4" gives -1.
  if (!TryValInt(name.substr(kCheckListPrefix.size()), row) || row < 0 ||
      row >= static_cast<int32_t>(Options().CheckListBox1.size()))
    return -1;
  return row;
}

// A dendrogram field: the number asked pre-filled with the field read as an integer; above
// 0 it is stored, 0 stores the default text, a negative answer changes nothing.
bool DendrogramInteger(std::string& field, const char* caption, const char* prompt,
                       const char* defaultText) {
  int32_t value = ValInt(field);
  if (!InputInteger(caption, prompt, value)) return false;
  // False tells the caller that nothing was stored, the same answer as for a cancelled dialog.
  if (value < 0) return false;
  // An answer of 12 is stored as "12". An answer of 0 stores defaultText, which is "Default" for
  // most fields but "10" for the label length.
  field = value > 0 ? IntStr(value) : defaultText;
  return true;
}

bool DendrogramReal(std::string& field, const char* caption, const char* prompt) {
  double x = ValInt(field);
  if (!InputReal(caption, prompt, x, 6)) return false;
  if (x < 0) return false;
  // Two decimals are kept, so 2.5 is stored as "2.50"; 0 stores the word "Default" rather than a
  // number.
  field = x > 0 ? RealStr(x, 0, 2) : "Default";
  return true;
}

// Here 0 has no special meaning: whether it is allowed depends on the range alone, and it is
// stored as "0".
bool IntegerField(std::string& field, const char* caption, const char* prompt, IntRange range) {
  int32_t value = ValInt(field);
  if (!InputIntegerInRange(caption, prompt, value, range)) return false;
  field = IntStr(value);
  return true;
}

bool RealField(std::string& field, const char* caption, RealRange range, int decimals) {
  double x = ValDouble(field);
  if (!InputRealBetween(caption, x, range)) return false;
  // The stored text is what later reads see, so decimals sets the precision that survives: with 2,
  // an alpha of 0.05 becomes "0.05", while further digits are lost.
  field = RealStr(x, 0, decimals);
  return true;
}

bool CountField(int& field, const char* caption, const char* prompt) {
  int32_t value = field;
  // Counts have to be positive; 0 or less leaves the old value in place and gives false.
  if (!InputInteger(caption, prompt, value) || value <= 0) return false;
  field = value;
  return true;
}

// No range is checked: any number the dialog accepts is stored, negative ones included. The field
// keeps the full value, and decimals goes only to the dialog.
bool RealOption(double& field, const char* caption, const char* prompt, int decimals) {
  double x = field;
  if (!InputReal(caption, prompt, x, decimals)) return false;
  field = x;
  return true;
}

}  // namespace

const std::vector<std::string>& OptionsPanelNames() {
  static const std::vector<std::string> names = {
      "RadioGroup1", "GroupBox1", "GroupBox2", "GroupBox3",      "Panel32a",
      "Panel40",     "Panel41",   "relconst",  "SignedOptions", "GroupBox4"};
  return names;
}

bool ShowOptionsPanel(const std::string& panel, const std::string& caption) {
  // The hook is empty until a window installs it; calling an empty std::function would throw, so
  // false is returned instead.
  if (!Shell().showOptionsPanel) return false;
  Shell().showOptionsPanel(panel, caption);
  return true;
}

// The first five fields are numbers in the model and are formatted here; the others are already
// kept as text and come back unchanged. An unknown name gives an empty string.
std::string OptionsFieldText(std::string_view field) {
  const OptionsModel& o = Options();
  if (field == "MaskEdit2") return RealStr(o.ReadLinesThreshold, 10, 4);
  if (field == "MaskEdit1") return IntStrW(o.MaxVerticesToDraw, 10);
  if (field == "MaskEdit3") return IntStrW(o.LargeNetworkLimit, 10);
  if (field == "Edit1") return RealStr(o.XDivZeroValue, 18, 2);
  if (field == "Edit2") return RealStr(o.ZeroDivZeroValue, 18, 2);
  const std::pair<const char*, const std::string O::*> texts[] = {
      {"Edit3", &O::Edit3},   {"Edit4", &O::Edit4},   {"Edit6", &O::Edit6},
      {"Edit7", &O::Edit7},   {"Edit8", &O::Edit8},   {"Edit5", &O::Edit5},
      {"Edit9", &O::Edit9},   {"Edit15", &O::Edit15}, {"alpha", &O::alpha},
      {"Edit10", &O::Edit10}, {"Edit11", &O::Edit11}, {"Edit12", &O::Edit12},
      {"Edit13", &O::Edit13}, {"Edit14", &O::Edit14}};
  for (const auto& [name, member] : texts)
    if (field == name) return o.*member;
  return {};
}

const std::vector<std::string>& OptionsFieldNames() {
  // These names are matched as strings in OptionsFieldText and OptionsFieldClick, so a new field
  // needs an entry in all three places.
  static const std::vector<std::string> names = {
      "MaskEdit2", "MaskEdit3", "Edit1",  "Edit2",  "MaskEdit1", "Edit3",  "Edit4",
      "Edit6",     "Edit7",     "Edit8",  "Edit5",  "Edit9",     "Edit15", "alpha",
      "Edit10",    "Edit11",    "Edit12", "Edit13", "Edit14"};
  return names;
}

// True means a value was stored, so the caller can tell when the shown text needs renewing; a
// cancelled or rejected answer and an unknown field give false.
bool OptionsFieldClick(std::string_view field) {
  OptionsModel& o = Options();
  if (field == "MaskEdit2")
    return RealOption(o.ReadLinesThreshold, "Input new threshold", "New threshold for reading lines", 6);
  if (field == "MaskEdit1")
    return CountField(o.MaxVerticesToDraw, "Input new threshold", "Highest number of vertices to draw");
  if (field == "MaskEdit3")
    return CountField(o.LargeNetworkLimit, "Input number of vertices", "Limit for Large Network");
  if (field == "Edit1") return RealOption(o.XDivZeroValue, "Input new result", "x / 0 =", 2);
  if (field == "Edit2") return RealOption(o.ZeroDivZeroValue, "Input new result", "0 / 0 =", 2);
  if (field == "Edit3") return DendrogramInteger(o.Edit3, "Input step", "Vertical step (0=default)", "Default");
  if (field == "Edit4") return DendrogramInteger(o.Edit4, "Input height", "Fontsize (0=default)", "Default");
  if (field == "Edit6")
    return DendrogramInteger(o.Edit6, "Input dendrogram start", "Dendrogram start at (0=default)", "Default");
  if (field == "Edit7")
    return DendrogramInteger(o.Edit7, "Input dendrogram width", "Total dendrogram width (0=default)",
                             "Default");
  if (field == "Edit8") return DendrogramInteger(o.Edit8, "Input line width", "Line width (0=default)", "Default");
  if (field == "Edit15")
    return DendrogramInteger(o.Edit15, "Length of label", "Input length of label (0=default)", "10");
  if (field == "Edit5")
    return DendrogramReal(o.Edit5, "Input minimum distance", "Start drawing dendrogram at distance (0=default)");
  if (field == "Edit9")
    return DendrogramReal(o.Edit9, "Input maximum distance", "Stop drawing dendrogram at distance (0=default)");
  if (field == "alpha") return RealField(o.alpha, "Input alpha", {0.0, 1.0}, 2);
  if (field == "Edit10")
    return IntegerField(o.Edit10, "Number of repetitions", "Input number of repetitions", {1, 10000000});
  if (field == "Edit11")
    return IntegerField(o.Edit11, "Min size of (Row) Clusters", "for 1-mode and 2-mode networks", {0, 100000});
  if (field == "Edit12")
    return IntegerField(o.Edit12, "Min size of Col Clusters", "for 2-mode networks only", {0, 100000});
  if (field == "Edit13") return IntegerField(o.Edit13, "Input number of Null blocks", "", {0, 100000});
  if (field == "Edit14") return RealField(o.Edit14, "Penalty for small Null blocks", {0.0, 1000000.0}, 6);
  return false;
}

bool OptionsCheckBoxClick(std::string_view box, bool checked) {
  OptionsModel& o = Options();
  if (box == "CheckBox1") {
    o.SaveVertexLabels = checked;
    // Keeps the rule that CheckBox12 is on only while vertex labels are saved: switching the
    // labels off takes CheckBox12 with it, with a warning only if it was on.
    if (!checked && o.CheckBox12) {
      ShowWarning(kCoordinatesWarning);
      o.CheckBox12 = false;
    }
    return true;
  }
  if (box == "CheckBox12") {
    if (checked && !o.SaveVertexLabels) {
      ShowWarning(kCoordinatesWarning);
      o.CheckBox12 = false;
      // True although the click was refused: the result says that the box is known, not that it
      // took the new state. The caller has to read the state back through OptionsCheckBoxState.
      return true;
    }
    o.CheckBox12 = checked;
    return true;
  }
  if (box == "SaveUnicode") {
    o.SetSaveUnicode(checked);
    return true;
  }
  if (box == "withBom") {
    o.SetWithBom(checked);
    return true;
  }
  if (box == "CheckBox13") {
    o.CheckBox13 = checked;
    // Checking forces ProdHier on, and OptionsControlShown hides that box while CheckBox13 is
    // checked. Unchecking shows it again but leaves ProdHier on.
    if (checked) o.ProdHier = true;
    return true;
  }
  if (const int row = CheckListRow(box); row >= 0) {
    o.CheckListBox1[static_cast<size_t>(row)] = checked;
    return true;
  }
  if (const BoxField* b = PlainBox(box)) {
    o.*(b->field) = checked;
    return true;
  }
  return false;
}

bool OptionsCheckBoxState(std::string_view box) {
  const OptionsModel& o = Options();
  if (box == "CheckBox1") return o.SaveVertexLabels;
  if (box == "CheckBox12") return o.CheckBox12;
  if (box == "SaveUnicode") return o.SaveUnicode();
  if (box == "withBom") return o.withBom();
  if (box == "CheckBox13") return o.CheckBox13;
  if (const int row = CheckListRow(box); row >= 0) return o.CheckListBox1[static_cast<size_t>(row)];
  if (const BoxField* b = PlainBox(box)) return o.*(b->field);
  return false;
}

bool OptionsControlShown(std::string_view control) {
  const OptionsModel& o = Options();
  const bool rb = o.RelaxedBalance, rp = o.RelPrespec;
  // Without a current network this is false, so controls for one-mode networks stay hidden,
  // whereas Edit12 below is shown both without a network and for a two-mode one.
  const bool oneMode = CurrentNetwork && CurrentNetwork->dimen2 == 0;
  if (control == "withBom") return o.SaveUnicode();
  if (control == "CheckBox14") return o.CheckBox11;
  if (control == "ProdHier") return !o.CheckBox13;
  if (control == "CheckBox20") return !o.CheckBox5;
  if (control == "RelPrespec") return rb;
  if (control == "Edit14" || control == "Label19") return rb;
  // Edit13 and StringGrid1 exclude each other: both need RelaxedBalance, but RelPrespec hides the
  // first and shows the second.
  if (control == "Edit13" || control == "Label18") return rb && !rp;
  if (control == "RadioGroup2" || control == "CheckBox18") return rb && !rp && oneMode;
  if (control == "StringGrid1" || control == "GroupBox5") return rb && rp;
  if (control == "Edit12" || control == "Label17") return !CurrentNetwork || CurrentNetwork->dimen2 != 0;
  // Controls without a rule, unknown names included, count as shown.
  return true;
}

const std::vector<std::string>& OptionsCheckBoxNames() {
  // Built once on first use: the specially handled boxes first, then the plain table in its order,
  // so a box added to kPlainBoxes appears here by itself. The rows of CheckListBox1 are not
  // listed.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"CheckBox1", "CheckBox12", "CheckBox13", "SaveUnicode", "withBom"};
    for (const BoxField& b : kPlainBoxes) n.push_back(b.name);
    return n;
  }();
  return names;
}

bool OptionsRadioClick(std::string_view group, int row) {
  OptionsModel& o = Options();
  // Rows count from 0, so with a count of 3 the rows 0 to 2 are stored, while -1 and 3 are refused
  // and leave the field unchanged.
  auto set = [row](int& field, int count) {
    if (row < 0 || row >= count) return false;
    field = row;
    return true;
  };
  if (group == "RadioGroup1") return set(o.ShrinkConnectionType, 11);
  if (group == "RadioGroup2") return set(o.RadioGroup2, 3);
  if (group == "RadioGroup3") return set(o.RadioGroup3, 6);
  if (group == "method") return set(o.method, 3);
  if (group == "Strategy") return set(o.Strategy, 3);
  return false;
}

int OptionsRadioIndex(std::string_view group) {
  const OptionsModel& o = Options();
  if (group == "RadioGroup1") return o.ShrinkConnectionType;
  if (group == "RadioGroup2") return o.RadioGroup2;
  if (group == "RadioGroup3") return o.RadioGroup3;
  if (group == "method") return o.method;
  if (group == "Strategy") return o.Strategy;
  // No group can store -1 through OptionsRadioClick, so it marks an unknown group clearly.
  return -1;
}

// Returns a reference to the slot so that other code can install a handler by assignment.
// References into a std::map survive later insertions, so a kept one stays valid.
OptionsButtonHandlerFn& OptionsButtonHandler(std::string_view button) {
  static std::map<std::string, OptionsButtonHandlerFn, std::less<>> handlers;
  auto it = handlers.find(button);
  // The first request for a name adds an empty slot, even when it comes from a mere click.
  if (it == handlers.end()) it = handlers.emplace(std::string(button), OptionsButtonHandlerFn()).first;
  return it->second;
}

bool OptionsButtonClick(std::string_view button) {
  const OptionsButtonHandlerFn& handler = OptionsButtonHandler(button);
  // An empty slot gives false without being called; otherwise the handler's own result is passed
  // on.
  return handler && handler();
}

bool OptionsFilesDropped(const std::vector<std::string>& files, bool gridShown) {
  if (files.empty()) return false;
  // The whole drop is refused with one warning, before any file name is looked at.
  if (!gridShown) {
    return WarnAndFail(
        "Files can be dropped to this window only when partitioning signed networks using "
        "prespecifications is active.");
  }
  bool ok = true;
  for (const std::string& file : files) {
    // A rejected file only clears ok; the loop goes on, so good files in the same drop are still
    // loaded and the result is true only if every one succeeded.
    if (!FileNameAccepted(file)) {
      ok = false;
      continue;
    }
    std::string tail = file.size() >= 3 ? file.substr(file.size() - 3) : file;
    // Only ASCII letters are raised, so the test does not depend on the locale and bytes of UTF-8
    // characters stay as they are: "sml" and "Sml" both become "SML".
    for (char& c : tail)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (tail != "SML") {
      ShowWarning("Only SML files can be dropped to this window.");
      ok = false;
      continue;
    }
    // A hook that is not installed counts as a failed load. Files are loaded in the order given.
    if (!Shell().loadSignedModel || !Shell().loadSignedModel(file)) ok = false;
  }
  return ok;
}

AppearanceDialogSet& AppearanceDialogs() {
  // Created on first call and shared by all callers, so what one of them sets through the
  // reference is seen by the others.
  static AppearanceDialogSet dialogs;
  return dialogs;
}

}  // namespace omrex
