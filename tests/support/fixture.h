// Shared test fixture: a fresh program state, a scripted frontend and a scratch
// working directory for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "model/session/frontend.h"
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"

namespace omrex::test {

class OmrexTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Path of a file in this test's scratch directory.
  std::string TempPath(const std::string& name) const { return (dir_ / name).string(); }
  // Writes text to a scratch file (bytes as given) and returns its path.
  std::string WriteTemp(const std::string& name, const std::string& bytes) const;
  // Reads a whole file as bytes.
  static std::string ReadFile(const std::string& path);
  // Path of a file in tests/data.
  static std::string DataPath(const std::string& name);
  // A device node of the test's own at name in the scratch folder, with the full device's
  // numbers: every write into it fails for want of room. Never the system's device, which a
  // writer renaming over it would replace for everyone. Empty where no node can be made.
  std::string FullDevice(const std::string& name) const;

  HeadlessFrontend ui;
  std::filesystem::path dir_;
};

// The warning of a file not written, as every writer shows it: "It is not possible to write
// to file " + name, and the system's words for error (errno) on a line of their own.
inline std::string NotWrittenWarning(const std::string& name, int error) {
  return "It is not possible to write to file " + name + "\n" + std::strerror(error);
}

}  // namespace omrex::test
