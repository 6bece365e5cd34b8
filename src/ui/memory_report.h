// The memory report of Info > Memory, the macro keyword MEMORYSTATUS and the start-up
// baseline: physical memory, paging (swap) space and the address space of the process,
// with the change since the last report and since the start.
//
// The figures come from /proc/meminfo (MemTotal, MemAvailable, SwapTotal, SwapFree), the
// address space of the process and its address space in use (VmSize of
// /proc/self/status). The address space is the limit set for the process (RLIMIT_AS), or
// without one the user address space of the system: it ends at the power of two above the
// start of the process's stack (startstack of /proc/self/stat), which the system places
// just below that end (128 TB on x86-64).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace omrex {

// The figures of one report, in kilobytes (bytes / 1024).
struct MemoryFigures {
  int64_t totalPhysical = 0;
  int64_t freePhysical = 0;  // MemAvailable, or MemFree on kernels without it
  int64_t totalPaging = 0;
  int64_t freePaging = 0;
  int64_t totalVirtual = 0;  // the address space of the process; 0 when unknown
  int64_t freeVirtual = 0;   // that less the address space in use
  int32_t memoryLoad = 0;    // percent of physical memory in use, 0..100
};

// Fills the physical and paging figures and the memory load from the text of
// /proc/meminfo; fields that are absent stay 0.
void ParseMeminfo(std::string_view text, MemoryFigures& figures);
// The kilobytes of a "VmSize:" line of a /proc/<pid>/status text; 0 when there is none.
int64_t ParseVmSize(std::string_view statusText);
// The kilobytes of the user address space from a /proc/<pid>/stat text: the power of two
// at or above the start of the stack; 0 when the text names no stack.
int64_t ParseUserAddressSpace(std::string_view statText);
// The address-space figures from the limit of the process (0 when unlimited), the user
// address space and VmSize, all in kilobytes.
void SetAddressSpace(int64_t limit, int64_t userSpace, int64_t inUse, MemoryFigures& figures);
// The figures of the running system and process.
MemoryFigures ReadMemoryFigures();

// A whole number with "," between groups of three digits ("-1,234,567").
std::string GroupedInteger(int64_t x);

// ReportMemoryStatus with the given figures. The call counter is the Tag of Info > Memory;
// the first call (counter 0) only takes the baseline (MemoryAtStart, MemoryAtLastCall) and
// writes nothing; later calls show the Report window, write the report and log
// MEMORYSTATUS. Every call increases the counter.
void ReportMemoryFigures(const MemoryFigures& figures);
// The memory report from the system's figures.
void ReportMemoryStatus();
// Info > Memory: the report, taking the baseline first when start-up has not taken it, so
// that a click always shows a report.
void MemoryMenuReport();

// Installs ReportMemoryStatus as the start-up baseline service (ShellServices) and as the
// macro keyword MEMORYSTATUS (MacroHooks).
void InstallMemoryReport();

}  // namespace omrex
