// Helpers of the macro replay tests: small input files written for each test, readers
// that log as the menu does, and a text dump of the whole program state for comparison.
#pragma once

#include <string>
#include <vector>

#include "support/fixture.h"

namespace omrex::test {

class MacroTest : public OmrexTest {
 protected:
  void SetUp() override;

  // Writes the input files into the scratch directory (names as the readers below use).
  void WriteInputs();
  // The readers of the menu (each logs its RD line); false when the read failed.
  bool ReadNet(const std::string& name);
  bool ReadClu(const std::string& name);
  bool ReadPer(const std::string& name);
  bool ReadVec(const std::string& name);
  bool ReadCls(const std::string& name);
  bool ReadHie(const std::string& name);
  // Reads blank-separated input files, each by its reader above (chosen by extension);
  // a failed read fails the test.
  void ReadInputs(const std::string& inputs);

  // Starts a session log with its header at the current state.
  void StartLog(const std::string& name);
  // The lines of a log after its header (which ends with the first empty line).
  std::vector<std::string> LogBody(const std::string& name) const;
  // Every line of a file.
  std::vector<std::string> FileLines(const std::string& name) const;
};

// The i-th object (from 1) of a list.
clu1* PartitionAt(int i);
clu1* PermutationAt(int i);
vec* VectorAt(int i);

// Every object of every kind with number, label, dimension and contents, the current
// objects, the second and third objects and the reported constants.
std::string StateText();
// The report with the lines that hold elapsed times or clock times masked.
std::vector<std::string> MaskedReport();

}  // namespace omrex::test
