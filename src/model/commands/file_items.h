// The File menu's items that read, write, rename and dispose of objects and project files
// are served by the records of the lines they log (Read1 by RDN's, Save2 by WN's, ...).
// Their handlers belong to the program shell above this layer: the shell installs one
// handler of these items by component name, which the records' ask calls.
#pragma once

#include <string_view>

#include "model/replay/command_record.h"

namespace omrex {

// Runs the File menu item of that component name; true when it ran.
using FileItemHandler = bool (*)(std::string_view item);

// Installs the shell's handler (nullptr removes it).
void InstallFileItemHandler(FileItemHandler handler);

// The ask of a File menu item's record: the installed handler of run.item; false without
// one.
bool AskFileItem(CommandRun& run);

}  // namespace omrex
