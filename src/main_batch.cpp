// Program entry of a build without Qt.
#include <cstdio>
#include <cstring>

#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "ui/startup.h"

namespace {

int RunProgram(int argc, char** argv) {
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--version") == 0) {
      std::printf("Omrex %s (%s)\n", OMREX_VERSION, omrex::VersionDate.c_str());
      return 0;
    }
  }
  omrex::ResetGlobals();
  if (argc > 1) {
    std::fprintf(stderr,
                 "This build of Omrex has no Qt front end and opens no files; build it with "
                 "-DOMREX_BUILD_QT=ON.\n");
    return 1;
  }
  return 0;
}

}  // namespace

// Memory that runs out ends the program with "Not enough memory." and 1.
int main(int argc, char** argv) { return omrex::InProgramFrame(RunProgram, argc, argv); }
