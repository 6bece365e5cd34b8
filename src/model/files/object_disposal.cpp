/*
 * Takes objects off their lists and frees them. Each disposer first checks that the object is on
 * its list and returns without effect otherwise; then the object is unlinked, current variables
 * that named it are re-pointed and its number is optionally given back, all before the record is
 * deleted. DisposeFrame does this shared part for every kind but networks, whose disposer goes
 * through the steps itself. The asking functions dispose only after a Yes, with report and with
 * the number kept.
 */
#include "model/files/object_disposal.h"

#include <initializer_list>
#include <string>

#include "model/core/program_state.h"
#include "model/files/object_file_logs.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/object_keywords.h"
#include "model/session/frontend.h"
#include "model/session/report.h"

namespace omrex {

namespace {

// Called as an argument, so the text is ready before DisposeFrame unlinks anything. Letter P,
// number 1, keyword DP and dimension 6 give "P 1 DP  (6)".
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
  // Runs after the unlink so that head can no longer be obj: a variable that named obj moves to
  // the first remaining object, or to null when none is left.
  for (T** o : others)
    if (*o == obj) *o = head;
  if (report == DisposeReport::Yes) WriteSessionLog(logLine);
  if (giveBack == GiveBack::Yes) GiveNumberBack(counter, obj->oznaka_tabele);
  if (report == DisposeReport::Yes) EndReport();
}

}  // namespace

// kind is compared whole, trailing blank included: "partition" without the blank would take the
// permutation title, letter, keywords and number counter.
void DisposePartition(kazclu& head, kazclu& obj, const std::string& kind, DisposeReport report,
                      GiveBack giveBack) {
  if (!obj || !ListContains(head, obj)) return;
  const bool isPartition = kind == "partition ";
  // obj may be a reference to one of the current variables passed below, which DisposeFrame
  // re-points; the copy keeps the address for the delete after it.
  clu1* c = obj;
  DisposeFrame(
      head, c, isPartition ? "Disposing Partition..." : "Disposing Permutation...", report,
      giveBack, isPartition ? NextPartitionNumber : NextPermutationNumber,
      DisposalLogLine(isPartition ? 'C' : 'P', c->oznaka_tabele,
                      isPartition ? kPartitionKeywords : kPermutationKeywords,
                      giveBack == GiveBack::Yes, c->dimen),
      {&CurrentPartition, &CurrentSecondPartition, &CurrentThirdPartition, &CurrentPermutation});
  delete c;
  // Needed for a caller's own variable, which DisposeFrame does not know and which would otherwise
  // still point at the deleted record.
  obj = head;
}

bool AskDisposePartition(kazclu& head, kazclu& obj, const std::string& kind) {
  if (!obj) return false;
  if (!UI().AskYesNoWarning("Dispose " + kind + obj->vsebina + " ?")) return false;
  DisposePartition(head, obj, kind, DisposeReport::Yes, GiveBack::No);
  return true;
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

bool AskDisposeVector(kazvec& head, kazvec& current) {
  if (!current) return false;
  if (!UI().AskYesNoWarning("Dispose " + current->vsebina + " ?")) return false;
  DisposeVector(head, current, DisposeReport::Yes, GiveBack::No);
  return true;
}

void DisposeCluster(kazsku& head, kazsku& current, DisposeReport report, GiveBack giveBack) {
  if (!current || !ListContains(head, current)) return;
  skupina* s = current;
  // The members are released through s->k while the record still exists; the log line below needs
  // only its number and dimension.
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

void DisposeHierarchy(kazhi& head, kazhi& current, DisposeReport report, GiveBack giveBack) {
  if (!current || !ListContains(head, current)) return;
  hier* h = current;
  FreeHierarchyNodes(h->k);
  // Cleared so that no step between here and the delete can follow freed nodes.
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

void DisposeNetwork(kaz& N, bool withReport, bool releaseNumber) {
  net1* net = N;  // N may be CurrentNetwork itself
  if (!net || !ListContains(NetworkList, net)) return;
  if (withReport) BeginReport("Disposing Network...");
  // Vertex data are reference counted: a record goes when its last network goes.
  for (size_t v = 1; v < net->vd.size(); ++v) {
    // Vertices count from 1, so slot 0 is not released; with a vd of size 0 or 1 the loop does not
    // run.
    ReleaseVertexData(net->vd[v]);
    net->vd[v] = nullptr;
  }
  NetworkChanged(net);
  net->pool.clear();
  net->l = nullptr;
  UnlinkFromList(NetworkList, net);
  // When N is CurrentNetwork itself this also changes N, so the steps after it go on through net.
  if (CurrentNetwork == net) CurrentNetwork = NetworkList;
  if (withReport) {
    WriteSessionLog(ObjectDisposeLog{'N', std::string(kNetworkKeywords.Dispose(releaseNumber)),
                                     net->oznaka_tabele, net->dimen}
                        .Format());
  }
  if (releaseNumber) GiveNumberBack(NextNetworkNumber, net->oznaka_tabele);
  if (withReport) EndReport();
  delete net;
  N = NetworkList;
}

bool ConfirmDisposeNetwork(kaz& N) {
  if (!N) return false;
  if (!UI().AskYesNoWarning("Dispose network " + N->vsebina + " ?")) return false;
  DisposeNetwork(N, true, false);
  return true;
}

}  // namespace omrex
