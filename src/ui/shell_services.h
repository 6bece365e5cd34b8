// The file dialog with a filter list: the shell's entry (model/session/shell.h) or the
// Frontend's choosers (ChooseFileWithFilter, declared there).
#pragma once

#include "model/session/shell.h"
