// An object window's "Append to Report" and "Save As": its listing under its caption.
#pragma once

#include <string>

#include "model/session/report.h"

namespace omrex {

// The window's listing (its memo) under its caption: to the report without a file name
// ("Append to Report"), else to fileName ("Save As").
template <class WindowModel>
bool SaveWindowListing(const std::string& name, const WindowModel& w, const std::string& fileName) {
  return SaveStringsOrToReport({name, w.caption}, w.memo, fileName);
}

}  // namespace omrex
