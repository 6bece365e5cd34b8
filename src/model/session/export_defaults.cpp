/*
 * Keeps the export defaults in one lazily built model, whose reset function is handed to a
 * StateReset, and formats the creation stamp from WallNow.
 */
#include "model/session/export_defaults.h"

#include <cstdio>
#include <chrono>
#include <ctime>

#include "model/core/clock.h"
#include "model/core/state_resets.h"

namespace omrex {

ExportDefaultsModel& ExportDefaults() {
  // Built on the first call, so even static initialisers elsewhere get a constructed model.
  static ExportDefaultsModel model;
  return model;
}

void ResetExportDefaults() { ExportDefaults().Reset(); }
namespace {
const StateReset kExportDefaultsReset(ResetExportDefaults);
}  // namespace

std::string CreationDateText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(WallNow());
  std::tm t{};
  localtime_r(&now, &t);
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900: 2 and 124 with day 5 print 03-05-2024.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d, %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace omrex
