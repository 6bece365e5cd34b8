// libFuzzer target: every input is read as a project file, headlessly. The reader must never
// crash, hang or leak, and every object it leaves must be sound: lines within their
// networks, values within their arrays, a cluster's size its number of members, hierarchies
// trees whose links agree. Whatever it read, saved as a project and read back, gives the
// same objects: as many of each kind, with the same dimensions and numbers of lines, the
// same values (vectors to the digits written), members and vertex sets.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_objects.h"
#include "fuzz_support.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "ui/project_file.h"

namespace {

using namespace omrex;
using omrex_fuzz::Check;
using omrex_fuzz::Members;
using omrex_fuzz::Nodes;
using omrex_fuzz::SameReal;

// What a project keeps of the objects, in list order.
struct Objects {
  std::vector<std::vector<int64_t>> networks;  // dimen, first-mode size written, lines
  std::vector<std::vector<int32_t>> partitions, permutations, clusters, hierarchies;
  std::vector<std::vector<double>> vectors;
};

Objects Snapshot() {
  Objects o;
  for (kaz N = NetworkList; N; N = N->nasl) {
    int64_t lines = 0;
    ForEachLine(N, [&](linesp p) {
      Check(p->i >= 1 && p->j <= N->dimen && p->i <= p->j);
      ++lines;
    });
    Check(N->dimen >= 1 && N->dimen2 >= 0 && N->dimen2 < N->dimen);
    // A 2-mode network with a line inside a mode is written as a 1-mode network.
    o.networks.push_back({N->dimen, IsTwoModeLines(N) ? N->dimen2 : 0, lines});
  }
  for (auto [head, out] : {std::pair{PartitionList, &o.partitions},
                           std::pair{PermutationList, &o.permutations}})
    for (kazclu c = head; c; c = c->nasl) {
      Check(c->dimen >= 1 && c->p.size() >= static_cast<size_t>(c->dimen) + 1);
      out->emplace_back(c->p.begin() + 1, c->p.begin() + 1 + c->dimen);
    }
  for (kazvec v = VectorList; v; v = v->nasl) {
    Check(v->dimen >= 1 && v->p.size() >= static_cast<size_t>(v->dimen) + 1);
    o.vectors.emplace_back(v->p.begin() + 1, v->p.begin() + 1 + v->dimen);
  }
  for (kazsku s = ClusterList; s; s = s->nasl) {
    o.clusters.push_back(Members(s->k));
    Check(s->dimen == static_cast<int32_t>(o.clusters.back().size()));
  }
  for (kazhi H = HierarchyList; H; H = H->nasl) {
    // Per node its number of vertices, then the vertices.
    std::vector<int32_t> tree;
    for (const vozel* node : Nodes(H)) {
      const std::vector<int32_t> members = Members(node->cluster);
      tree.push_back(static_cast<int32_t>(members.size()));
      tree.insert(tree.end(), members.begin(), members.end());
    }
    o.hierarchies.push_back(std::move(tree));
  }
  return o;
}

void CheckSame(const Objects& a, const Objects& b) {
  Check(a.networks == b.networks);
  Check(a.partitions == b.partitions && a.permutations == b.permutations);
  Check(a.clusters == b.clusters && a.hierarchies == b.hierarchies);
  Check(a.vectors.size() == b.vectors.size());
  for (size_t k = 0; k < a.vectors.size(); ++k) {
    Check(a.vectors[k].size() == b.vectors[k].size());
    for (size_t s = 0; s < a.vectors[k].size(); ++s) Check(SameReal(a.vectors[k][s], b.vectors[k][s]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv, omrex_fuzz::kAvailableMemory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = omrex_fuzz::ScratchPath("input.omx");
  static const std::string copy = omrex_fuzz::ScratchPath("copy.omx");
  static const std::string log = omrex_fuzz::ScratchPath("session.log");
  if (!omrex_fuzz::WriteInput(input, data, size)) return 0;
  std::remove(log.c_str());

  ResetGlobals();
  ResetReport();
  SessionLogFileName = log;
  // Network headers may announce more vertices than the input backs only up to this many.
  ReadLimits().freeDimension = 1000;
  HeadlessFrontend ui;
  InstallFrontend(&ui);

  ReadProjectFile(input);
  const Objects read = Snapshot();
  Check(WriteProjectFile(copy));
  ResetGlobals();
  ResetReport();
  SessionLogFileName = log;
  Check(ReadProjectFile(copy));
  CheckSame(read, Snapshot());

  InstallFrontend(nullptr);
  ResetGlobals();
  ResetReport();
  return 0;
}
