// The memory report: the figures read from /proc, and the report with its change notes
// written for literal figures.
#include "ui/memory_report.h"

#include <climits>
#include <string>
#include <vector>

#include "model/session/shell.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_reset.h"
#include "ui/shell_fixture.h"

namespace omrex::test {
namespace {

class MemoryReportTest : public ShellTest {
 protected:
  // The report lines written since the given count.
  static std::vector<std::string> LinesSince(size_t from) {
    const std::vector<std::string>& lines = Report().Lines();
    return std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end());
  }
  int LoggedReports() const {
    const std::string log = ReadFile(SessionLogFileName);
    int count = 0;
    for (size_t at = log.find("MEMORYSTATUS\n"); at != std::string::npos;
         at = log.find("MEMORYSTATUS\n", at + 1))
      ++count;
    return count;
  }
};

constexpr const char* kMeminfo =
    "MemTotal:       16000000 kB\n"
    "MemFree:         1000000 kB\n"
    "MemAvailable:    4000000 kB\n"
    "Buffers:          100000 kB\n"
    "SwapCached:            0 kB\n"
    "SwapTotal:       2000000 kB\n"
    "SwapFree:        1500000 kB\n";

TEST(MemoryFiguresTest, MeminfoFieldsAndLoad) {
  MemoryFigures f;
  ParseMeminfo(kMeminfo, f);
  EXPECT_EQ(f.totalPhysical, 16000000);
  EXPECT_EQ(f.freePhysical, 4000000);  // MemAvailable, not MemFree
  EXPECT_EQ(f.totalPaging, 2000000);
  EXPECT_EQ(f.freePaging, 1500000);
  EXPECT_EQ(f.memoryLoad, 75);

  // An old kernel without MemAvailable; SwapCached is not SwapTotal.
  ParseMeminfo("MemTotal: 1000 kB\nMemFree: 250 kB\nSwapCached: 7 kB\n", f);
  EXPECT_EQ(f.freePhysical, 250);
  EXPECT_EQ(f.totalPaging, 0);
  EXPECT_EQ(f.memoryLoad, 75);

  // Nothing readable: zeros and no division by zero.
  ParseMeminfo("", f);
  EXPECT_EQ(f.totalPhysical, 0);
  EXPECT_EQ(f.memoryLoad, 0);

  EXPECT_EQ(ParseVmSize("Name:\tx\nVmPeak:\t  9000 kB\nVmSize:\t  8192 kB\n"), 8192);
  EXPECT_EQ(ParseVmSize("Name:\tx\n"), 0);
}

TEST(MemoryFiguresTest, AddressSpaceWithAndWithoutALimit) {
  // The stack start is field 28 of the stat line; a command name may hold blanks and ")".
  const auto stat = [](const std::string& name, const std::string& stack) {
    return "4242 (" + name + ") S 1 4242 4242 0 -1 4194304 100 0 0 0 0 0 0 0 20 0 1 0 105613 "
           "3133440 409 18446744073709551615 94886183112704 94886183132585 " + stack +
           " 0 0 0 0 0 0 0 0 0 17 5 0 0\n";
  };
  const struct {
    std::string text;
    int64_t kilobytes;
  } cases[] = {
      {stat("omrex", "140735975672048"), int64_t{1} << 37},  // x86-64: 128 TB
      {stat("a b) c", "140735975672048"), int64_t{1} << 37},
      {stat("omrex", "549755813000"), int64_t{1} << 29},     // a 39-bit user space: 512 GB
      {stat("omrex", "0"), 0},
      {stat("omrex", "x1"), 0},
      {"4242 (omrex) S 1 4242", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUserAddressSpace(c.text), c.kilobytes) << c.text;

  const struct {
    int64_t limit, userSpace, inUse, total, free;
  } spaces[] = {
      {0, int64_t{1} << 37, 2000000, int64_t{1} << 37, (int64_t{1} << 37) - 2000000},  // no limit
      {4000000, int64_t{1} << 37, 1000000, 4000000, 3000000},  // a limit set for the process
      {4000000, 0, 5000000, 4000000, 0},                       // more in use than the limit
      {0, 0, 1000, 0, 0},                                      // nothing known
  };
  for (const auto& c : spaces) {
    MemoryFigures f;
    SetAddressSpace(c.limit, c.userSpace, c.inUse, f);
    EXPECT_EQ(f.totalVirtual, c.total) << c.limit << " " << c.userSpace;
    EXPECT_EQ(f.freeVirtual, c.free) << c.limit << " " << c.userSpace;
  }
}

TEST(MemoryFiguresTest, TheRunningSystem) {
  const MemoryFigures f = ReadMemoryFigures();
  EXPECT_GT(f.totalPhysical, 0);
  EXPECT_LE(f.freePhysical, f.totalPhysical);
  EXPECT_GE(f.memoryLoad, 0);
  EXPECT_LE(f.memoryLoad, 100);
  // The process has an address space, with or without a limit, and uses some of it.
  EXPECT_GT(f.totalVirtual, 0);
  EXPECT_GT(f.freeVirtual, 0);
  EXPECT_LT(f.freeVirtual, f.totalVirtual);
}

TEST(MemoryFiguresTest, GroupedIntegers) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},           {999, "999"},         {1000, "1,000"},
      {-1000, "-1,000"},  {1234567, "1,234,567"}, {-999999, "-999,999"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(GroupedInteger(x), text) << x;
}

MemoryFigures Figures(int64_t freePhysical, int64_t totalVirtual, int64_t freeVirtual) {
  MemoryFigures f;
  f.totalPhysical = 16000000;
  f.freePhysical = freePhysical;
  f.totalPaging = 2000000;
  f.freePaging = 1500000;
  f.totalVirtual = totalVirtual;
  f.freeVirtual = freeVirtual;
  f.memoryLoad = static_cast<int32_t>(100 - freePhysical * 100 / f.totalPhysical);
  return f;
}

TEST_F(MemoryReportTest, BaselineThenReportsWithPhysicalMemoryNotes) {
  // The baseline writes nothing.
  ReportMemoryFigures(Figures(4000000, 0, 0));
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_EQ(CommandMemory().Tag("Memory1"), 1);
  EXPECT_EQ(MemoryAtStart, 4000000.0);

  // The first report: no note since the last call; +1% of the physical memory since start.
  ReportMemoryFigures(Figures(4160000, 0, 0));
  const std::string rule(78, '=');
  const std::vector<std::string> first = {
      "",
      rule,
      "Global Memory Status, 64bit OS, call=1",
      rule,
      "kilobytes of physical memory:                   16,000,000 kB",
      "percent of free memory:                                 26 %  (+1% since Omrex start)",
      "kilobytes of free physical memory:               4,160,000 kB",
      "",
      "kilobytes of paging file space:                  2,000,000 kB",
      "kilobytes of free paging file space:             1,500,000 kB",
      "",
      "kilobytes of virtual address space:                      0 kB",
      "kilobytes of free virtual address space:                 0 kB",
  };
  EXPECT_EQ(LinesSince(0), first);
  EXPECT_EQ(ui.reportShown, 1);

  // The second: both notes.
  const size_t mark = Report().Lines().size();
  ReportMemoryFigures(Figures(3840000, 0, 0));
  const std::vector<std::string> second = LinesSince(mark);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(second[2], "Global Memory Status, 64bit OS, call=2");
  EXPECT_EQ(second[5],
            "percent of free memory:                                 24 %  (-1% since Omrex start)");
  EXPECT_EQ(second[6],
            "kilobytes of free physical memory:               3,840,000 kB (-320,000 kB since "
            "the last call)");

  // Unchanged memory: no notes at all.
  const size_t mark2 = Report().Lines().size();
  ReportMemoryFigures(Figures(4000000, 0, 0));
  ReportMemoryFigures(Figures(4000000, 0, 0));
  const std::vector<std::string> fourth = LinesSince(mark2 + first.size());
  EXPECT_EQ(fourth[5], "percent of free memory:                                 25 % ");
  EXPECT_EQ(fourth[6], "kilobytes of free physical memory:               4,000,000 kB");

  EXPECT_EQ(LoggedReports(), 4);
  EXPECT_EQ(CommandMemory().Tag("Memory1"), 5);
}

TEST_F(MemoryReportTest, ALimitedAddressSpaceCarriesTheNotesWhenItIsSmaller) {
  ReportMemoryFigures(Figures(4000000, 8000000, 1000000));
  ReportMemoryFigures(Figures(4000000, 8000000, 1000000));  // unchanged: no notes
  size_t mark = Report().Lines().size();
  ReportMemoryFigures(Figures(4000000, 8000000, 900000));
  const std::vector<std::string> lines = LinesSince(mark);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5], "percent of free memory:                                 25 % ");
  EXPECT_EQ(lines[6], "kilobytes of free physical memory:               4,000,000 kB");
  EXPECT_EQ(lines[12],
            "kilobytes of free virtual address space:           900,000 kB (-10 % since Omrex start)");
  EXPECT_EQ(lines[13], std::string(61, ' ') + " (-100,000 kB since the last call)");
}

