// Handlers of items that only change what the menu remembers: the option items with an
// effect beyond their check mark and the values kept in captions (the travelling-salesman
// options). The delimiters and the located outside programs are the Tools' own
// (BindToolsHandlers).
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/menu_table.h"
#include "ui/settings.h"

namespace omrex {
namespace {

// Among all linked Vertices only: the items Undirected and Report Matrix are shown exactly
// while it is unchecked.
bool AmongLinkedVertices(MenuRun&) {
  const bool on = CommandMemory().Checked("amongconn1");
  CommandMemory().SetVisible("UpperTriangleonly1", !on);
  CommandMemory().SetVisible("ReportMatrix1", !on);
  return true;
}

// A value kept in the item's caption after its fixed prefix: the at most 10 characters
// after the prefix, read as an integer (0 when they are not one). A count refuses a
// negative answer with its warning.
MenuHandler CaptionValue(const char* prompt, const char* negativeWarning = nullptr) {
  return [prompt, negativeWarning](MenuRun& run) {
    int32_t value = 0;
    if (!TryValInt(CodePointPrefix(CommandMemory().CaptionValue(run.item.name), 10), value))
      value = 0;
    if (!InputInteger("Input", prompt, value)) return false;
    if (negativeWarning != nullptr && value < 0) {
      ShowWarning(negativeWarning);
      return false;
    }
    CommandMemory().SetCaptionValue(run.item.name, IntStr(value));
    return true;
  };
}

}  // namespace

void BindOptionHandlers(MenuTable& menu) {
  menu.Bind("amongconn1", AmongLinkedVertices);
  menu.Bind("Diagonal1", CaptionValue("New diagonal value"));
  menu.Bind("AdditionalVertices01", CaptionValue("Number of additional vertices",
                                                  "Number of additional vertices must not be negative."));
  menu.Bind("ValueofAdditionalvertice1", CaptionValue("Value of additional lines"));
  menu.Bind("ChangeLinrValue0to01", CaptionValue("Change line value 0 to"));
}

}  // namespace omrex
