#include "qt/qt_messages.h"

#include <cstdio>

namespace omrex {

namespace {

QtMessageHandler previousHandler = nullptr;

void FilteredHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!KeepQtMessage(type, text)) return;
  if (previousHandler != nullptr) {
    previousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

}  // namespace

bool KeepQtMessage(QtMsgType type, const QString& text) {
  // Qt then uses a private directory of its own in the temporary directory; a runtime
  // directory that exists with the wrong owner or permissions is still reported.
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
    return false;
  return true;
}

void InstallQtMessageFilter() {
  const QtMessageHandler previous = qInstallMessageHandler(FilteredHandler);
  if (previous != FilteredHandler) previousHandler = previous;
}

}  // namespace omrex