TEST_F(MemoryReportTest, ZeroBaseFiguresLeaveNoteBOut) {
  // A total physical memory of 0 (nothing readable) and a free address space of 0 at the
  // start: no percentage is computed.
  MemoryFigures f;
  ReportMemoryFigures(f);
  f.freePhysical = 0;
  ReportMemoryFigures(f);
  const std::vector<std::string>& lines = Report().Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[5], "percent of free memory:                                100 % ");

  ResetGlobals();
  ResetShellState();
  MemoryFigures v = Figures(4000000, 1000, 0);  // the address space is full at the start
  ReportMemoryFigures(v);
  v.freeVirtual = 500;
  ReportMemoryFigures(v);
  v.freeVirtual = 0;
  ReportMemoryFigures(v);
  EXPECT_EQ(Report().Lines().back(), std::string(61, ' ') + " (-500 kB since the last call)");
  for (const std::string& line : Report().Lines())
    EXPECT_EQ(line.find("since Omrex start"), std::string::npos) << line;
}

TEST_F(MemoryReportTest, TheMenuItemAlwaysShowsAReport) {
  // Start-up took no baseline: the click takes it and reports.
  ASSERT_TRUE(RunMenuItem("Memory1"));
  EXPECT_EQ(CommandMemory().Tag("Memory1"), 2);
  EXPECT_EQ(Report().Lines()[2], "Global Memory Status, 64bit OS, call=1");
  // The address space of the process is shown, never "0 kB".
  for (const std::string& line : Report().Lines()) {
    if (line.find("virtual address space") != std::string::npos) {
      EXPECT_EQ(line.find(" 0 kB"), std::string::npos) << line;
    }
  }
  ASSERT_TRUE(RunMenuItem("Memory1"));
  EXPECT_EQ(CommandMemory().Tag("Memory1"), 3);
  EXPECT_EQ(LoggedReports(), 2);

  // The installed services run the same report.
  InstallMemoryReport();
  ASSERT_TRUE(Shell().reportMemoryStatus);
  Shell().reportMemoryStatus();
  EXPECT_EQ(LoggedReports(), 3);
  ASSERT_TRUE(Shell().reportMemoryStatus);
  Shell().reportMemoryStatus = nullptr;
}

}  // namespace
}  // namespace omrex::test
