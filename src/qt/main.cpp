// Program entry: starts the Qt application (on the offscreen platform when there is no display).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/reldecl.h"

int main(int argc, char** argv) {
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--version") == 0) {
      std::printf("Omrex %s (%s)\n", OMREX_VERSION, omrex::VersionDate.c_str());
      return 0;
    }
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  omrex::ResetGlobals();
  return 0;
}
