// The records of the Info menu: the Report window, the memory report and About.
#include "model/session/frontend.h"
#include "ui/memory_report.h"
#include "ui/shell_commands.h"
#include "model/session/shell.h"

namespace omrex {
namespace {

bool ShowReportWindowItem(CommandRun&) {
  UI().ShowReportWindow();
  return true;
}

bool MemoryItem(CommandRun&) {
  MemoryMenuReport();
  return true;
}

// The window comes from the shell as a callback; while none is set, the item returns false instead
// of calling it.
bool AboutItem(CommandRun&) {
  if (!Shell().showAboutWindow) return false;
  Shell().showAboutWindow();
  return true;
}

constexpr std::string_view kShowReportWindowItems[] = {"ShowReportWindow1"};
constexpr std::string_view kMemoryItems[] = {"Memory1"};
constexpr std::string_view kAboutItems[] = {"About1"};

// No keyword or replay is set here, unlike in records whose items log a command line.
const CommandRecord kRecords[] = {
    {.items = kShowReportWindowItems, .ask = ShowReportWindowItem},
    {.items = kMemoryItems, .ask = MemoryItem},
    {.items = kAboutItems, .ask = AboutItem},
};

}  // namespace

// The span views a table with static storage, so it stays valid after the return.
std::span<const CommandRecord> InfoMenuCommands() { return kRecords; }

}  // namespace omrex
