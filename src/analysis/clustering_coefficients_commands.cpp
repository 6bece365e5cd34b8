// The command Clustering Coefficients: the partition and vectors of CC1 or CC2 of the
// current network from the counts of clustering_coefficients.h, reported, labelled and logged.
#include "analysis/clustering_coefficients_commands.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

#include "analysis/centralities_commands.h"
#include "analysis/clustering_coefficients.h"
#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {

// ---------------------------------------------------------------- the command

namespace {

constexpr std::string_view kCC1Keyword = "CLUSTCOEFF";
constexpr std::string_view kCC2Keyword = "CLUSTC2";

// One pass with its progress lines, at most every 10 seconds, and the closing line of a
// network of more than a million vertices.
void CountingPass(const net1& N, bool twoSteps, std::vector<int64_t>& lines,
                  std::vector<int32_t>* degree) {
  const int32_t n = N.dimen;
  const double start = NowSeconds();
  // Thread count 0 leaves the choice to the count itself: one thread for a small network, more for
  // a large one. The last stretch, where done reaches n, prints nothing here; a large network gets
  // its closing line after the pass instead.
  CountNeighbourhoodLines(N, twoSteps, lines, degree, 0, [&](int64_t done) {
    if (done < n && ProgressDue())
      ReportProgress(100.0 * static_cast<double>(done) / n, 7, "% finished. Time spent: ", start);
  });
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
}

// Line counts are 64-bit but partition classes 32-bit, so a larger count is held at the 32-bit
// maximum instead of wrapping to a negative class.
int32_t PartitionValue(int64_t x) {
  return static_cast<int32_t>(std::min<int64_t>(x, std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ClusteringCoefficients(bool second) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen;
  BeginReport("Computing Clustering Coefficients");
  // The check comes before any object is made, so a refusal leaves the lists as they were.
  // Repeated lines would push a coefficient above 1: two neighbours joined by three arcs give 3 /
  // 2 / 1 = 1.5.
  if (HasMultipleLinesOut(*N)) {
    ShowMessage("Clustering Coefficients cannot be computed since the network contains multiple lines!");
    EndReport();
    return false;
  }
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  ClusteringCounts c;
  if (second) {
    // Degrees come from the one-step pass, as the two-step pass doesn't count direct neighbours
    // apart.
    CountingPass(*N, false, c.lines1, &c.degree);
    CountingPass(*N, true, c.lines, nullptr);
  } else {
    CountingPass(*N, false, c.lines, &c.degree);
  }
  for (int32_t v = 1; v <= n; ++v) {
    C->p[static_cast<size_t>(v)] = PartitionValue(c.lines[static_cast<size_t>(v)]);
    // The passes fill only the arrays, so the largest degree has to be found here, before the
    // scaled coefficients divide by it.
    c.largestDegree = std::max(c.largestDegree, c.degree[static_cast<size_t>(v)]);
  }
  vec* CC = NewVector(VectorList, CurrentVector, n);
  // The scaled vector is made second and so stays current; AskCC1 relies on this order to find the
  // plain one just before it.
  vec* CCp = NewVector(VectorList, CurrentVector, n);
  // Cleared first, so that CC2, or a network where no vertex has two neighbours, leaves zeros and
  // not the values of an earlier run.
  ReportedConstants[1] = 0;
  ReportedConstants[2] = 0;
  const double missing = MissingValue - 1;
  const double largest = c.largestDegree;
  int64_t counted = 0, s2 = 0, s3 = 0;
  double s1 = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int32_t d = c.degree[k];
    const double lines = static_cast<double>(c.lines[k]);
    // With fewer than two neighbours there is no pair to join, and d - 1 could be 0 in the
    // divisions below.
    if (d <= 1) {
      CC->p[k] = CCp->p[k] = missing;
    } else if (!second) {
      // An edge counts twice, so d * (d - 1) is the count when all neighbours are joined by edges.
      // With d = 4, three edges among the neighbours and a largest degree of 8: 6 / 4 / 3 = 0.5,
      // scaled 6 / 8 / 3 = 0.25.
      CC->p[k] = lines / d / (d - 1);
      CCp->p[k] = lines / largest / (d - 1);
      ++counted;
      s1 += CC->p[k];
      s2 += c.lines[k];
      // Widened before multiplying, since d * (d - 1) passes the 32-bit range from d = 46342 on.
      s3 += static_cast<int64_t>(d) * (d - 1);
    } else if (lines > 0) {
      CC->p[k] = static_cast<double>(c.lines1[k]) / lines;
      CCp->p[k] = d / largest * CC->p[k];
    } else {
      // No lines within distance two would make the ratio 0 / 0.
      CC->p[k] = CCp->p[k] = 0;
    }
  }
  if (!second && counted > 0) {
    // The first constant averages the coefficients, the second pools the counts, so vertices of
    // high degree weigh more there. Degrees 2 and 4 with counts 2 and 6 give (1 + 0.5) / 2 = 0.75
    // against 8 / 14 = 0.57.
    ReportedConstants[1] = s1 / static_cast<double>(counted);
    ReportedConstants[2] = static_cast<double>(s2) / static_cast<double>(s3);
    ReportLine(" Watts-Strogatz Clustering Coefficient: " + RealStr(ReportedConstants[1], 0, 8));
    ReportLine(" Network Clustering Coefficient (Transitivity): " + RealStr(ReportedConstants[2], 0, 8));
  }
  const std::string kind = second ? "CC2" : "CC1";
  const std::string in = " in N" + IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";
  CC->vsebina = ObjectLabel(CC->oznaka_tabele, "Clustering Coefficients " + kind + in);
  CCp->vsebina = ObjectLabel(CCp->oznaka_tabele, "Clustering Coefficients " + kind + "'" + in);
  C->vsebina = ObjectLabel(C->oznaka_tabele,
                           "Number of lines among vertices in " + std::string(second ? "2" : "1") +
                               "-neighbourhood of N" + IntStr(N->oznaka_tabele),
                           n);
  WriteSessionLog(MeasureLog{'V', std::string(second ? kCC2Keyword : kCC1Keyword), CCp->oznaka_tabele,
                             N->oznaka_tabele, {}, CCp->dimen}
                      .Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

// CC1 shows the plain coefficients: the vectors are listed again and the first of the two
// new ones is made current.
bool AskCC1(CommandRun&) {
  if (!ClusteringCoefficients(false)) return false;
  SelectorModel& box = MainSelectors().Vector;
  RefreshVectorList(CurrentVector, box);
  vec* previous = nullptr;
  int row = 0;
  // The walk stops at the last vector, leaving previous at the one before it and row at the last
  // one's place. With five vectors row ends at 4, so the fourth is selected as item 3.
  for (vec* V = VectorList; V && V->nasl; V = V->nasl, ++row) previous = V;
  if (previous) {
    CurrentVector = previous;
    box.itemIndex = row - 1;
    box.text = previous->vsebina;
    UI().RefreshSelector(box.kind);
  }
  return true;
}
bool AskCC2(CommandRun&) { return ClusteringCoefficients(true); }

// Replay calls the computation directly, without the reselection in AskCC1, so the scaled vector
// stays current after a replayed CC1.
bool RunClustering(const MeasureLog& a) { return ClusteringCoefficients(a.keyword == kCC2Keyword); }

constexpr std::string_view kCC1Items[] = {"C11"};
constexpr std::string_view kCC2Items[] = {"C21"};
// In the order of ReportedConstants[1] and [2]; only the CC1 record lists them, as CC2 computes
// neither.
constexpr std::string_view kConstants[] = {"Watts-Strogatz Clustering Coefficient",
                                           "Network Clustering Coefficient (Transitivity)"};

const CommandRecord kRecords[] = {
    {.keyword = kCC1Keyword,
     .letter = 'V',
     .items = kCC1Items,
     .ask = AskCC1,
     .replay = ReplayLog<MeasureLog, RunClustering>,
     .onFailure = ReplayFailure::Ends,
     .constants = kConstants,
     .logCheck = LogArgsCheck<MeasureLog>},
    {.keyword = kCC2Keyword,
     .letter = 'V',
     .items = kCC2Items,
     .ask = AskCC2,
     .replay = ReplayLog<MeasureLog, RunClustering>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<MeasureLog>},
};

}  // namespace

std::span<const CommandRecord> ClusteringCoefficientCommands() { return kRecords; }

}  // namespace omrex
