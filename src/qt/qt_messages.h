// Qt's own messages on standard error. Qt reports some facts about the environment that
// are no fault of the program and that it works around by itself (no XDG_RUNTIME_DIR: it
// takes a directory of its own); a batch run prints the program's warnings only, so these
// notices are dropped. Every other message of Qt goes on to the handler that was installed
// before.
#pragma once

#include <QString>
#include <QtGlobal>

namespace omrex {

// False for the notices of Qt that are dropped.
bool KeepQtMessage(QtMsgType type, const QString& text);

// Installs the filter in front of the current message handler. Call it before the
// application object is made, since Qt reports its environment while it starts.
void InstallQtMessageFilter();

}  // namespace omrex
