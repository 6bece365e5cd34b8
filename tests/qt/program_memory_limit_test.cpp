// The program started as a batch program with little memory: whatever memory it is given
// beyond what it holds once main has started, it either completes its run and ends with 0,
// or ends with 1 and "Not enough memory." on standard error; never on a signal. The limit
// is support/memory_budget_program.cpp's, on the program's own main (omrex_budget).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qt/qt_text.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

class ProgramUnderMemoryLimitTest : public OmrexTest {
 protected:
  // Built beside the test programs (tests/CMakeLists.txt).
  static QString ProgramPath() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("omrex_budget");
  }

  // Fontconfig that runs out of memory while it scans the fonts may write empty caches,
  // which every later program would read as no fonts at all: the program under a limit
  // keeps its own, in the scratch directory, before the machine's.
  std::string FontConfiguration() const {
    return WriteTemp("fonts.conf",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig>\n  <cachedir>" + TempPath("fontcache") + "</cachedir>\n"
                     "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                     "</fontconfig>\n");
  }

  struct Step {
    std::string dir;
    int64_t budget = 0;
    QProcess* process = nullptr;
  };

  // Starts the program in a directory of its own holding the network and the macro, without
  // a display, with budget bytes beyond what it holds once main has started.
  void Start(Step& step, const std::string& macro, const std::string& fonts,
             const std::string& leakSuppressions) {
    fs::create_directories(step.dir);
    const fs::path examples = (fs::path(OMREX_TEST_DATA) / ".." / ".." / "examples").lexically_normal();
    fs::copy_file(examples / "karate.net", fs::path(step.dir) / "karate.net");
    std::ofstream(fs::path(step.dir) / "s.mcr") << macro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("FONTCONFIG_FILE", Qs(fonts));
    env.insert("LSAN_OPTIONS", Qs("suppressions=" + leakSuppressions + ":print_suppressions=0"));
    env.insert("OMREX_TEST_MEMORY_BUDGET", QString::number(step.budget));
    step.process->setProcessEnvironment(env);
    step.process->setWorkingDirectory(Qs(step.dir));
    step.process->start(ProgramPath(), {"s.mcr"});
    step.process->closeWriteChannel();
  }
};

TEST_F(ProgramUnderMemoryLimitTest, EndsWithZeroOrNotEnoughMemoryHoweverLittleItIsGiven) {
  ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "not built: " << Ss(ProgramPath());
  const std::string fonts = FontConfiguration();
  // Under the limit Qt's half-made application leaks what it had made; what the program
  // itself leaks is still reported.
  const std::string suppressions = WriteTemp("leaks.supp", "leak:libQt6\n");
  // The run takes about a megabyte: from nothing beyond what the program holds once main
  // has started, in steps of 40 KB that reach memory running out at every stage of the
  // start, the reading and the closing, to enough for the whole run.
  std::vector<int64_t> budgets;
  for (int k = 0; k < 25; ++k) budgets.push_back(k * 40 * 1024);
  budgets.push_back(6 * 1024 * 1024);
  for (const bool exits : {true, false}) {
    SCOPED_TRACE(exits ? "EXIT in the macro" : "closing");
    const std::string macro = std::string("N 1 RDN \"karate.net\" (34)\n") + (exits ? "EXIT\n" : "");
    std::vector<int> exitCodes;
    // Two at a time.
    for (size_t first = 0; first < budgets.size(); first += 2) {
      std::vector<Step> steps;
      for (size_t k = first; k < std::min(first + 2, budgets.size()); ++k)
        steps.push_back({TempPath((exits ? "exit" : "close") + std::to_string(k)), budgets[k]});
      std::vector<std::unique_ptr<QProcess>> processes;
      for (Step& step : steps) {
        processes.push_back(std::make_unique<QProcess>());
        step.process = processes.back().get();
        Start(step, macro, fonts, suppressions);
      }
      for (Step& step : steps) {
        SCOPED_TRACE("budget " + std::to_string(step.budget));
        QProcess& p = *step.process;
        ASSERT_TRUE(p.waitForFinished(120000));
        const std::string err = p.readAllStandardError().toStdString();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended on a signal:\n" << err;
        exitCodes.push_back(p.exitCode());
        if (p.exitCode() == 1) {
          EXPECT_NE(err.find("Not enough memory."), std::string::npos) << err;
          continue;
        }
        ASSERT_EQ(p.exitCode(), 0) << err;
        // A complete run: the network read and logged, and at the closing the settings.
        EXPECT_EQ(err, "");
        const std::string log = ReadFile(step.dir + "/log1.log");
        EXPECT_NE(log.find("N 1 RDN \"karate.net\" (34)"), std::string::npos) << log;
        EXPECT_EQ(fs::exists(step.dir + "/omrex.ini"), !exits);
      }
    }
    // Nothing to spare fails; enough completes.
    EXPECT_EQ(exitCodes.front(), 1);
    EXPECT_EQ(exitCodes.back(), 0);
  }
}

}  // namespace
}  // namespace omrex::test
