// libFuzzer target: every input is replayed as one command line (the one-command mode of
// macro replay) on a small fixed set of objects, headlessly: every question is cancelled.
// The replay must never crash, hang, leak or write out of bounds, and every object left
// must be consistent (values within their arrays, members and vertices in range where a
// worker made them).
//
// Files: the process works in a private directory, and the input cannot name another one
// ("/" and "\" are turned into "|", which the command tokenizer also takes as a delimiter),
// so readers and writers only touch scratch files. Numbers of more than six digits are
// skipped (except the count-back codes 10000000..): a line may ask for a partition of a
// billion vertices, which is a valid command but no test of the replay.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "macro/macro_run.h"
#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/reldecl.h"
#include "model/session/report.h"

namespace {

using namespace omrex;

// Moves into a private scratch directory once; it is removed at exit.
void EnterScratchDirectory() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* base : {"/dev/shm", "/tmp"}) {
    static std::string dir;
    dir = std::string(base) + "/omrex_macro_fuzz_XXXXXX";
    if (mkdtemp(dir.data()) && ::chdir(dir.c_str()) == 0) {
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      });
      return;
    }
  }
}

// Empties the scratch directory now and then, so written files do not pile up.
void SweepScratchDirectory() {
  static int runs = 0;
  if (++runs % 1000 != 0) return;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec))
    std::filesystem::remove_all(entry.path(), ec);
}

bool TooLargeNumber(const std::string& line) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] < '0' || line[i] > '9') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
    const size_t digits = j - i;
    if (digits > 6 && !(digits == 8 && line.compare(i, 6, "100000") == 0)) return true;
    i = j;
  }
  return false;
}

void Label(std::string& label, int32_t number, const char* title, int32_t n) {
  label = std::to_string(number) + ". " + title + " (" + std::to_string(n) + ")";
}

// Two networks, three partitions, two permutations, two vectors, a cluster and a
// hierarchy, each of 6 vertices (the second network, partition and vector of 4).
void MakeObjects() {
  for (int32_t n : {6, 4}) {
    CreateNetwork(n, 0);
    for (int32_t v = 1; v < n; ++v) AddLine(CurrentNetwork, {.from = v, .to = v + 1, .value = 1.5 * v});
    AddLine(CurrentNetwork, {.from = n, .to = 1, .relation = 2, .edge = true});
    Label(CurrentNetwork->vsebina, CurrentNetwork->oznaka_tabele, "net", n);
  }
  const int32_t values[3][6] = {{1, 2, 1, 3, 2, 0}, {2, 2, 1, 1, 0, 3}, {0, 1, 0, 1, 1, 0}};
  for (int k = 0; k < 3; ++k) {
    const int32_t n = k == 2 ? 4 : 6;
    kazclu c = NewPartition(PartitionList, CurrentPartition, n, true);
    for (int32_t v = 1; v <= n; ++v) c->p[v] = values[k][v - 1];
    Label(c->vsebina, c->oznaka_tabele, "part", n);
  }
  for (int k = 0; k < 2; ++k) {
    kazclu p = NewPartition(PermutationList, CurrentPermutation, 6, false);
    for (int32_t v = 1; v <= 6; ++v) p->p[v] = k == 0 ? 7 - v : (v % 6) + 1;
    Label(p->vsebina, p->oznaka_tabele, "perm", 6);
  }
  for (int32_t n : {6, 4}) {
    kazvec w = NewVector(VectorList, CurrentVector, n);
    for (int32_t v = 1; v <= n; ++v) w->p[v] = 0.5 * v - 1;
    Label(w->vsebina, w->oznaka_tabele, "vec", n);
  }
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v : {1, 3, 5}) AppendMember(s->k, v);
  s->dimen = 3;
  Label(s->vsebina, s->oznaka_tabele, "cls", 3);
  kazhi h = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(h->k, {.name = "A", .id = 2});
  kaza b = AddHierNode(h->k, {.name = "1", .id = 3});
  AppendMember(a->cluster, 1);
  AppendMember(a->cluster, 2);
  AppendMember(b->cluster, 3);
  h->dimen = 3;
  Label(h->vsebina, h->oznaka_tabele, "hie", 3);
}

void CheckObjects() {
  for (kazclu head : {PartitionList, PermutationList})
    for (kazclu c = head; c; c = c->nasl)
      if (c->dimen < 0 || c->p.size() < static_cast<size_t>(c->dimen) + 1) __builtin_trap();
  for (kazvec w = VectorList; w; w = w->nasl)
    if (w->dimen < 0 || w->p.size() < static_cast<size_t>(w->dimen) + 1) __builtin_trap();
  for (kaz N = NetworkList; N; N = N->nasl)
    ForEachLine(N, [&](linesp p) {
      if (p->i < 1 || p->j > N->dimen) __builtin_trap();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) return 0;
  for (char& c : line)
    if (c == '/' || c == '\\') c = '|';
  if (TooLargeNumber(line)) return 0;
  EnterScratchDirectory();
  SweepScratchDirectory();

  static HeadlessFrontend ui;
  ui.Clear();
  InstallFrontend(&ui);
  ResetGlobals();
  WorkDir = NetDir = ExportDir = MacroDir = ModelDir = ".";
  SessionLogFileName.clear();
  MakeObjects();
  MacroSlotOffsets offsets;
  offsets.firstPartition = 1;
  RunMacroCommand(line, offsets);
  CheckObjects();
  ResetGlobals();
  InstallFrontend(nullptr);
  return 0;
}
