/*
 * Converts between partitions and vertex number lists, both held as clu1 objects with values at
 * p[1] to p[n], and writes such a list as a network file. The operations that select by class
 * share one scan, which turns an interval list into ascending vertex numbers. The others start
 * from CurrentPermutation or CurrentPartition and return early when it is null. Refusals come
 * before the result is made, so a refused call leaves no new object and no log line.
 */
#include "model/commands/vertexid_ops.h"

#include <vector>

#include "model/session/dialogs.h"
#include "model/core/intervals.h"
#include "model/core/objects.h"
#include "model/commands/partition_command.h"
#include "model/commands/object_commands.h"
#include "model/commands/partition_logs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

// The vertices 1..n of C whose class lies in the list, in increasing order.
std::vector<int32_t> SelectedVertices(const clu1& C, const std::string& list) {
  const IntervalList intervals(list);
  std::vector<int32_t> selected;
  const int32_t n = Entries(C);
  // Each vertex is tested once, so overlapping intervals in the list cannot select it twice.
  for (int32_t v = 1; v <= n; ++v)
    if (intervals.Contains(C.p[v])) selected.push_back(v);
  return selected;
}

}  // namespace

void VertexIDFromPartition(const clu1* C, const std::string& list) {
  if (!C) return;
  const std::vector<int32_t> selected = SelectedVertices(*C, list);
  const auto m = static_cast<int32_t>(selected.size());
  clu1* P = NewPartition(PermutationList, CurrentPermutation, m, false);
  // selected counts from 0 and p from 1, hence the shift; with m = 0 the loop does not run and the
  // object stays empty.
  for (int32_t j = 1; j <= m; ++j) P->p[j] = selected[j - 1];
  P->vsebina = ObjectLabel(P->oznaka_tabele,
                           "VertexID from Partition C" + IntStr(C->oznaka_tabele) + " " + list, m);
  WriteSessionLog(SelectedClassesLog{'P', std::string(SelectedClassesLog::kVertexIdKeyword),
                                     P->oznaka_tabele, C->oznaka_tabele, list, m}
                      .Format());
}

// Composes two lookups: C and list choose the positions, and the current object supplies the
// values there. With classes 2, 1, 2, the list "[2]" and old values 10, 20, 30, positions 1 and 3
// are chosen and the result is 10, 30.
bool ExtractSubVertexIDs(const clu1* C, const std::string& list, kazclu& P) {
  // P is a reference to the caller's pointer and moves to the result, so old keeps hold of the
  // source for the values and the log line.
  const clu1* old = P;
  if (!C || !old) return false;
  if (Entries(*old) < C->dimen || Entries(*C) < C->dimen) {
    return WarnAndFail("Partition and VertexID must be of same dimensions!");
  }
  const std::vector<int32_t> selected = SelectedVertices(*C, list);
  const auto m = static_cast<int32_t>(selected.size());
  const std::string oldNumber = IntStr(old->oznaka_tabele),
                    partitionNumber = IntStr(C->oznaka_tabele);
  // Copied before P is handed over for the result, so the fill below does not depend on the source
  // object.
  const std::vector<int32_t> oldValues = old->p;
  MakePartitionResult(
      {.title = "Extracting SubVertexIDs", .partition = false, .dimension = m}, P,
      [&](clu1& c) {
        for (int32_t j = 1; j <= m; ++j) c.p[j] = oldValues[selected[j - 1]];
      },
      ". VertexID " + oldNumber + " adjusted to Partition C" + partitionNumber + " " + list,
      [&](int32_t r) {
        return SubVertexIdsLog{r, old->oznaka_tabele, C->oznaka_tabele, list, m}.Format();
      });
  return true;
}

bool WriteVertexIDsAsNetwork(const std::string& fileName) {
  const clu1* P = CurrentPermutation;
  if (!P) return false;
  const std::string name = WithDefaultExtension(fileName, ".net", ExtensionRule::NoShortExtension);
  const int32_t n = Entries(*P);
  TextFileWriter out;
  WriteResult written = OpenRetried(out, name, WriteEncoding::CodePage);
  if (written) {
    out.writeLine("*Vertices " + IntStr(n));
    for (int32_t i = 1; i <= n; ++i) out.writeLine(IntStr(i) + " v" + IntStr(P->p[i]));
    out.writeLine("");
    // Closing replaces the earlier success, so a failure that shows only on close also gives the
    // warning and no log line.
    written = out.close();
  }
  if (!written) return WarnNotWritten(name, written);
  WriteSessionLog(ObjectFileLog{'P', std::string(ObjectFileLog::kVertexIdLabelsKeyword),
                                P->oznaka_tabele, name, n}
                      .Format());
  return true;
}

void VertexIDsToPartition() {
  const clu1* P = CurrentPermutation;
  if (!P) return;
  const int32_t n = Entries(*P);
  MakePartitionResult(
      {.title = "Copying VertexIDs to Partition", .partition = true, .dimension = n},
      CurrentPartition,
      [&](clu1& c) {
        for (int32_t i = 1; i <= n; ++i) c.p[i] = P->p[i];
      },
      ". From VertexID " + IntStr(P->oznaka_tabele),
      [&](int32_t r) {
        return FromObjectLog{'C', std::string(FromObjectLog::kVertexIdPartitionKeyword), r,
                             P->oznaka_tabele, n}
            .Format();
      });
}

bool PartitionToVertexIDs() {
  const clu1* C = CurrentPartition;
  if (!C) return false;
  const int32_t n = Entries(*C);
  // The whole partition is scanned before anything is created. Only 0 is refused; other values are
  // copied unchanged.
  for (int32_t i = 1; i <= n; ++i)
    if (C->p[i] == 0) return WarnAndFail("Error - Number 0 in Partition!");
  MakePartitionResult(
      {.title = "Copy to VertexID", .partition = false, .dimension = n}, CurrentPermutation,
      [&](clu1& c) {
        for (int32_t i = 1; i <= n; ++i) c.p[i] = C->p[i];
      },
      ". Copy of Partition C" + IntStr(C->oznaka_tabele),
      [&](int32_t r) {
        return FromObjectLog{'P', std::string(FromObjectLog::kVertexIdKeyword), r, C->oznaka_tabele,
                             n}
            .Format();
      });
  return true;
}

bool ExpandVertexIDsToPartition(int32_t m) {
  const clu1* P = CurrentPermutation;
  if (!P) return false;
  if (!ValidDimension(m)) {
    return WarnAndFail("Dimension must be between 1 and " + IntStr(MissingValue - 2) + ".");
  }
  const int32_t n = Entries(*P);
  const int32_t source = P->oznaka_tabele;
  // The copy includes slot 0, so that ids[i] matches P->p[i] without a shift.
  const std::vector<int32_t> ids(P->p.begin(), P->p.begin() + n + 1);
  MakePartitionResult(
      {.title = "Expanding VertexIDs to Partition", .partition = true, .dimension = m},
      CurrentPartition,
      [&](clu1& c) {
        // Only ones are written, so the zeros must already be in the new object. With m = 5, the
        // values 2, 5, 2, 9 give 0, 1, 0, 0, 1: the repeated 2 has no further effect and 9 is
        // skipped, since it would index past the end.
        for (int32_t i = 1; i <= n; ++i)
          if (ids[i] >= 1 && ids[i] <= m) c.p[ids[i]] = 1;
      },
      ". VertexID " + IntStr(source) + " Expanded to Partition",
      [&](int32_t r) { return ExpandIdsLog{r, source, IntStr(m), m}.Format(); });
  return true;
}

}  // namespace omrex
