// libFuzzer target: every input is read as a network file, headlessly, once standalone and
// once as a project section. The reader must never crash, hang or leak, and every line of a
// network read must join two of its vertices. A read that fails leaves no network of its
// own, except the complete molecules of a molecule list read before the failure (labelled
// " [1]", " [2]", ... in order, whatever kind the next molecule was taken for); when it
// keeps some, it warns. A standalone read that leaves networks logs RDN for the current one;
// one that leaves none logs no RDN.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/text/textfile.h"

namespace {

using namespace omrex;

// Bytes the reader takes as available: some ten thousand vertices.
constexpr int64_t kAvailable = int64_t{2} << 20;

void CheckNetworks() {
  for (kaz N = NetworkList; N; N = N->nasl) {
    if (N->dimen < 1 || N->dimen2 < 0 || N->dimen2 >= N->dimen) __builtin_trap();
    ForEachLine(N, [&](linesp p) {
      if (p->i < 1 || p->j > N->dimen || p->i > p->j) __builtin_trap();
    });
  }
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The networks after the first `before` ones, added by a read that returned ok.
void CheckAdded(bool ok, int before, size_t warningsBefore, const HeadlessFrontend& ui) {
  const int added = ListLength(NetworkList) - before;
  if (added < 0) __builtin_trap();
  if (ok || added == 0) return;
  int index = 0;
  for (kaz N = NetworkList; N; N = N->nasl)
    if (++index > before && !EndsWith(N->vsebina, " [" + std::to_string(index - before) + "]"))
      __builtin_trap();
  if (ui.warnings.size() == warningsBefore) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = omrex_fuzz::ScratchPath("input.net");
  static const std::string log = omrex_fuzz::ScratchPath("session.log");
  if (!omrex_fuzz::WriteInput(name, data, size)) return 0;
  std::remove(log.c_str());

  ResetGlobals();
  ResetReport();
  SessionLogFileName = log;
  // Headers of any size meet the memory check, against a few megabytes: a header of a
  // billion vertices is refused before anything is allocated, and every input is read
  // quickly.
  SetAvailableMemoryForTests(kAvailable);
  HeadlessFrontend ui;
  InstallFrontend(&ui);

  const bool ok = ReadNetworkFile(name).ok;
  CheckAdded(ok, 0, 0, ui);
  CheckNetworks();
  const std::string logged = "\n" + omrex_fuzz::FileText(log);
  if (NetworkList) {
    if (!CurrentNetwork) __builtin_trap();
    const std::string rdn = "\nN " + std::to_string(CurrentNetwork->oznaka_tabele) + " RDN \"" +
                            name + "\" (" + std::to_string(CurrentNetwork->dimen) + ")\n";
    if (logged.find(rdn) == std::string::npos) __builtin_trap();
  } else if (logged.find(" RDN ") != std::string::npos) {
    __builtin_trap();
  }

  const int before = ListLength(NetworkList);
  const size_t warnings = ui.warnings.size();
  TextFileReader file;
  if (file.open(name)) {
    const bool sectionOk = ReadNetwork("section", false, &file).ok;
    CheckAdded(sectionOk, before, warnings, ui);
    CheckNetworks();
  }

  InstallFrontend(nullptr);
  SetAvailableMemoryForTests(std::nullopt);
  ResetGlobals();
  ResetReport();
  return 0;
}
