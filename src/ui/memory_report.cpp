/*
 * Gathers memory figures from /proc and the process limit and writes them as a report with notes
 * on what changed. ReadMemoryFigures passes the file texts through the parsers into one
 * MemoryFigures, and ReportMemoryFigures formats it. Between calls the state lives in
 * MemoryAtStart and MemoryAtLastCall, where -1.0 means not yet taken, and in the menu item's Tag,
 * which counts calls. The first call, with the counter at 0, must come before a visible report
 * because it only sets the baseline; MemoryMenuReport sees to that.
 */
#include "ui/memory_report.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "model/session/shell.h"
#include "model/session/frontend.h"
#include "model/core/program_state.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"

namespace omrex {
namespace {

// The item whose Tag counts the reports.
constexpr const char* kMemoryItem = "Memory1";

// The whole text of a file of /proc (whose size the file system does not know); empty
// when it cannot be read.
std::string ReadProcFile(const char* path) {
  std::string text;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return text;
  char buffer[4096];
  size_t got = 0;
  // The files read here are a few kilobytes; the bound keeps a strange file finite.
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < (1u << 20))
    text.append(buffer, got);
  std::fclose(f);
  return text;
}

// The number after "Key:" on the line of text that starts with key (kilobytes in both
// files read here); false when there is no such line or no number.
bool FieldKilobytes(std::string_view text, std::string_view key, int64_t& value) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // The length test comes first so that reading the character after the key stays inside the
    // line. Requiring the colon there keeps a key from matching a longer name that begins with it.
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
        line[key.size()] == ':') {
      // For "VmSize" the colon is character 7 counted from 1, so reading starts at 8.
      size_t pos = key.size() + 2;  // 1-based, just after the colon
      std::string number;
      NextToken(line, pos, number);
      // The first line with the key decides, even when its number is bad. Callers use value only
      // after true, as a refused negative number may already be stored in it.
      return TryValInt64(number, value) && value >= 0;
    }
    start = end + 1;
  }
  return false;
}

// Pads to 18 characters so that the figures line up on the right; longer numbers are printed in
// full.
std::string Kilobytes(int64_t x) {
  const std::string digits = GroupedInteger(x);
  return (digits.size() < 18 ? Spaces(static_cast<int>(18 - digits.size())) : std::string()) +
         digits + " kB";
}

// A percentage without decimals.
std::string WholePercent(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", x);
  return buffer;
}

// Rounding a small negative change such as -0.3 prints "-0", so both spellings count as zero.
bool RoundsToZero(const std::string& text) { return text == "0" || text == "-0"; }

}  // namespace

std::string GroupedInteger(int64_t x) {
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit the signed type.
  uint64_t magnitude = x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
  std::string reversed;
  int digits = 0;
  // Digits come out last first: 1234567 builds "765,432,1", which is then reversed. The body runs
  // once even for 0, giving "0".
  do {
    if (digits > 0 && digits % 3 == 0) reversed.push_back(',');
    reversed.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0);
  if (x < 0) reversed.push_back('-');
  return std::string(reversed.rbegin(), reversed.rend());
}

void ParseMeminfo(std::string_view text, MemoryFigures& f) {
  int64_t value = 0;
  f.totalPhysical = FieldKilobytes(text, "MemTotal", value) ? value : 0;
  if (FieldKilobytes(text, "MemAvailable", value) || FieldKilobytes(text, "MemFree", value))
    f.freePhysical = value;
  else
    f.freePhysical = 0;
  f.totalPaging = FieldKilobytes(text, "SwapTotal", value) ? value : 0;
  f.freePaging = FieldKilobytes(text, "SwapFree", value) ? value : 0;
  f.memoryLoad = 0;
  // With 16000 kB in total and 4000 free the load is 75. A free figure above the total leaves 0,
  // which keeps the load within 0 to 100.
  if (f.totalPhysical > 0 && f.freePhysical <= f.totalPhysical)
    f.memoryLoad = static_cast<int32_t>(std::llround(
        100.0 * static_cast<double>(f.totalPhysical - f.freePhysical) /
        static_cast<double>(f.totalPhysical)));
}

int64_t ParseVmSize(std::string_view statusText) {
  int64_t value = 0;
  return FieldKilobytes(statusText, "VmSize", value) ? value : 0;
}

int64_t ParseUserAddressSpace(std::string_view statText) {
  // The fields after the command name, which stands in parentheses and may hold any
  // character; the stack start is field 28, the 26th after the name.
  const size_t close = statText.rfind(')');
  // The last ")" is searched for because the name may itself contain one.
  if (close == std::string_view::npos) return 0;
  const std::string_view rest = statText.substr(close + 1);
  size_t pos = 1;
  std::string field;
  for (int k = 0; k < 26; ++k) {
    field.clear();
    NextToken(rest, pos, field);
    if (field.empty()) return 0;
  }
  uint64_t stack = 0;
  for (char c : field) {
    // The limit is tested before multiplying, so the value cannot wrap around. A minus sign is
    // refused like any other non-digit.
    if (c < '0' || c > '9' || stack > (UINT64_MAX - 9) / 10) return 0;
    stack = stack * 10 + static_cast<uint64_t>(c - '0');
  }
  // Staying below 2^62 means the doubling ends at 2^62 at the latest, which fits int64_t. A stack
  // start just under 2^47 gives 2^47 bytes, or 137,438,953,472 kB.
  if (stack == 0 || stack >= (uint64_t{1} << 62)) return 0;
  uint64_t end = 1;
  while (end < stack) end <<= 1;
  return static_cast<int64_t>(end / 1024);
}

