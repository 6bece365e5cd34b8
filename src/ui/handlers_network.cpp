// Handlers of the Network menu whose workers are built: components and the partitions and
// orderings of acyclic networks.
#include <array>

#include "analysis/acyclic.h"
#include "analysis/components.h"
#include "model/session/dialogs.h"
#include "ui/handlers_common.h"
#include "ui/menu_table.h"

namespace omrex {
namespace {

// The names must stay equal to those given to AskTagInteger below, since the name ties a start
// value to its question.
constexpr std::array kStartRows = {
    MenuItemStart{"Strong1", 1},          // minimum component size
    MenuItemStart{"Weak1", 1},
    MenuItemStart{"StrongPeriodic1", 1},
};

constexpr const char* kNotAcyclic = "Network is not acyclic.";

// kind 1 strong, 2 weak.
MenuHandler ComponentsOf(const char* item, const char* caption, uint8_t kind) {
  // Copies item, caption and kind, because the handler runs after this function has returned. The
  // two pointers must therefore point to text that lasts, as the literals given in
  // BindNetworkHandlers do.
  return [=](MenuRun&) {
    int32_t minimum = 0;
    if (!AskTagInteger(item, caption, "Minimum Size", minimum)) return false;
    Components(CurrentPartition, kind, minimum, true);
    return true;
  };
}

bool StrongPeriodicComponents(MenuRun&) {
  int32_t minimum = 0;
  // When the question returns false, the command ends here as not done and no components are
  // computed.
  if (!AskTagInteger("StrongPeriodic1", "Strong-Periodic Components", "Minimum Size", minimum))
    return false;
  PeriodicStrongComponents(minimum);
  return true;
}

}  // namespace

void BindNetworkHandlers(MenuTable& menu) {
  AddMissingStartRows(kStartRows);
  menu.Bind("Weak1", ComponentsOf("Weak1", "Weak Components", 2));
  menu.Bind("Strong1", ComponentsOf("Strong1", "Strong Components", 1));
  menu.Bind("StrongPeriodic1", StrongPeriodicComponents);
  menu.Bind("Acyclic1", [](MenuRun&) {
    // A result above 0 counts as success; 0 or less brings up the warning and reports the command
    // as failed.
    if (DepthPartition(CurrentPartition) > 0) return true;
    ShowWarning(kNotAcyclic);
    return false;
  });
  menu.Bind("StoreSourceVerticestoPartition1", [](MenuRun&) {
    // No result is tested here, so the command counts as done once the call returns.
    SelectSources();
    return true;
  });
  menu.Bind("SelectSinkVertices1", [](MenuRun&) {
    SelectSinks();
    return true;
  });
  menu.Bind("opologicalSort1", [](MenuRun&) {
    if (TopologicalOrdering()) return true;
    ShowWarning(kNotAcyclic);
    return false;
  });
}

}  // namespace omrex
