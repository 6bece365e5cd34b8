// The file dialog with a filter list: the shell's entry (model/session/shell.h) or the
// Frontend's choosers.
#pragma once

#include <string>

#include "model/session/shell.h"

namespace omrex {

// The file dialog of a request through the installed service, or the Frontend's.
std::string ChooseFileWithFilter(FileDialogRequest& request);

}  // namespace omrex
