// libFuzzer target: every input is read, headlessly, as each kind of object file: as a
// partition, a permutation, a vector file, a cluster and a hierarchy. No reader may crash,
// hang or leak.
// - A read that fails leaves the list as it was, the current object restored, the number
//   given back and no log line.
// - A read that succeeds adds its objects at the end of the list, makes the (first) new one
//   current, logs the read, and leaves sound objects: values within their arrays, a
//   cluster's size its number of members, a hierarchy a tree whose links agree and whose
//   dimension is its largest vertex.
// - What was read, written again and read back, is the same object: values (vectors to
//   the digits written), members, and the hierarchy's names, descriptions, types, heights
//   (to three decimals), counts and vertex sets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_objects.h"
#include "fuzz_support.h"
#include "model/commands/object_reads.h"
#include "model/core/objects.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/cluster_files.h"
#include "model/files/hierarchy_files.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "model/session/frontend.h"
#include "model/session/report.h"

namespace {

using namespace omrex;
using omrex_fuzz::Check;
using omrex_fuzz::Members;
using omrex_fuzz::Nodes;
using omrex_fuzz::SameReal;

// The session log's text, to see what a read appended.
struct LogWatch {
  const std::string& file;
  std::string before = omrex_fuzz::FileText(file);
  std::string Added() const {
    const std::string now = omrex_fuzz::FileText(file);
    Check(now.compare(0, before.size(), before) == 0);
    return now.substr(before.size());
  }
};

std::string LogLine(const char* letter, int32_t number, const char* keyword,
                    const std::string& name, int32_t dimen) {
  return std::string(letter) + " " + std::to_string(number) + " " + keyword + " \"" + name +
         "\" (" + std::to_string(dimen) + ")\n";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

template <class T>
T* Last(T* head) {
  while (head && head->nasl) head = head->nasl;
  return head;
}

// ---------------------------------------------------------------- partitions, permutations

void CheckPartition(const clu1* c) {
  Check(c->dimen >= 1 && c->p.size() >= static_cast<size_t>(c->dimen) + 1);
}

void ReadPartition(const std::string& name, const std::string& copy, const std::string& log,
                   bool partition) {
  kazclu& head = partition ? PartitionList : PermutationList;
  kazclu& current = partition ? CurrentPartition : CurrentPermutation;
  int32_t& next = partition ? NextPartitionNumber : NextPermutationNumber;
  const char* letter = partition ? "C" : "P";
  const kazclu previous = current;
  const int length = ListLength(head), number = next;
  LogWatch watch{log};
  if (!ReadPartitionFile(name, partition).ok) {
    Check(ListLength(head) == length && current == previous && next == number);
    Check(watch.Added().find(partition ? " RDC " : " RDP ") == std::string::npos);
    return;
  }
  const kazclu c = current;
  Check(ListLength(head) == length + 1 && c == Last(head) && c->oznaka_tabele == number);
  Check(Contains(watch.Added(), LogLine(letter, number, partition ? "RDC" : "RDP", name, c->dimen)));
  CheckPartition(c);

  Check(WritePartitionFile(c, copy, partition));
  Check(ReadPartitionFile(copy, partition).ok);
  const kazclu back = current;
  Check(back != c && back->dimen == c->dimen);
  for (int32_t v = 1; v <= c->dimen; ++v) Check(back->p[v] == c->p[v]);
}

// ---------------------------------------------------------------- vectors

void ReadVectors(const std::string& name, const std::string& copy, const std::string& log) {
  const kazvec previous = CurrentVector;
  const int length = ListLength(VectorList), number = NextVectorNumber;
  LogWatch watch{log};
  if (!ReadVectorFile(name).ok) {
    Check(ListLength(VectorList) == length && CurrentVector == previous &&
          NextVectorNumber == number);
    Check(watch.Added().find(" RDV ") == std::string::npos);
    return;
  }
  const int added = ListLength(VectorList) - length;
  Check(added >= 1 && CurrentVector->oznaka_tabele == number);
  Check(Contains(watch.Added(), LogLine("V", number, "RDV", name, CurrentVector->dimen)));
  std::vector<kazvec> made;
  for (kazvec v = CurrentVector; v; v = v->nasl) made.push_back(v);
  Check(static_cast<int>(made.size()) == added);
  for (kazvec v : made) {
    Check(v->dimen == made.front()->dimen);
    Check(v->dimen >= 1 && v->p.size() >= static_cast<size_t>(v->dimen) + 1);
  }
  for (kazvec v : made) {
    kazvec written = v;
    Check(WriteVectorFile(written, copy, 0));
    Check(ReadVectorFile(copy).ok);
    const kazvec back = CurrentVector;
    Check(back->dimen == v->dimen && back->nasl == nullptr);
    for (int32_t s = 1; s <= v->dimen; ++s) Check(SameReal(back->p[s], v->p[s]));
  }
}

// ---------------------------------------------------------------- clusters

void ReadCluster(const std::string& name, const std::string& copy, const std::string& log) {
  const kazsku previous = CurrentCluster;
  const int length = ListLength(ClusterList), number = NextClusterNumber;
  LogWatch watch{log};
  if (!ReadClusterFile(name).ok) {
    Check(ListLength(ClusterList) == length && CurrentCluster == previous &&
          NextClusterNumber == number);
    Check(watch.Added().find(" RDS ") == std::string::npos);
    return;
  }
  const kazsku s = CurrentCluster;
  Check(ListLength(ClusterList) == length + 1 && s == Last(ClusterList) &&
        s->oznaka_tabele == number);
  Check(Contains(watch.Added(), LogLine("S", number, "RDS", name, s->dimen)));
  const std::vector<int32_t> members = Members(s->k);
  Check(s->dimen == static_cast<int32_t>(members.size()));

  Check(WriteClusterFile(s, copy));
  Check(ReadClusterFile(copy).ok);
  Check(Members(CurrentCluster->k) == members);
}

// ---------------------------------------------------------------- hierarchies

int32_t LargestVertex(const std::vector<const vozel*>& nodes) {
  int32_t max = 0;
  for (const vozel* n : nodes)
    for (int32_t v : Members(n->cluster)) max = std::max(max, v);
  return max;
}

void ReadHierarchy(const std::string& name, const std::string& copy, const std::string& log) {
  const kazhi previous = CurrentHierarchy;
  const int length = ListLength(HierarchyList), number = NextHierarchyNumber;
  LogWatch watch{log};
  if (!ReadHierarchyFile(name).ok) {
    Check(ListLength(HierarchyList) == length && CurrentHierarchy == previous &&
          NextHierarchyNumber == number);
    Check(watch.Added().find(" RDH ") == std::string::npos);
    return;
  }
  const kazhi H = CurrentHierarchy;
  Check(ListLength(HierarchyList) == length + 1 && H == Last(HierarchyList) &&
        H->oznaka_tabele == number);
  Check(Contains(watch.Added(), LogLine("H", number, "RDH", name, H->dimen)));
  const std::vector<const vozel*> nodes = Nodes(H);
  Check(H->dimen == LargestVertex(nodes));

  Check(WriteHierarchyFile(H, copy));
  Check(ReadHierarchyFile(copy).ok);
  const std::vector<const vozel*> back = Nodes(CurrentHierarchy);
  Check(back.size() == nodes.size());
  // Texts come back as they were, unless the code page file happens to be valid UTF-8 (it is
  // then read as UTF-8), or a text holds "&#", which the code page keeps as it stands and
  // the reader decodes.
  const std::string written = omrex_fuzz::FileText(copy);
  const bool ascii = std::all_of(written.begin(), written.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  auto same = [&](const std::string& x, const std::string& y) {
    return !ascii || Contains(x, "&#") || x == y;
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    const vozel* a = nodes[i];
    const vozel* b = back[i];
    Check(same(a->ime, b->ime) && same(a->imepov, b->imepov));
    Check(a->tip == b->tip && a->num == b->num);
    Check(std::fabs(a->nivo - b->nivo) <= 0.0005 + 1e-12 * std::fabs(a->nivo));
    Check(Members(a->cluster) == Members(b->cluster));
    Check((a->nazaj == nullptr) == (b->nazaj == nullptr));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv, omrex_fuzz::kAvailableMemory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fourth character from the end is ".": no reader appends its extension.
  static const std::string name = omrex_fuzz::ScratchPath("input.obj");
  static const std::string copy = omrex_fuzz::ScratchPath("copy.obj");
  static const std::string log = omrex_fuzz::ScratchPath("session.log");
  if (!omrex_fuzz::WriteInput(name, data, size)) return 0;
  std::remove(log.c_str());

  ResetGlobals();
  ResetReport();
  SessionLogFileName = log;
  HeadlessFrontend ui;
  InstallFrontend(&ui);

  ReadPartition(name, copy, log, true);
  ReadPartition(name, copy, log, false);
  ReadVectors(name, copy, log);
  ReadCluster(name, copy, log);
  ReadHierarchy(name, copy, log);

  InstallFrontend(nullptr);
  ResetGlobals();
  ResetReport();
  return 0;
}
