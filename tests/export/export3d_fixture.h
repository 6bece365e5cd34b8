// The fixture of the three-dimensional export tests: a small network placed by hand, the
// export defaults at their start values, and the outside readers the files are checked
// with (each test skips its check when the reader is not installed).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "draw/draw_fixture.h"
#include "model/session/export_defaults.h"

namespace omrex::test {

class Export3dTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ResetExportDefaults();
  }
  void TearDown() override {
    ResetExportDefaults();
    DrawTest::TearDown();
  }

  // Four vertices, an arc 1 -> 2, an edge 2 - 3 straight up from 2 (the head end 3 on
  // top), an arc 3 -> 4 straight down, a loop at 4.
  void Square() {
    Network(4, {{0.2, 0.2}, {0.8, 0.8}, {0.8, 0.2}, {0.8, 0.95}});
    Label(1, "one");
    Label(2, "two");
    Label(3, "three");
    Label(4, "four");
    Arc(1, 2);
    Edge(2, 3);
    Arc(3, 4);
    Arc(4, 4);
  }

  // Debian's Python, which has the Debian modules the checks use.
  static std::string PythonProgram() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  }
  // Runs a Python program on a file; its exit code (0 when it found what it checks).
  int Python(const std::string& program, const std::string& file) const {
    const std::string script = TempPath("check.py");
    std::ofstream(script) << program;
    return std::system((PythonProgram() + " '" + script + "' '" + file + "' > '" + TempPath("check.out") +
                        "' 2>&1").c_str());
  }
  std::string PythonOutput() const { return ReadFile(TempPath("check.out")); }
  static bool HavePython(const std::string& module) {
    return std::system((PythonProgram() + " -c 'import " + module + "' > /dev/null 2>&1").c_str()) == 0;
  }
  static bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
  }
  // The files of a folder (to see that no temporary was left).
  static int FilesIn(const std::string& folder) {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) count += e.is_regular_file() ? 1 : 0;
    return count;
  }
};

}  // namespace omrex::test
