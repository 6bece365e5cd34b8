// Labels that hold a NUL byte: the pictures and the foreign network files, whose readers
// take no NUL, are written without it; the rest of the label stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "draw/draw_commands.h"
#include "export/export3d_commands.h"
#include "export/export3d_fixture.h"
#include "export/export_commands.h"
#include "model/files/network_writer.h"

namespace omrex::test {
namespace {

// Sends one small network with two NUL-bearing labels through five writers, then reads each file
// back and searches its bytes. Each case pairs a file name with a writing function, so one loop
// applies the same checks to every format.
class NulLabelsTest : public Export3dTest {};

TEST_F(NulLabelsTest, FilesOfOutsideReadersLeaveTheNulOut) {
  Network(3, {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}});
  // The explicit length keeps the whole label: built from the literal alone, the string would end
  // at the first NUL and hold just "ab".
  Label(1, std::string("ab\0cd", 5));
  Label(2, std::string("\0\0x", 3));
  Label(3, "plain");
  Edge(1, 2);
  Edge(2, 3);
  Edge(1, 3);
  DrawWindowOptions().withLabels1 = true;
  const struct {
    const char* file;
    std::function<bool(const std::string&)> write;
  } cases[] = {
      {"nul.eps",
       [](const std::string& name) { return ExportEpsSvg(DrawWindowEpsRequest(name, 1)); }},
      {"nul.wrl",
       [](const std::string& name) {
         Export3dParams p;
         p.fileName = name;
         return ExportVrml(p);
       }},
      {"nul.kin",
       [](const std::string& name) {
         KinemageParams p;
         p.fileName = name;
         return ExportKinemage(p);
       }},
      {"nul.dat",
       [](const std::string& name) {
         return SaveNetwork(CurrentNetwork, name, NetworkSaveFormat::UcinetDl, true);
       }},
      {"nul.ged",
       [](const std::string& name) {
         return SaveNetwork(CurrentNetwork, name, NetworkSaveFormat::OreGedcom, true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ui.warnings.clear();
    ASSERT_TRUE(c.write(TempPath(c.file)));
    const std::string text = ReadFile(TempPath(c.file));
    // The char overload looks for the byte itself; the literal "\0" would be an empty pattern,
    // found at position 0 in every text.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // Finding "abcd" unbroken shows the NUL was neither replaced by another character nor allowed
    // to cut the label short.
    EXPECT_NE(text.find("abcd"), std::string::npos) << text;
    EXPECT_NE(text.find("plain"), std::string::npos);
  }
}

}  // namespace
}  // namespace omrex::test