void SetAddressSpace(int64_t limit, int64_t userSpace, int64_t inUse, MemoryFigures& f) {
  // A limit counts only when it is positive and below the user space, or when the user space is
  // unknown. Limit 4000, user space 9000 and 1000 in use give 4000 in total and 3000 free.
  f.totalVirtual = limit > 0 && (userSpace <= 0 || limit < userSpace) ? limit : userSpace;
  f.freeVirtual = f.totalVirtual > inUse ? f.totalVirtual - inUse : 0;
}

MemoryFigures ReadMemoryFigures() {
  MemoryFigures f;
  ParseMeminfo(ReadProcFile("/proc/meminfo"), f);
  rlimit limit{};
  // 0 stands for no limit and also covers a failed getrlimit.
  int64_t limitKilobytes = 0;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    limitKilobytes = static_cast<int64_t>(limit.rlim_cur / 1024);
  SetAddressSpace(limitKilobytes, ParseUserAddressSpace(ReadProcFile("/proc/self/stat")),
                  ParseVmSize(ReadProcFile("/proc/self/status")), f);
  return f;
}

void ReportMemoryFigures(const MemoryFigures& f) {
  CommandMemoryModel& memory = CommandMemory();
  const int32_t counter = memory.Tag(kMemoryItem);

  if (counter > 0) {
    const std::string rule(78, '=');
    UI().ShowReportWindow();
    ReportLine("");
    ReportLine(rule);
    ReportLine("Global Memory Status, 64bit OS, call=" + IntStr(counter));
    ReportLine(rule);
    ReportLine("kilobytes of physical memory:           " + Kilobytes(f.totalPhysical));
  }

  // The smaller free figure carries the change notes; an address space without a finite
  // limit never does.
  const bool physicalNotes = f.totalVirtual <= 0 || f.freePhysical <= f.freeVirtual;
  const double figure =
      static_cast<double>(physicalNotes ? f.freePhysical : f.freeVirtual);
  std::string noteA, noteB;
  // Differences are taken before the stored figures are replaced further down; the other order
  // would make this one always 0.
  const double sinceLast = MemoryAtLastCall == -1.0 ? 0.0 : figure - MemoryAtLastCall;
  if (MemoryAtLastCall != -1.0 && sinceLast != 0.0 && counter != 1)
    noteA = (sinceLast > 0 ? " (+" : " (") + GroupedInteger(static_cast<int64_t>(sinceLast)) +
            " kB since the last call)";
  if (MemoryAtStart != -1.0) {
    const double sinceStart = figure - MemoryAtStart;
    // Physical memory is compared with the machine's total: a fall from 8,000,000 to 7,200,000 kB
    // out of 16,000,000 is -5 percent. Address space is compared with its own starting figure.
    const double base = physicalNotes ? static_cast<double>(f.totalPhysical) : MemoryAtStart;
    if (base > 0) {
      const std::string percent = WholePercent(100.0 * sinceStart / base);
      // For address space a change that rounds to zero percent is still noted if the figure moved
      // since the last call.
      const bool drop = physicalNotes ? RoundsToZero(percent)
                                      : RoundsToZero(percent) && sinceLast == 0.0;
      if (!drop)
        noteB = (sinceStart > 0 ? " (+" : " (") + percent +
                (physicalNotes ? "% since Omrex start)" : " % since Omrex start)");
    }
  }
  MemoryAtLastCall = figure;
  if (MemoryAtStart == -1.0) MemoryAtStart = figure;

  if (counter > 0) {
    const std::string freePercent = IntStr(100 - f.memoryLoad);
    ReportLine("percent of free memory:               " +
               Spaces(static_cast<int>(20 - freePercent.size())) + freePercent + " % " +
               (physicalNotes ? noteB : std::string()));
    ReportLine("kilobytes of free physical memory:      " + Kilobytes(f.freePhysical) +
               (physicalNotes ? noteA : std::string()));
    ReportLine("");
    ReportLine("kilobytes of paging file space:         " + Kilobytes(f.totalPaging));
    ReportLine("kilobytes of free paging file space:    " + Kilobytes(f.freePaging));
    ReportLine("");
    ReportLine("kilobytes of virtual address space:     " + Kilobytes(f.totalVirtual));
    ReportLine("kilobytes of free virtual address space:" + Kilobytes(f.freeVirtual) +
               (physicalNotes ? std::string() : noteB));
    // The percentage already follows the free address space figure, so the change in kilobytes
    // gets a line of its own.
    if (!physicalNotes && counter > 1 && !noteA.empty()) ReportLine(Spaces(61) + noteA);
    WriteSessionLog("MEMORYSTATUS");
  }
  memory.SetTag(kMemoryItem, counter + 1);
}

void ReportMemoryStatus() { ReportMemoryFigures(ReadMemoryFigures()); }

void MemoryMenuReport() {
  // At Tag 0 this call stays silent and raises the Tag to 1, so the next one prints "call=1".
  if (CommandMemory().Tag(kMemoryItem) <= 0) ReportMemoryStatus();
  ReportMemoryStatus();
}

void InstallMemoryReport() {
  Shell().reportMemoryStatus = ReportMemoryStatus;
}

}  // namespace omrex
