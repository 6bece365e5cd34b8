// The records of the Options menu (its panels, colours, fonts and Refresh Objects) and of
// the items that only change what the menu remembers: the option items with an effect
// beyond their check mark and the values kept in captions (the travelling-salesman
// options). The delimiters and the located outside programs are the Tools' own
// (tools_commands.cpp).
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/menu_table.h"
#include "ui/options_window_handlers.h"
#include "ui/shell_commands.h"

namespace omrex {
namespace {

// Among all linked Vertices only: the items Undirected and Report Matrix are shown exactly
// while it is unchecked.
bool AmongLinkedVertices(CommandRun&) {
  const bool on = CommandMemory().Checked("amongconn1");
  CommandMemory().SetVisible("UpperTriangleonly1", !on);
  CommandMemory().SetVisible("ReportMatrix1", !on);
  return true;
}

// The items that keep a value in their caption, with the prompt that asks it.
struct CaptionItem {
  std::string_view item;
  const char* prompt;
  const char* negativeWarning = nullptr;  // a count refuses a negative answer with it
};
constexpr CaptionItem kCaptionItems[] = {
    {"Diagonal1", "New diagonal value"},
    {"AdditionalVertices01", "Number of additional vertices",
     "Number of additional vertices must not be negative."},
    {"ValueofAdditionalvertice1", "Value of additional lines"},
    {"ChangeLinrValue0to01", "Change line value 0 to"},
};
constexpr auto kCaptionItemNames = ItemNamesOf(kCaptionItems);

// A value kept in the item's caption after its fixed prefix: the at most 10 characters
// after the prefix, read as an integer (0 when they are not one). A count refuses a
// negative answer with its warning.
bool CaptionValue(CommandRun& run) {
  const CaptionItem* item = nullptr;
  for (const CaptionItem& c : kCaptionItems)
    if (c.item == run.item) item = &c;
  if (!item) return false;
  int32_t value = 0;
  if (!TryValInt(CodePointPrefix(CommandMemory().CaptionValue(run.item), 10), value)) value = 0;
  if (!InputInteger("Input", item->prompt, value)) return false;
  if (item->negativeWarning != nullptr && value < 0) return WarnAndFail(item->negativeWarning);
  CommandMemory().SetCaptionValue(run.item, IntStr(value));
  return true;
}

constexpr std::string_view kAmongLinkedItems[] = {"amongconn1"};

const CommandRecord kRecords[] = {
    {.items = kAmongLinkedItems, .ask = AmongLinkedVertices},
    {.items = kCaptionItemNames, .ask = CaptionValue},
};

// The colour dialog on one colour of the options; false on Cancel.
bool ChooseColour(int32_t& colour) {
  int32_t c = colour;
  if (!AppearanceDialogs().chooseColour || !AppearanceDialogs().chooseColour(c)) return false;
  colour = c;
  if (AppearanceDialogs().appearanceChanged) AppearanceDialogs().appearanceChanged();
  return true;
}

bool ChooseFont(std::string& name) {
  OptionsModel& o = Options();
  FontChoice font{name, o.FontSize, o.ListBox1FontBold, o.ListBox1FontItalic, o.ListBox1FontColor};
  if (!AppearanceDialogs().chooseFont || !AppearanceDialogs().chooseFont(font)) return false;
  name = font.name;
  if (font.size > 0) o.FontSize = font.size;
  o.ListBox1FontBold = font.bold;
  o.ListBox1FontItalic = font.italic;
  if (IsColourValue(font.colour)) o.ListBox1FontColor = font.colour;
  if (AppearanceDialogs().appearanceChanged) AppearanceDialogs().appearanceChanged();
  return true;
}

bool ReadWritePanel(CommandRun&) { return ShowOptionsPanel("GroupBox1", "Options"); }
bool BlockmodelPanel(CommandRun&) { return ShowOptionsPanel("RadioGroup1", "Blockmodel"); }
// Networks > Fragment (First in Second): the fragment group alone; its Find button searches.
bool FragmentGroup(CommandRun&) { return ShowOptionsPanel("GroupBox2", "Searching for Fragments"); }
bool DisplayingColour(CommandRun&) { return ChooseColour(Options().DropDownColors1); }
bool EditingColour(CommandRun&) { return ChooseColour(Options().ListBox1Color); }
bool PanelColour(CommandRun&) { return ChooseColour(Options().PanelColors1); }

bool DefaultColours(CommandRun&) {
  Options().SetDefaultColours();
  if (AppearanceDialogs().appearanceChanged) AppearanceDialogs().appearanceChanged();
  return true;
}

bool ProportionalFont(CommandRun&) { return ChooseFont(Options().FontName); }
bool MonospacedFont(CommandRun&) { return ChooseFont(Options().FontMonospacedName); }

bool DefaultFonts(CommandRun&) {
  OptionsModel& o = Options();
  o.FontName = "Arial Unicode MS";
  o.FontMonospacedName = "Courier New";
  o.FontSize = 12;
  o.ListBox1FontColor = 128;
  o.ListBox1FontBold = true;
  o.ListBox1FontItalic = false;
  if (AppearanceDialogs().appearanceChanged) AppearanceDialogs().appearanceChanged();
  ShowMessage(
      "Proportional font set to Arial Unicode MS (Bold, Maroon).\nMonospaced font set to "
      "Courier New (Bold, Maroon).");
  return true;
}

bool RefreshObjects(CommandRun&) {
  RefreshObjectSelectorsNow();
  return true;
}

// Read - Write, and the Missing Values items of the Vector and Vectors menus.
constexpr std::string_view kReadWriteItems[] = {"ReadOptions1", "MissingValues1", "MissingValues2"};
constexpr std::string_view kBlockmodelItems[] = {"Blockmodel1"};
constexpr std::string_view kFragmentItems[] = {"Labeledfragment1"};
constexpr std::string_view kDisplayingItems[] = {"DropDownMenus1"};
constexpr std::string_view kEditingItems[] = {"BackGroundEdit1"};
constexpr std::string_view kPanelItems[] = {"Panels1"};
constexpr std::string_view kDefaultColourItems[] = {"DefaultColors1"};
constexpr std::string_view kProportionalFontItems[] = {"Selectfont1"};
constexpr std::string_view kMonospacedFontItems[] = {"SelectMonospacedFont1"};
constexpr std::string_view kDefaultFontItems[] = {"UseDefaultFonts1"};
constexpr std::string_view kRefreshItems[] = {"RefreshObjects1"};

const CommandRecord kMenuRecords[] = {
    {.items = kReadWriteItems, .ask = ReadWritePanel},
    {.items = kBlockmodelItems, .ask = BlockmodelPanel},
    {.items = kFragmentItems, .ask = FragmentGroup},
    {.items = kDisplayingItems, .ask = DisplayingColour},
    {.items = kEditingItems, .ask = EditingColour},
    {.items = kPanelItems, .ask = PanelColour},
    {.items = kDefaultColourItems, .ask = DefaultColours},
    {.items = kProportionalFontItems, .ask = ProportionalFont},
    {.items = kMonospacedFontItems, .ask = MonospacedFont},
    {.items = kDefaultFontItems, .ask = DefaultFonts},
    {.items = kRefreshItems, .ask = RefreshObjects},
};

}  // namespace

std::span<const CommandRecord> OptionsMenuCommands() { return kMenuRecords; }
std::span<const CommandRecord> OptionItemCommands() { return kRecords; }

}  // namespace omrex
