// libFuzzer target: every input is read as a network file, headlessly, once standalone and
// once as a project section. The reader must never crash, hang or leak; a failed read must
// leave no network, and every line of a network read must join two of its vertices.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/core/reldecl.h"
#include "model/session/report.h"
#include "model/text/textfile.h"

namespace {

// The scratch file the input is written to: one per process, in a private directory in
// memory when there is one (a disk file costs more than the read itself).
const std::string& ScratchFile() {
  static const std::string name = [] {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string dir = std::string(base) + "/omrex_fuzz_XXXXXX";
      if (mkdtemp(dir.data())) {
        static std::string made;
        made = dir;
        std::atexit([] {
          std::remove((made + "/input.net").c_str());
          ::rmdir(made.c_str());
        });
        return dir + "/input.net";
      }
    }
    return std::string("omrex_fuzz_input.net");
  }();
  return name;
}

void CheckNetworks() {
  for (omrex::kaz N = omrex::NetworkList; N; N = N->nasl) {
    if (N->dimen < 1 || N->dimen2 < 0 || N->dimen2 >= N->dimen) __builtin_trap();
    omrex::ForEachLine(N, [&](omrex::linesp p) {
      if (p->i < 1 || p->j > N->dimen || p->i > p->j) __builtin_trap();
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace omrex;
  const std::string& name = ScratchFile();
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return 0;
  const bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;

  ResetGlobals();
  ResetReport();
  // Headers may announce more vertices than the input backs only up to this many, so that
  // every input is read quickly.
  ReadLimits().freeDimension = 1000;
  HeadlessFrontend ui;
  InstallFrontend(&ui);

  NetworkInputKind kind = NetworkInputKind::None;
  int32_t firstModeSize = 0;
  if (!ReadNetwork(NetworkList, name, CurrentNetwork, kind, firstModeSize, true) &&
      kind != NetworkInputKind::MoleculeList && NetworkList)
    __builtin_trap();
  CheckNetworks();

  const int before = ListLength(NetworkList);
  TextFileReader file;
  if (file.open(name)) {
    const bool ok =
        ReadNetwork(NetworkList, "section", CurrentNetwork, kind, firstModeSize, false, &file);
    if (!ok && kind != NetworkInputKind::MoleculeList && ListLength(NetworkList) != before)
      __builtin_trap();
    CheckNetworks();
  }

  InstallFrontend(nullptr);
  ResetGlobals();
  ResetReport();
  return 0;
}
