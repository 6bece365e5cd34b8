// Handlers of items that only change what the menu remembers: the option items with an
// effect beyond their check mark, the values kept in captions (the travelling-salesman
// options, the delimiters) and the located outside programs.
#include <filesystem>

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
// after the prefix, read as an integer (0 when they are not one).
MenuHandler CaptionValue(const char* prompt) {
  return [prompt](MenuRun& run) {
    int32_t value = 0;
    if (!TryValInt(CodePointPrefix(CommandMemory().CaptionValue(run.item.name), 10), value))
      value = 0;
    if (!InputInteger("Input", prompt, value)) return false;
    CommandMemory().SetCaptionValue(run.item.name, IntStr(value));
    return true;
  };
}

MenuHandler Delimiter(const char* caption, const char* prefix) {
  return [=](MenuRun& run) {
    int32_t t = CommandMemory().Tag(run.item.name);
    if (!InputIntegerInRange(caption, "1-Tab, 2-Semicolon, 3-Comma, 4-Space", t, {1, 4}))
      return false;
    CommandMemory().SetTag(run.item.name, t);
    CommandMemory().SetCaption(run.item.name, DelimiterCaption(prefix, t));
    return true;
  };
}

// Locating an outside program: the open dialog starts in the folder of the path the item
// holds; the chosen file's full name becomes the item's Hint, Cancel keeps it.
MenuHandler Locate(const char* filter) {
  return [filter](MenuRun& run) {
    const std::filesystem::path current(CommandMemory().Hint(run.item.name));
    const std::string chosen =
        UI().ChooseOpenFile(run.item.caption, filter, current.parent_path().string());
    if (chosen.empty()) return false;
    CommandMemory().SetHint(run.item.name, std::filesystem::absolute(chosen).string());
    return true;
  };
}

}  // namespace

void BindOptionHandlers(MenuTable& menu) {
  menu.Bind("amongconn1", AmongLinkedVertices);
  menu.Bind("Diagonal1", CaptionValue("New diagonal value"));
  menu.Bind("AdditionalVertices01", CaptionValue("Number of additional vertices"));
  menu.Bind("ValueofAdditionalvertice1", CaptionValue("Value of additional lines"));
  menu.Bind("ChangeLinrValue0to01", CaptionValue("Change line value 0 to"));
  menu.Bind("Ascii1", Delimiter("Delimiter when using ASCII files", "ASCII: "));
  menu.Bind("UTF81", Delimiter("Delimiter when using UTF8 files", "UTF8: "));
  menu.Bind("LocateRGui1", Locate("*.*|*.*"));
  menu.Bind("LocateSPSS1", Locate("*.exe|*.exe|*.*|*.*"));
  menu.Bind("LocateExcel1", Locate("excel.exe|excel.exe|*.*|*.*"));
  menu.Bind("WebBrowser1", Locate("*.exe | *.exe"));
}

}  // namespace omrex
