// Records of items that only change what the menu remembers: the option items with an
// effect beyond their check mark and the values kept in captions (the travelling-salesman
// options). The delimiters and the located outside programs are the Tools' own
// (tools_commands.cpp).
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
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
  if (item->negativeWarning != nullptr && value < 0) {
    ShowWarning(item->negativeWarning);
    return false;
  }
  CommandMemory().SetCaptionValue(run.item, IntStr(value));
  return true;
}

constexpr std::string_view kAmongLinkedItems[] = {"amongconn1"};

const CommandRecord kRecords[] = {
    {.items = kAmongLinkedItems, .ask = AmongLinkedVertices},
    {.items = kCaptionItemNames, .ask = CaptionValue},
};

}  // namespace

std::span<const CommandRecord> OptionItemCommands() { return kRecords; }

}  // namespace omrex
