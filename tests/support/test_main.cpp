#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "model/core/clock.h"
#include "model/session/session.h"
#include "support/fixture.h"

namespace omrex::test {

void OmrexTest::SetUp() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // A parameterised test's name holds a '/', which must not make a folder of its own: only
  // the scratch directory itself is removed at the end.
  std::string name = info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  dir_ = std::filesystem::temp_directory_path() /
         ("omrex_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + name);
  std::filesystem::create_directories(dir_);
  ResetSession();
  WorkDir = NetDir = ExportDir = MacroDir = ModelDir = dir_.string();
  SessionLogFileName = (dir_ / "log1.log").string();
  InstallFrontend(&ui);
}

void OmrexTest::TearDown() {
  UseSteppingClocks(std::chrono::nanoseconds(0));  // the real clocks again after a test that stepped them
  InstallFrontend(nullptr);
  ResetSession();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string OmrexTest::WriteTemp(const std::string& name, const std::string& bytes) const {
  std::string p = TempPath(name);
  std::ofstream f(p, std::ios::binary);
  f << bytes;
  return p;
}

std::string OmrexTest::FullDevice(const std::string& name) const {
  const std::string p = TempPath(name);
  return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0 ? p : std::string();
}

std::string OmrexTest::ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string OmrexTest::DataPath(const std::string& name) {
  return std::string(OMREX_TEST_DATA) + "/" + name;
}

}  // namespace omrex::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
