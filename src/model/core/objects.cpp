#include "model/core/objects.h"

#include <vector>

#include "model/commands/object_commands.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/replay/object_keywords.h"

namespace omrex {

namespace {

std::string DisposalLogLine(char letter, int32_t number, const ObjectKeywords& keywords,
                            bool giveBack, int32_t dimen) {
  return ObjectDisposeLog{letter, std::string(keywords.Dispose(giveBack)), number, dimen}.Format();
}

// Unlinks obj, keeps the other current-object variables valid, writes the report block and
// the log line, gives the number back; obj is deleted by the caller afterwards.
template <class T>
void DisposeFrame(T*& head, T* obj, const std::string& title, DisposeReport report,
                  GiveBack giveBack, int32_t& counter, const std::string& logLine,
                  std::initializer_list<T**> others) {
  if (report == DisposeReport::Yes) BeginReport(title);
  UnlinkFromList(head, obj);
  for (T** o : others)
    if (*o == obj) *o = head;
  if (report == DisposeReport::Yes) WriteSessionLog(logLine);
  if (giveBack == GiveBack::Yes) GiveNumberBack(counter, obj->oznaka_tabele);
  if (report == DisposeReport::Yes) EndReport();
}

}  // namespace

kazclu NewPartition(kazclu& head, kazclu& current, int32_t n, bool partition) {
  auto* c = new clu1();
  c->p.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, 0);
  int32_t& counter = partition ? NextPartitionNumber : NextPermutationNumber;
  c->oznaka_tabele = counter++;
  c->vsebina = std::string(12, ' ');
  c->dimen = n;
  AppendToList(head, c);
  current = c;
  return c;
}

void DisposePartition(kazclu& head, kazclu& obj, const std::string& kind, DisposeReport report,
                      GiveBack giveBack) {
  if (!obj || !ListContains(head, obj)) return;
  const bool isPartition = kind == "partition ";
  clu1* c = obj;
  DisposeFrame(
      head, c, isPartition ? "Disposing Partition..." : "Disposing Permutation...", report,
      giveBack, isPartition ? NextPartitionNumber : NextPermutationNumber,
      DisposalLogLine(isPartition ? 'C' : 'P', c->oznaka_tabele,
                      isPartition ? kPartitionKeywords : kPermutationKeywords,
                      giveBack == GiveBack::Yes, c->dimen),
      {&CurrentPartition, &CurrentSecondPartition, &CurrentThirdPartition, &CurrentPermutation});
  delete c;
  obj = head;
}

bool AskDisposePartition(kazclu& head, kazclu& obj, const std::string& kind) {
  if (!obj) return false;
  if (!UI().AskYesNoWarning("Dispose " + kind + obj->vsebina + " ?")) return false;
  DisposePartition(head, obj, kind, DisposeReport::Yes, GiveBack::No);
  return true;
}

kazvec NewVector(kazvec& head, kazvec& current, int32_t n) {
  auto* v = new vec();
  v->p.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, 0.0);
  v->oznaka_tabele = NextVectorNumber++;
  v->vsebina = std::string(12, ' ');
  v->dimen = n;
  AppendToList(head, v);
  current = v;
  return v;
}

void DisposeVector(kazvec& head, kazvec& current, DisposeReport report, GiveBack giveBack) {
  if (!current || !ListContains(head, current)) return;
  vec* v = current;
  DisposeFrame(
      head, v, "Disposing Vector...", report, giveBack, NextVectorNumber,
      DisposalLogLine('V', v->oznaka_tabele, kVectorKeywords, giveBack == GiveBack::Yes, v->dimen),
      {&CurrentVector, &CurrentSecondVector});
  delete v;
  current = head;
}

