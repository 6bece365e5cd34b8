// Operations > Network + Partition > Leader Partition.
#include <string>

#include "analysis/leader_partition.h"
#include "analysis/leader_partition_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/partition_command.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"

namespace omrex {
namespace {

// LeaderPartition gives this one message for every refusal: a missing network or partition, no
// vertices, unequal sizes or no record at vertex 1.
constexpr const char* kEqualSize = "Network and Partition of equal size needed.";

// "C r LEADERC C N (n)".
struct LeaderLog {
  static constexpr std::string_view kKeyword = "LEADERC";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  // The fields follow the order of the words in the line: {12, 4, 3, 1000} stands for partition 12
  // made from partition 4 and network 3 with 1000 vertices.
  static constexpr auto kFields =
      LogFields(fields::Start('C', &LeaderLog::result), fields::Int(&LeaderLog::partition),
                fields::Int(&LeaderLog::network), fields::Dim(&LeaderLog::dimension));
  OMREX_LOG_FIELDS(LeaderLog);
  static std::vector<LeaderLog> Samples();
  static constexpr LogObject<LeaderLog> kObjects[] = {
      {'C', &LeaderLog::partition}, {'N', &LeaderLog::network}};
};

std::vector<LeaderLog> LeaderLog::Samples() { return {{2, 1, 1, 6}, {12, 4, 3, 1000}}; }

}  // namespace

bool LeaderPartition() {
  net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  // The size test on vd has to stand before vd[1] is read: with dimen at least 1 it makes sure
  // that index 1 exists.
  if (!N || !C || N->dimen < 1 || C->dimen != N->dimen || Entries(*C) != N->dimen ||
      N->vd.size() <= static_cast<size_t>(N->dimen) || !N->vd[1]) {
    return WarnAndFail(kEqualSize);
  }
  // The numbers are copied before MakePartitionResult is handed CurrentPartition, so the label and
  // the log line name the partition the passes started from, not the result.
  const int32_t n = N->dimen, source = C->oznaka_tabele, network = N->oznaka_tabele;
  MakePartitionResult(
      {.title = "Leader partition", .dimension = n}, CurrentPartition,
      [&](clu1& result) {
        Randomize();
        LeaderOutcome o = LeaderValues(*N, C->p, ProgramRandom());
        // The x coordinates stay in the vertex records, with every network sharing them.
        if (!o.x.empty())
          for (int32_t v = 1; v <= n; ++v)
            if (datav* d = N->vd[static_cast<size_t>(v)]) d->x = o.x[static_cast<size_t>(v)];
        // Only values is moved out, so clusters and passes can still be read for the report lines
        // below.
        result.p = std::move(o.values);
        ReportLine("Number of clusters: " + Int64Str(o.clusters));
        ReportLine("Number of repetitions: " + IntStr(o.passes));
      },
      ".  Leader partition starting with C" + IntStr(source) + " according to N" + IntStr(network),
      [&](int32_t result) { return LeaderLog{result, source, network, n}.Format(); });
  return true;
}

namespace {

bool AskLeader(CommandRun&) { return LeaderPartition(); }

// The run takes no record: LeaderPartition works on the current network and partition, for a
// replayed line as for the menu.
bool RunLeader() {
  return LeaderPartition();
}

constexpr std::string_view kItems[] = {"Median1"};

const CommandRecord kRecords[] = {
    {.keyword = LeaderLog::kKeyword,
     .letter = 'C',
     .items = kItems,
     .ask = AskLeader,
     .replay = ReplayLog<LeaderLog, RunLeader>,
     .logCheck = LogArgsCheck<LeaderLog>},
};

}  // namespace

std::span<const CommandRecord> LeaderPartitionCommands() { return kRecords; }

}  // namespace omrex
