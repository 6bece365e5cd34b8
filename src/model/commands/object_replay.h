// The replays that reach the object files and names: a reader's or writer's file field and
// the renaming of the current object of a kind from a command line.
#pragma once

#include <string>

namespace omrex {

class MacroLine;

// A reader's file field: "?" opens the menu's open dialog of the kind, an empty field fails
// with "Cannot open file ", any other name is read; the result of the dialog or reader.
bool ReadObjectFile(char kind, const std::string& name);
// The menu's open dialog of a kind; its result.
bool OpenObjectDialog(char kind);
// A writer's file field: "?" asks with the kind's save dialog (filter as the menu's); an
// empty answer (Cancel) ends the line, and so does an empty field (with the writers' warning).
bool WriterFileName(char kind, std::string& name);

// Renames the current object of a kind from the rest of the line (decoded) and logs the
// letter, its number, the keyword and the raw rest of the line.
void RenameFromLine(char kind, MacroLine& line);

}  // namespace omrex
