// Network > Create New Network > SubNetwork with Paths > Geodesics Matrices.
#include <string>

#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/geodesics.h"
#include "netops/geodesics_commands.h"

namespace omrex {

namespace {

constexpr std::string_view kGeodesicsKeyword = "GEODES";
constexpr const char* kTooLarge = "Option can be used for networks with less than 5000 vertices only.";
}  // namespace

bool ComputeGeodesicMatrices() {
  const kaz source = CurrentNetwork;
  if (!source) return false;
  const int32_t n = source->dimen;
  if (n > kMaxGeodesicVertices) return WarnAndFail(kTooLarge);
  // The lengths network holds n * n lines, the counts network at most as many.
  const int64_t most = 2 * static_cast<int64_t>(n) * n;
  if (!LinesFitInMemory(static_cast<long double>(most))) {
    return WarnAndFail("Not enough memory for " + Int64Str(most) + " lines!");
  }
  BeginReport("Computing geodesics");
  const double start = NowSeconds();
  kaz lengths = source;
  ExtendNetwork(lengths, 0, false);
  kaz counts = source;
  ExtendNetwork(counts, 0, false);
  // Both pools get their room at once, prepared ahead of the lines: the first use of
  // gigabytes of fresh memory costs more than the searches.
  const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(n);
  lengths->pool.reserve(cells);
  counts->pool.reserve(cells);
  ForEachGeodesicRow(*source, [&](const GeodesicRow& r) {
    for (int32_t j = 1; j <= n; ++j) {
      AddLine(lengths, LineSpec{.from = r.source, .to = j, .value = static_cast<double>(r.length[j])});
      if (r.count[j] > 0)
        AddLine(counts, LineSpec{.from = r.source, .to = j, .value = static_cast<double>(r.count[j])});
    }
    if (r.source % 10 == 0)
      ReportProgress(static_cast<double>(r.source) / n * 100, 5, "% finished. Time spent: ", start);
  });
  lengths->pool.trim();
  counts->pool.trim();
  lengths->vsebina = NetworkLabel(lengths->oznaka_tabele, "Shortest Path Length Matrix of N",
                                  source->oznaka_tabele, "", n);
  counts->vsebina = NetworkLabel(counts->oznaka_tabele, "Geodesics Count Matrix of N",
                                 source->oznaka_tabele, "", n);
  CurrentNetwork = counts;
  WriteSessionLog(
      NetworkLogLine(counts->oznaka_tabele, kGeodesicsKeyword, source->oznaka_tabele, "", n));
  EndReport();
  return true;
}

namespace {

constexpr std::string_view kItems[] = {"GeodesicsMatrix1"};

bool AskGeodesics(CommandRun&) {
  if (CurrentNetwork && CurrentNetwork->dimen > kMaxGeodesicVertices) return WarnAndFail(kTooLarge);
  return ComputeGeodesicMatrices();
}

// "N r GEODES N (n)": r the counts network. The limits of the menu hold; a network they
// refuse is warned about and the run goes on.
bool RunGeodesics() {
  return ComputeGeodesicMatrices();
}

const CommandRecord kRecords[] = {
    {.keyword = kGeodesicsKeyword,
     .letter = 'N',
     .items = kItems,
     .ask = AskGeodesics,
     .replay = ReplayLog<FromNetworkLog, RunGeodesics, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

}  // namespace

std::span<const CommandRecord> GeodesicCommands() { return kRecords; }

}  // namespace omrex