void DisposeVectorsFrom(kazvec& head, kazvec first, GiveBack giveBack) {
  vec* before = nullptr;
  vec* t = head;
  while (t && t != first) {
    before = t;
    t = t->nasl;
  }
  if (!t) return;
  std::vector<vec*> going;
  for (; t; t = t->nasl) going.push_back(t);
  if (before) {
    before->nasl = nullptr;
    head->listTail = before;
  } else {
    head = nullptr;
  }
  for (auto it = going.rbegin(); it != going.rend(); ++it) {
    vec* v = *it;
    for (kazvec* o : {&CurrentVector, &CurrentSecondVector})
      if (*o == v) *o = head;
    if (giveBack == GiveBack::Yes) GiveNumberBack(NextVectorNumber, v->oznaka_tabele);
    delete v;
  }
}

bool AskDisposeVector(kazvec& head, kazvec& current) {
  if (!current) return false;
  if (!UI().AskYesNoWarning("Dispose " + current->vsebina + " ?")) return false;
  DisposeVector(head, current, DisposeReport::Yes, GiveBack::No);
  return true;
}

kazsku NewCluster(kazsku& head, kazsku& current) {
  auto* s = new skupina();
  s->oznaka_tabele = NextClusterNumber++;
  s->vsebina = std::string(12, ' ');
  AppendToList(head, s);
  current = s;
  return s;
}

void DisposeCluster(kazsku& head, kazsku& current, DisposeReport report, GiveBack giveBack) {
  if (!current || !ListContains(head, current)) return;
  skupina* s = current;
  FreeCircularList(s->k);
  DisposeFrame(
      head, s, "Disposing Cluster...", report, giveBack, NextClusterNumber,
      DisposalLogLine('S', s->oznaka_tabele, kClusterKeywords, giveBack == GiveBack::Yes, s->dimen),
      {&CurrentCluster});
  delete s;
  current = head;
}

bool AskDisposeCluster(kazsku& head, kazsku& current) {
  if (!current) return false;
  if (!UI().AskYesNoWarning("Dispose cluster " + current->vsebina + " ?")) return false;
  DisposeCluster(head, current, DisposeReport::Yes, GiveBack::No);
  return true;
}

kazhi NewHierarchy(kazhi& head, kazhi& current) {
  auto* h = new hier();
  h->k = new vozel();
  h->k->ime = "Root";
  h->k->id = 1;
  h->oznaka_tabele = NextHierarchyNumber++;
  h->vsebina = std::string(12, ' ');
  AppendToList(head, h);
  current = h;
  return h;
}

void FreeHierarchyNodes(kaza root) {
  if (!root) return;
  // The nodes still to free are chained through desno, each node's children spliced in
  // front of the rest: no stack, so nothing is allocated (a failed command frees trees
  // when memory has run out).
  vozel* todo = root->naprej;
  FreeCircularList(root->cluster);
  delete root;
  while (todo) {
    vozel* n = todo;
    todo = n->desno;
    if (vozel* child = n->naprej) {
      vozel* last = child;
      while (last->desno) last = last->desno;
      last->desno = todo;
      todo = child;
    }
    FreeCircularList(n->cluster);
    delete n;
  }
}

void DisposeHierarchy(kazhi& head, kazhi& current, DisposeReport report, GiveBack giveBack) {
  if (!current || !ListContains(head, current)) return;
  hier* h = current;
  FreeHierarchyNodes(h->k);
  h->k = nullptr;
  DisposeFrame(head, h, "Disposing Hierarchy...", report, giveBack, NextHierarchyNumber,
               DisposalLogLine('H', h->oznaka_tabele, kHierarchyKeywords, giveBack == GiveBack::Yes,
                               h->dimen),
               {&CurrentHierarchy});
  delete h;
  current = head;
}

bool AskDisposeHierarchy(kazhi& head, kazhi& current) {
  if (!current) return false;
  if (!UI().AskYesNoWarning("Dispose hierarchy " + current->vsebina + " ?")) return false;
  DisposeHierarchy(head, current, DisposeReport::Yes, GiveBack::No);
  return true;
}

void AppendMember(stacktype*& last, int32_t v) {
  auto* n = new stacktype{v, nullptr};
  if (!last) {
    n->nasl = n;
  } else {
    n->nasl = last->nasl;
    last->nasl = n;
  }
  last = n;
}

}  // namespace omrex
