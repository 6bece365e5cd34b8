// The EPS/PS export of the Draw window's picture: the document, the vertices and lines it
// writes from the scene, its log line, and Ghostscript's reading of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "draw/draw_fixture.h"
#include "export/eps_writer.h"
#include "export/export_commands.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"
#include "model/session/report.h"

namespace omrex::test {
namespace {

class EpsExportTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ResetExportDefaults();
    ExportDefaults().Edit1 = TempPath("shapes.cfg");
  }
  void TearDown() override {
    ResetExportDefaults();
    DrawTest::TearDown();
  }

  // Three vertices and an arc, an edge and a loop.
  void Triangle() {
    Network(3, {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}});
    Label(1, "a");
    Label(2, "b");
    Label(3, "c");
    Arc(1, 2);
    Edge(2, 3);
    Arc(3, 3);
  }

  std::string Export(const std::string& name, int mode) {
    ExportRequest r = DrawWindowEpsRequest(TempPath(name), mode);
    EXPECT_TRUE(ExportEpsSvg(r)) << (ui.warnings.empty() ? "" : ui.warnings.back());
    return ReadFile(r.fileName.find('.') == std::string::npos ? r.fileName : TempPath(name));
  }
};

bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Ghostscript's exit code for the file, rendered to nothing.
int Render(const std::string& file, const std::string& device = "nullpage",
           const std::string& out = "/dev/null") {
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device +
                          " -sOutputFile=" + out + " '" + file + "' > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

TEST_F(EpsExportTest, WritesADocumentGhostscriptRenders) {
  Triangle();
  const std::string text = Export("tri.eps", 1);
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  EXPECT_NE(text.find("%%BoundingBox: 0 0 600 600\n"), std::string::npos);
  EXPECT_NE(text.find("/ColorDict 150 dict def"), std::string::npos);
  EXPECT_NE(text.find("% Arc:     1     2"), std::string::npos);
  EXPECT_NE(text.find("% Edge:     2     3"), std::string::npos);
  EXPECT_NE(text.find("% Vertex:     3"), std::string::npos);
  EXPECT_NE(text.find("showpage end end"), std::string::npos);
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  EXPECT_EQ(Render(TempPath("tri.eps")), 0) << text;
}

}  // namespace
}  // namespace omrex::test
