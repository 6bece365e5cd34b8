/*
 * Start rows are filtered by name first and then added in one batch, so existing rows are not
 * passed again.
 */
#include "ui/handlers_common.h"

#include <vector>

namespace omrex {

void AddMissingStartRows(std::span<const MenuItemStart> rows) {
  std::vector<MenuItemStart> missing;
  for (const MenuItemStart& row : rows)
    if (!CommandMemory().HasRow(row.name)) missing.push_back(row);
  if (!missing.empty()) CommandMemory().AddStartRows(missing);
}

}  // namespace omrex
