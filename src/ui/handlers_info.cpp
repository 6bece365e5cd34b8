// Handlers of the Info menu: the Report window, the memory report and About.
#include "model/session/frontend.h"
#include "ui/memory_report.h"
#include "ui/menu_table.h"
#include "ui/shell_services.h"

namespace omrex {

void BindInfoHandlers(MenuTable& menu) {
  menu.Bind("ShowReportWindow1", [](MenuRun&) {
    UI().ShowReportWindow();
    return true;
  });
  menu.Bind("Memory1", [](MenuRun&) {
    MemoryMenuReport();
    return true;
  });
  menu.Bind("About1", [](MenuRun&) {
    if (!Shell().showAboutWindow) return false;
    Shell().showAboutWindow();
    return true;
  });
}

}  // namespace omrex
