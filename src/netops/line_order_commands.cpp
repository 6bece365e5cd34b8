// The commands Sort Lines > Neighbours around Vertices, Line Values and Line Values around
// Vertices.
#include <string>
#include <vector>

#include "model/commands/network_command.h"
#include "model/commands/network_reports.h"
#include "model/core/network.h"
#include "model/replay/replay_record.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/line_order.h"
#include "netops/line_order_commands.h"

namespace omrex {
namespace {

using SortWorker = bool (*)(bool copy);

// These wrappers give each sort one bool(bool copy) signature, so it can be a template argument of
// AskSort and RunSort. A menu run and a replay both report and label the result.
bool SortAround(bool copy) { return SortLinesAroundVertices(copy, true, true); }
bool SortAscending(bool copy) { return SortLinesByValue(copy, 1); }
bool SortDescending(bool copy) { return SortLinesByValue(copy, 2); }
bool SortAroundAscending(bool copy) { return SortLinesAroundVerticesByValue(copy, 1); }
bool SortAroundDescending(bool copy) { return SortLinesAroundVerticesByValue(copy, 2); }

template <SortWorker worker>
bool AskSort(CommandRun& run) {
  return worker(run.AskNewNetwork());
}

template <SortWorker worker>
bool RunSort(const FromNetworkLog& a) {
  // Different network numbers in the log line mean that the original run made a copy: result 3
  // from network 2 sorts a copy, result 2 from network 2 sorts in place.
  const bool copy = a.result != a.network;
  return worker(copy);
}

// The commands and the records below pick keywords by position, so a new keyword belongs at the
// end. Reordering the list alone would make a sort log another sort's keyword.
constexpr std::string_view kKeywords[] = {"SORTLINE", "SORTLINEASC", "SORTLINEDESC",
                                          "SORTLINEVALVERTEXASC", "SORTLINEVALVERTEXDESC"};

constexpr std::string_view kAroundItems[] = {"AroundVertices1"};
constexpr std::string_view kAscendingItems[] = {"Asc1"};
constexpr std::string_view kDescendingItems[] = {"Desc1"};
constexpr std::string_view kAroundAscendingItems[] = {"Ascending3"};
constexpr std::string_view kAroundDescendingItems[] = {"Descending3"};

// Each record binds one keyword and one menu item to the same worker for asking and for replay.
// The pairing must hold in both places, or a replayed log would run another sort than the menu
// did.
const CommandRecord kRecords[] = {
    {.keyword = kKeywords[0],
     .letter = 'N',
     .items = kAroundItems,
     .ask = AskSort<SortAround>,
     .replay = ReplayLog<FromNetworkLog, RunSort<SortAround>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kKeywords[1],
     .letter = 'N',
     .items = kAscendingItems,
     .ask = AskSort<SortAscending>,
     .replay = ReplayLog<FromNetworkLog, RunSort<SortAscending>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kKeywords[2],
     .letter = 'N',
     .items = kDescendingItems,
     .ask = AskSort<SortDescending>,
     .replay = ReplayLog<FromNetworkLog, RunSort<SortDescending>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kKeywords[3],
     .letter = 'N',
     .items = kAroundAscendingItems,
     .ask = AskSort<SortAroundAscending>,
     .replay = ReplayLog<FromNetworkLog, RunSort<SortAroundAscending>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kKeywords[4],
     .letter = 'N',
     .items = kAroundDescendingItems,
     .ask = AskSort<SortAroundDescending>,
     .replay = ReplayLog<FromNetworkLog, RunSort<SortAroundDescending>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

}  // namespace

// The clock starts here and not at the first progress call, so call this right before the sort.
// The returned function keeps the raw pointer held, and that vector must outlive it.
LineProgress SortProgress(std::vector<std::string>* held) {
  const double started = NowSeconds();
  return [started, held](int64_t done, int64_t total) {
    // The share is a division by total, so this may only be called for a network with lines;
    // 2,000,000 of 8,000,000 lines prints 25.00. The time text is cut to 50 characters.
    std::string line = " Sorting lines........" +
                       RealStr(100.0 * static_cast<double>(done) / static_cast<double>(total), 7, 2) +
                       "% finished. Time spent: " + ElapsedTimeText(NowSeconds() - started).substr(0, 50);
    if (held)
      held->push_back(std::move(line));
    else
      ReportLine(line);
  };
}

// The sort's result can be dropped: without a mayChange function nothing can refuse the change, so
// it returns true.
void SortRingsSilently(net1& N, LeavingLineLists* leaving, SparseRows* productRows) {
  SortRingsByNeighbour(N, SortProgress(), leaving, productRows);
}

bool SortLinesAroundVertices(bool copy, bool report, bool setLabel) {
  // N refers to the pointer CurrentNetwork itself and does not copy it. When a copy takes its
  // place, the code below that uses *N works on the copy.
  kaz& N = CurrentNetwork;
  if (!N) return false;
  if (!report) {
    // The source number is read before ExtendNetwork, because afterwards N may stand for the copy
    // while the label must still name the network it came from.
    const int32_t source = N->oznaka_tabele;
    if (copy) ExtendNetwork(N, 0, true);
    SortRingsByNeighbour(*N, SortProgress());
    if (setLabel)
      N->vsebina = NetworkLabel(N->oznaka_tabele, "Sorted lines in N", source, {}, N->dimen);
    return true;
  }
  // The frame is opened before the sort, so that with copy the sort reorders the new network and
  // leaves the source's rings alone. Label and log line follow once the rings are in their new
  // order.
  NetworkCommand c(N, "Sorting lines around vertices", copy);
  SortRingsByNeighbour(*N, SortProgress());
  if (setLabel) c.Label("Sorted lines in N");
  c.Log(kKeywords[0]);
  return c.End();
}

bool SortLinesByValue(bool copy, uint8_t order) {
  kaz& N = CurrentNetwork;
  if (!N) return false;
  // This returns before the frame opens, so a network without lines gives no new network even when
  // copy is asked for.
  if (!N->l) return true;
  // Any order other than 1 counts as descending here, and the sort is passed 1 or 2 accordingly.
  const bool ascending = order == 1;
  NetworkCommand c(N,
                   ascending ? "Sorting lines - in ascending order of line values"
                             : "Sorting lines - in descending order of line values",
                   copy);
  int64_t count = 0;
  std::vector<linesp> sorted;
  // The lines are first gathered in value order and then relinked. RelinkNetworkRing needs every
  // line of N exactly once, so the list must not be filtered in between.
  CollectLines(CurrentNetwork, ascending ? 1 : 2, count, sorted);
  RelinkNetworkRing(*N, sorted);
  return c.Finish(ascending ? "Sorted lines [Asc Val] in N" : "Sorted lines [Desc Val] in N",
                  ascending ? kKeywords[1] : kKeywords[2]);
}

bool SortLinesAroundVerticesByValue(bool copy, uint8_t order) {
  kaz& N = CurrentNetwork;
  if (!N) return false;
  if (!N->l) return true;
  const bool ascending = order == 1;
  NetworkCommand c(N,
                   ascending
                       ? "Sorting lines around vertices in ascending order according to line values"
                       : "Sorting lines around vertices in descending order according to line values",
                   copy);
  // The sort is given no network, so it has to come after the frame, when CurrentNetwork is the
  // network to be changed.
  SortVertexRingsByValue(0, ascending ? 1 : 2);
  return c.Finish(ascending ? "Sorting Lines around Vertices in Ascending Order according to "
                              "Line Values in N"
                            : "Sorting Lines around Vertices in Descending Order according to "
                              "Line Values in N",
                  ascending ? kKeywords[3] : kKeywords[4]);
}

// The records have static storage, so the returned span stays valid for the whole run.
std::span<const CommandRecord> LineOrderCommands() { return kRecords; }

}  // namespace omrex
