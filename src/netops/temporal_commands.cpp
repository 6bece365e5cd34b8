// The commands on temporal networks: reading and writing time-events files, adding time
// intervals from two partitions, networks in time and the temporal info table.
#include "netops/temporal_commands.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "model/commands/command_asks.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "netops/temporal.h"
#include "netops/time_events_commands.h"

namespace omrex {
namespace {

constexpr const char* kTimeFilter = "Omrex time events (*.tim)|*.tim";

// "N k ADDTIMEINT N C C2 (n)".
struct AddTimeLog {
  static constexpr std::string_view kKeyword = "ADDTIMEINT";
  // result and network get the same number when the command logs itself, because the network is
  // changed in place and no new one is made.
  int32_t result = 0, network = 0, first = 0, second = 0, dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &AddTimeLog::result), fields::Int(&AddTimeLog::network),
                fields::Int(&AddTimeLog::first), fields::Int(&AddTimeLog::second),
                fields::Dim(&AddTimeLog::dimension));
  OMREX_LOG_FIELDS(AddTimeLog);
  static std::vector<AddTimeLog> Samples() { return {{1, 1, 1, 2, 6}, {3, 3, 4, 1, 120}}; }
  // The role Second keeps the two partitions apart: RunAddTime takes one from CurrentPartition and
  // the other from CurrentSecondPartition, and swapping them would swap the bounds of every
  // interval.
  static constexpr LogObject<AddTimeLog> kObjects[] = {
      {'N', &AddTimeLog::network},
      {'C', &AddTimeLog::first},
      {'C', &AddTimeLog::second, ObjectRole::Second}};
};

// "N k TIMEabc N [C] [V] [first,last,step] (n)".
struct TimeSliceLog {
  // The keyword's start; three letters each say which networks, whether a partition and
  // whether a vector: TIMEALLXXXXXX, TIMEDIFPARXXX, TIMEINTPARVEC ...
  static constexpr std::string_view kKeyword = "TIME";
  // partition and vector stay 0 when they are not carried along. Format goes by the flags in p and
  // not by the 0 when it decides whether to write them.
  int32_t result = 0, network = 0, partition = 0, vector = 0;
  NetworksInTimeParams p;
  int32_t dimension = 0;

  // Written out: the keyword is made of three words that say which values the line holds.
  std::string Format() const {
    // interval wins over onlyDifferent when both are set. With interval, withPartition and
    // withVector the keyword becomes TIMEINTPARVEC; with no flag set it is TIMEALLXXXXXX.
    std::string keyword(kKeyword);
    keyword += p.interval ? "INT" : p.onlyDifferent ? "DIF" : "ALL";
    keyword += p.withPartition ? "PAR" : "XXX";
    keyword += p.withVector ? "VEC" : "XXX";
    std::string s = LogLineStart('N', result, keyword) + " " + IntStr(network);
    if (p.withPartition) s += " " + IntStr(partition);
    if (p.withVector) s += " " + IntStr(vector);
    return s + " [" + IntStr(p.first) + "," + IntStr(p.last) + "," + IntStr(p.step) + "] (" +
           IntStr(dimension) + ")";
  }
  // The flags have to come out of the keyword before any number is read, since they decide whether
  // a partition and a vector number stand between the network and the time points. The result is
  // true whatever the values are; ReplayTimeSlices tests the step itself.
  static bool Parse(MacroLine& line, TimeSliceLog& out) {
    const std::string& k = line.Keyword();
    // The three words start at offsets 4, 7 and 10, just behind TIME: TIMEDIFPARXXX gives DIF, PAR
    // and XXX. A keyword too short for a word gives an empty one, which leaves its flag false.
    auto part = [&](size_t at) { return k.size() >= at + 3 ? k.substr(at, 3) : std::string(); };
    out.p.onlyDifferent = part(4) == "DIF";
    out.p.interval = part(4) == "INT";
    out.p.withPartition = part(7) == "PAR";
    out.p.withVector = part(10) == "VEC";
    out.result = line.RecordedNumber();
    out.network = line.Int();
    if (out.p.withPartition) out.partition = line.Int();
    if (out.p.withVector) out.vector = line.Int();
    out.p.first = line.Int();
    out.p.last = line.Int();
    out.p.step = line.Int();
    out.dimension = line.Int();
    return true;
  }
  // Between them the samples use ALL, DIF and INT, and lines with neither value, with a partition
  // only and with both.
  static std::vector<TimeSliceLog> Samples() {
    return {{5, 1, 0, 0, {.first = 1, .last = 5, .step = 1}, 2},
            {7, 2, 3, 0, {.withPartition = true, .onlyDifferent = true, .first = 2, .last = 9, .step = 3}, 40},
            {9, 1, 2, 4, {.withPartition = true, .withVector = true, .interval = true, .first = 3, .last = 4, .step = 1}, 7}};
  }
  // The parameters are compared one by one, so a field added to NetworksInTimeParams must be added
  // here as well, or two lines that differ only in it count as equal.
  bool operator==(const TimeSliceLog& o) const {
    return result == o.result && network == o.network && partition == o.partition &&
           vector == o.vector && dimension == o.dimension &&
           p.withPartition == o.p.withPartition && p.withVector == o.p.withVector &&
           p.onlyDifferent == o.p.onlyDifferent && p.interval == o.p.interval &&
           p.first == o.p.first && p.last == o.p.last && p.step == o.p.step;
  }
};

// "N k INFOTEMPNET N minimum (n)".
constexpr std::string_view kInfoKeyword = "INFOTEMPNET";

// ---------------------------------------------------------------- menu handlers

}  // namespace

bool CheckTimeRecords() {
  const net1* N = CurrentNetwork;
  // Entry 0 of vd is unused, so a size of 1 means no vertex has data. These cases fail without a
  // message, while a missing record below gives a warning.
  if (!N || N->dimen < 1 || N->vd.size() <= 1 || !N->vd[1]) return false;
  const TimeRecordFault f = FindMissingTimeRecord(*N);
  if (f.vertex > 0) {
    return WarnAndFail("Vertex " + IntStr(f.vertex) + " does not have valid time record!");
  }
  if (f.line) {
    return WarnAndFail("Line connecting vertices " + IntStr(f.line->i) + " and " +
                       IntStr(f.line->j) + " does not have valid time record!");
  }
  return true;
}

bool AddTimeIntervalsByPartitions(kazclu second) {
  kaz N = CurrentNetwork;
  const clu1* first = CurrentPartition;
  // Vertices 1..n need n + 1 entries in vd: 6 vertices need a size of at least 7. All this is
  // tested before the first description is touched, so a refusal leaves the network as it was.
  if (!N || !first || !second || first->dimen != N->dimen || second->dimen != N->dimen ||
      N->vd.size() <= static_cast<size_t>(N->dimen)) {
    return WarnAndFail("Select Network and two Partitions of same dimensions first.");
  }
  const int32_t n = N->dimen;
  BeginReport("Adding time intervals determined by the two Partitions");
  const double start = NowSeconds();
  auto progress = [&](double percent) {
    ReportLine(RealStr(percent, 6, 2) + "% finished. Time spent: " +
               ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  };
  AddTimeIntervals(N, first->p, second->p,
                   {.vertices = Options().EqualVertexLabelsCheck,
                    .lines = Options().EqualLineLabelsCheck},
                   progress);
  const std::string num = IntStr(N->oznaka_tabele);
  // The network keeps its number, so the new label names its own network as the one the intervals
  // were added to.
  N->vsebina = ObjectLabel(N->oznaka_tabele,
                           "Time intervals determined by C" + IntStr(first->oznaka_tabele) +
                               " and C" + IntStr(second->oznaka_tabele) + " added to N" + num,
                           n);
  WriteSessionLog(
      AddTimeLog{N->oznaka_tabele, N->oznaka_tabele, first->oznaka_tabele, second->oznaka_tabele, n}
          .Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- networks in time

namespace {

// Cuts slices out of one source network. The time records are parsed once, in the constructor, and
// lines find their list by their place in the ring, so the source's lines must not change while
// the slicer is in use. number_ maps each source vertex to its number in the slice, 0 when it is
// inactive, and lives on between slices: NumberVertices must run before MakeNetwork, and the two
// activity tests compare against the last numbering.
class TimeSlicer {
 public:
  TimeSlicer(kaz source, const NetworksInTimeParams& p, kazclu partition, kazvec vector)
      : N_(source),
        p_(p),
        partition_(partition),
        vector_(vector),
        vertexLists_(VertexTimeIntervalLists(*source)),
        lineLists_(LineTimeIntervalLists(*source)),
        number_(static_cast<size_t>(source->dimen) + 1, 0) {}

  // For an interval t plays no part: activity is judged over the whole of first..last.
  bool ActiveAt(const IntervalList& l, int32_t t) const {
    return !p_.interval ? l.Contains(t) : ActiveIn(l);
  }
  // Active at some time point of first..last.
  bool ActiveIn(const IntervalList& l) const {
    // The bounds are put in order first, so a range given downwards selects the same objects as
    // the one given upwards.
    const int32_t lo = std::min(p_.first, p_.last), hi = std::max(p_.first, p_.last);
    // Two ranges overlap when each starts no later than the other ends: for 3..4 the item 1-3
    // counts and 5-9 does not. The test lo <= hi drops reversed items, which hold no time point;
    // without it 5-4 would match the range 4..5.
    for (const IntervalNode* q = l.Head(); q; q = q->next)
      if (q->lo <= q->hi && q->lo <= hi && q->hi >= lo) return true;
    return false;
  }

  // number_ still describes the last numbering, so this tells whether the set of active vertices
  // differs from that of the last network made.
  bool VertexActivityChanged(int32_t t) const {
    for (int32_t v = 1; v <= N_->dimen; ++v)
      if (vertexLists_[v]->Contains(t) != (number_[v] > 0)) return true;
    return false;
  }

  // Meant for the case where the vertices did not change, since number_ then holds for both time
  // points. A line with an inactive end is ignored because it would not be in the slice anyway.
  // Comparing with the previous time point is enough: had anything changed before it, a network
  // would have been made there.
  bool LineActivityChanged(int32_t t, int32_t previous) const {
    size_t k = 0;
    bool changed = false;
    ForEachLine(N_, [&](linesp l) {
      // k must advance for every line, also after a change has been found, as it is the only link
      // between a line and its list.
      const IntervalList& list = *lineLists_[k++];
      if (!changed && number_[l->i] > 0 && number_[l->j] > 0 &&
          list.Contains(t) != list.Contains(previous))
        changed = true;
    });
    return changed;
  }

  // Active vertices are numbered 1, 2, ... in source order: if only 2 and 5 of six are active,
  // number_[2] is 1, number_[5] is 2 and the rest are 0.
  void NumberVertices(int32_t t) {
    std::fill(number_.begin(), number_.end(), 0);
    count_ = firstMode_ = 0;
    for (int32_t v = 1; v <= N_->dimen; ++v) {
      if (!ActiveAt(*vertexLists_[v], t)) continue;
      number_[v] = ++count_;
      // In a two-mode network vertices 1..dimen2 form the first mode. Numbers rise with v, so the
      // active ones of that mode also come first in the slice; with dimen2 = 3 and active vertices
      // 2 and 5, firstMode_ is 1.
      if (N_->dimen2 > 0 && v <= N_->dimen2) ++firstMode_;
    }
  }

  // Builds the slice from the current numbering, which may come from an earlier time point when
  // only lines have changed. With no active vertex it still makes a network, of dimension 0.
  kaz MakeNetwork(int32_t t) {
    kaz R = nullptr;
    NewNetwork(R, count_, firstMode_);
    ClearNetworkArrays(R);
    R->mulnet = N_->mulnet;
    for (int32_t v = 1; v <= N_->dimen; ++v)
      if (number_[v] > 0) SetVertexData(R, number_[v], N_->vd[v]);
    const std::string src = IntStr(N_->oznaka_tabele);
    if (p_.interval)
      R->vsebina = ObjectLabel(R->oznaka_tabele,
                               "Network N" + src + " in time interval [" + IntStr(p_.first) + "-" +
                                   IntStr(p_.last) + "]",
                               count_);
    else
      R->vsebina =
          ObjectLabel(R->oznaka_tabele, "Network N" + src + " in time " + IntStr(t), count_);
    size_t k = 0;
    ForEachLine(N_, [&](linesp l) {
      // The list is taken before the early return below; skipping the increment for a dropped line
      // would give all later lines the wrong time record.
      const IntervalList& list = *lineLists_[k++];
      if (number_[l->i] == 0 || number_[l->j] == 0 || !ActiveAt(list, t)) return;
      int32_t tail = 0, head = 0;
      // The direction comes from ArcEnds and not from l->i and l->j, whose order need not be that
      // of the arc.
      ArcEnds(l, tail, head);
      AddLine(R, LineSpec{.from = number_[tail],
                          .to = number_[head],
                          .mark = -static_cast<int32_t>(l->k),
                          .relation = l->nnum,
                          .value = l->val,
                          .edge = static_cast<bool>(l->edge),
                          .labelRecord = l->opis});
    });
    // The new network becomes the current one, but later slices still read the source through N_.
    CurrentNetwork = R;
    last_ = R;
    // Values are read from partition_, held since the start, because CurrentPartition is handed to
    // NewPartition for the new object. With number_[5] = 2, class 5 of the source goes to entry 2
    // of the slice's partition.
    if (partition_) {
      clu1* C = NewPartition(PartitionList, CurrentPartition, count_, true);
      for (int32_t v = 1; v <= N_->dimen; ++v)
        if (number_[v] > 0) C->p[number_[v]] = partition_->p[v];
      C->vsebina = ObjectLabel(
          C->oznaka_tabele,
          "Partition C" + IntStr(partition_->oznaka_tabele) + " in time " + IntStr(t), count_);
    }
    if (vector_) {
      vec* V = NewVector(VectorList, CurrentVector, count_);
      for (int32_t v = 1; v <= N_->dimen; ++v)
        if (number_[v] > 0) V->p[number_[v]] = vector_->p[v];
      V->vsebina = ObjectLabel(
          V->oznaka_tabele, "Vector V" + IntStr(vector_->oznaka_tabele) + " in time " + IntStr(t),
          count_);
    }
    return R;
  }

  kaz Last() const { return last_; }

 private:
  kaz N_;
  NetworksInTimeParams p_;
  kazclu partition_;
  kazvec vector_;
  TimeIntervalLists vertexLists_, lineLists_;
  std::vector<int32_t> number_;
  int32_t count_ = 0, firstMode_ = 0;
  kaz last_ = nullptr;
};

}  // namespace

namespace {

// One network per time point: at least its record, its label and its selector entry.
constexpr int64_t kBytesPerNetwork = static_cast<int64_t>(sizeof(net1)) + 256;

// Asks before more networks than memory holds, even were each of them empty, are made
// (with only the different ones kept, fewer may be); true to go on.
bool NetworksInTimeFit(const NetworksInTimeParams& p) {
  // The subtraction is done in 64 bits, as the distance between two 32-bit time points may not fit
  // in 32.
  const int64_t span = std::abs(int64_t{p.last} - p.first);
  // Points 2..9 with step 3 give 7 / 3 + 1 = 3 networks, at 2, 5 and 8. A negative fit skips the
  // question below.
  const int64_t count = p.interval ? 1 : span / std::max(p.step, 1) + 1;
  const int64_t fit = CountThatFits(AvailableMemory(), kBytesPerNetwork);
  if (fit < 0 || count <= fit) return true;
  return AskYesNo(Int64Str(count) + " networks in time points need more memory than is "
                  "available (enough for " + Int64Str(fit) + "). Continue?");
}

}  // namespace

bool GenerateNetworksInTime(const NetworksInTimeParams& p) {
  kaz N = CurrentNetwork;
  if (!N || N->vd.size() <= static_cast<size_t>(N->dimen)) return false;
  // Both sources are fetched before slicing starts, since making a slice moves the current objects
  // on.
  kazclu partition = p.withPartition ? CurrentPartition : nullptr;
  kazvec vector = p.withVector ? CurrentVector : nullptr;
  if ((p.withPartition && (!partition || partition->dimen != N->dimen)) ||
      (p.withVector && (!vector || vector->dimen != N->dimen))) {
    return WarnAndFail("Network, Partition and Vector must be of the same dimension.");
  }
  if (p.step <= 0 && !p.interval) return WarnAndFail("Input Step (integer larger than 0).");
  // A refusal here comes before BeginReport, so no report is left open.
  if (!NetworksInTimeFit(p)) return false;
  BeginReport(p.interval ? "Generating networks in time interval"
                         : "Generating networks in time points");
  TimeSlicer slicer(N, p, partition, vector);
  int32_t t = p.first;
  int32_t previous = 0;
  // Both start true so that the first time point always gives a network, also when only different
  // ones are wanted. previous is not read at that point.
  bool changed = true, linesChanged = true;
  const int32_t lo = std::min(p.first, p.last), hi = std::max(p.first, p.last);
  while (t >= lo && t <= hi) {
    if (p.onlyDifferent && t != p.first) {
      changed = slicer.VertexActivityChanged(t);
      // When the vertices changed, linesChanged keeps its old value; this does no harm, as changed
      // alone then leads to a new network.
      if (!changed) linesChanged = slicer.LineActivityChanged(t, previous);
    }
    // If only lines changed, the old numbering still fits and is kept.
    if (changed) slicer.NumberVertices(t);
    if (changed || linesChanged) slicer.MakeNetwork(p.interval ? p.first : t);
    if (p.interval) break;
    previous = t;
    // The next point is computed in 64 bits so that a large step cannot wrap round near the 32-bit
    // limits. From 9 down to 2 with step 3 the points are 9, 6 and 3; 0 lies below lo and ends the
    // loop. Equal first and last also end it after one round.
    const int64_t next = p.first < p.last ? int64_t{t} + p.step : int64_t{t} - p.step;
    if (next < lo || next > hi) break;
    t = static_cast<int32_t>(next);
  }
  const kaz made = slicer.Last();
  // One line is logged for the whole run, however many networks it made; its result and dimension
  // are those of the last one.
  WriteSessionLog(TimeSliceLog{.result = made ? made->oznaka_tabele : N->oznaka_tabele,
                               .network = N->oznaka_tabele,
                               .partition = partition ? partition->oznaka_tabele : 0,
                               .vector = vector ? vector->oznaka_tabele : 0,
                               .p = p,
                               .dimension = made ? made->dimen : 0}
                      .Format());
  EndReport();
  return true;
}

bool AskGenerateNetworksInTime(NetworksInTimeParams p) {
  std::vector<std::string> prompts = {"First Time Point", "Last Time Point"};
  std::vector<std::string> values = {"1", "1"};
  if (!p.interval) {
    prompts.push_back("Step");
    values.push_back("1");
  }
  // The check stores the values in p, this function's own copy, while it tests them. Step is set
  // to 1 before its test, so an interval has a valid one, and v[2] is read only when the Step
  // field was added.
  if (!AskCheckedFields(
          p.interval ? "Generate Network within Interval" : "Generate Networks in Time Points",
          prompts, values, [&](const std::vector<std::string>& v) -> std::string {
            if (!TryValInt(v[0], p.first) || p.first < 0) return "Input First Time Point.";
            if (!TryValInt(v[1], p.last) || p.last < 0 || p.last < p.first)
              return "Input Last Time Point (larger than First Time Point).";
            p.step = 1;
            if (!p.interval && (!TryValInt(v[2], p.step) || p.step <= 0))
              return "Input Step (integer larger than 0).";
            return {};
          }))
    return false;
  return GenerateNetworksInTime(p);
}

bool InfoTemporalNetwork(int32_t minimum) {
  const net1* N = CurrentNetwork;
  if (!N || CountLines(N) == 0) return false;
  const TimeIntervalLists vertexLists = VertexTimeIntervalLists(*N);
  const TimeIntervalLists lineLists = LineTimeIntervalLists(*N);
  // ExtendTimeRange only lowers first and raises last, so they start at opposite extremes. The
  // range found is offered in the dialog, or used as it is when minimum is given.
  int32_t first = MissingValue, last = 0;
  ExtendTimeRange(vertexLists, first, last);
  ExtendTimeRange(lineLists, first, last);
  if (minimum < 0) {
    std::vector<std::string> values = {IntStr(first), IntStr(last), "1"};
    if (!AskCheckedFields(
            "Info on Temporal Network",
            {"First Time Point", "Last Time Point",
             "Minimum number of vertices in time point to display"},
            values, [&](const std::vector<std::string>& v) -> std::string {
              if (!TryValInt(v[0], first) || first < 0) return "Input First Time Point.";
              if (!TryValInt(v[1], last) || last < 0 || last < first)
                return "Last Time Point must be larger than (or equal to) First Time Point.";
              if (!TryValInt(v[2], minimum) || minimum < 0)
                return "Input minimum number of vertices in time point to display.";
              return {};
            }))
      return false;
  }
  BeginInfoReport("Info on Temporal Network " + N->vsebina);
  ReportLine("      Time     Vertices         Arcs        Edges          Total");
  // 64 is the sum of the column widths below: 10 + 13 + 13 + 13 + 15.
  const std::string rule(64, '-');
  ReportLine(rule);
  int64_t rows = 0;
  ForEachTemporalCount(*N, vertexLists, lineLists, first, last, minimum, [&](const TemporalCount& c) {
    ReportLine(IntStrW(c.time, 10) + IntStrW(c.vertices, 13) + IntStrW(c.arcs, 13) +
               IntStrW(c.edges, 13) + IntStrW(c.arcs + c.edges, 15));
    ++rows;
    // The user is asked after rows 100, 1000 and 10000 only. Answering no ends the walk, but the
    // table is still closed and the command logged.
    return !((rows == 100 || rows == 1000 || rows == 10000) && !AskYesNo("Still want to continue?"));
  });
  ReportLine(rule);
  // minimum is the value the dialog stored when it was asked for, so the logged line does not ask
  // again on replay.
  WriteSessionLog(
      NetworkInfoLog{std::string(kInfoKeyword), N->oznaka_tabele, N->oznaka_tabele, {minimum}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

namespace {

bool AskReadTimeEvents(CommandRun&) { return OpenTimeEventsDialog(); }

bool AskWriteTimeEvents(CommandRun&) {
  // The records are tested before a file name is asked for, so a network that cannot be written
  // never opens the dialog.
  if (!CheckTimeRecords()) return false;
  const std::string name = UI().ChooseSaveFile("", kTimeFilter, NetDir, "");
  if (name.empty()) return false;
  const std::string dir = DirectoryOf(name);
  // The chosen directory is where the next save dialog for time events starts.
  if (!dir.empty()) NetDir = dir;
  return WriteTimeEventsFile(name);
}

bool AskAddTime(CommandRun&) {
  kazclu second = SelectedSecondPartition();
  const net1* N = CurrentNetwork;
  // vertexData also covers a missing network, so N can be used freely after it in the tests below.
  const bool vertexData = N && N->dimen >= 1 && N->vd.size() > 1 && N->vd[1];
  // Looking at vertex 1 is enough to spot an earlier run, as that gives every vertex with data a
  // record. A second run would append another one.
  if (vertexData && VertexDescriptionText(*N, 1).find('[') != std::string::npos)
    return WarnAndFail("There are already time records in the network.");
  if (!vertexData || !CurrentPartition || !second || second->dimen != CurrentPartition->dimen ||
      N->dimen != CurrentPartition->dimen)
    return WarnAndFail("Select Network and two Partitions of same dimensions first.");
  return AddTimeIntervalsByPartitions(second);
}

bool AskTimeSlices(CommandRun& run) {
  if (!CheckTimeRecords()) return false;
  const int32_t n = CurrentNetwork->dimen;
  NetworksInTimeParams p;
  // A partition or vector of another dimension is left out here without a message; the dimension
  // warning of GenerateNetworksInTime is for callers that ask for one explicitly.
  p.withPartition = CurrentPartition && CurrentPartition->dimen == n;
  p.withVector = CurrentVector && CurrentVector->dimen == n;
  p.onlyDifferent = run.item == "OnlyDifferent1";
  p.interval = run.item == "Interval1";
  return AskGenerateNetworksInTime(p);
}

bool AskTemporalInfo(CommandRun&) {
  if (!CheckTimeRecords()) return false;
  return InfoTemporalNetwork(-1);
}

// ---------------------------------------------------------------- replay

bool ReplayReadTime(MacroLine& line, const MacroSlotOffsets&) {
  TimeFileLog a;
  TimeFileLog::Parse(line, a);
  if (a.file == "?") return OpenTimeEventsDialog();
  if (a.file.empty()) return WarnAndFail("Cannot open file ");
  return ReadTimeEventsFile(a.file);
}

bool ReplayWriteTime(MacroLine& line, const MacroSlotOffsets& o) {
  TimeFileLog a;
  TimeFileLog::Parse(line, a);
  // The recorded number is mapped first, since the file is written from the current network.
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (a.file == "?") {
    a.file = UI().ChooseSaveFile("", kTimeFilter, NetDir, "");
    // Cancelling the dialog ends the line without a message, whereas a recorded empty name below
    // is counted as a file not written.
    if (a.file.empty()) return EndLine();
  }
  if (a.file.empty()) {
    CountFileNotWritten();
    return EndLine("Cannot write file ");
  }
  return WriteTimeEventsFile(a.file);
}

bool RunAddTime() {
  return AddTimeIntervalsByPartitions(CurrentSecondPartition);
}

bool ReplayTimeSlices(MacroLine& line, const MacroSlotOffsets& o) {
  TimeSliceLog a;
  TimeSliceLog::Parse(line, a);
  // What the slicing cannot take: a step that does not move on. A first time point above
  // the last walks down (the dialog never gives one), and a time point below 0 (the dialog
  // asks 0 and more) is only compared with the lines' times: both run.
  if (!a.p.interval && a.p.step <= 0)
    return RefuseLineValue(line, "Input Step (integer larger than 0).");
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  // Without the flag the number is just the 0 it started with, so there is nothing to map.
  if (a.p.withPartition && !MapObject('C', a.partition, o.firstPartition)) return false;
  if (a.p.withVector && !MapObject('V', a.vector, o.firstVector)) return false;
  return GenerateNetworksInTime(a.p);
}

// The minimum as the command takes it: a negative one asks the time points and the minimum,
// as the menu does.
bool RunTemporalInfo(const NetworkInfoLog& a) {
  // A line without arguments gets minimum 0, which lists every time point in the range, also those
  // without active vertices.
  return InfoTemporalNetwork(a.args.empty() ? 0 : a.args[0]);
}

// NetworkInfoLog holds its keyword as a value, so the samples are built here with the keyword of
// this command.
bool CheckTemporalInfoLog(std::string& failure) {
  const NetworkInfoLog samples[] = {{std::string(kInfoKeyword), 1, 1, {0}, 6},
                                    {std::string(kInfoKeyword), 4, 4, {2}, 120}};
  return LogSamplesCheck<NetworkInfoLog>(samples, failure);
}

constexpr std::string_view kReadItems[] = {"ReadTimeEvents1"};
constexpr std::string_view kWriteItems[] = {"Save7"};
constexpr std::string_view kAddTimeItems[] = {"TimeintervalsdetermindebyPartitions1"};
// AskTimeSlices compares run.item with the last two names to choose the mode; a name changed here
// must be changed there too, or the item falls back to making all networks.
constexpr std::string_view kSliceItems[] = {"All17", "OnlyDifferent1", "Interval1"};
constexpr std::string_view kInfoItems[] = {"Info7"};

// TIME is matched as a prefix because the logged keyword continues with three more words, as in
// TIMEALLXXXXXX. Reading a file is the one command here that sets what a failed replay does: it
// ends it.
const CommandRecord kRecords[] = {
    {.keyword = TimeFileLog::kReadKeyword,
     .letter = 'N',
     .items = kReadItems,
     .ask = AskReadTimeEvents,
     .replay = ReplayReadTime,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<TimeFileLog>},
    {.keyword = TimeFileLog::kWriteKeyword,
     .letter = 'N',
     .items = kWriteItems,
     .ask = AskWriteTimeEvents,
     .replay = ReplayWriteTime,
     .logCheck = LogArgsCheck<TimeFileLog>},
    {.keyword = AddTimeLog::kKeyword,
     .letter = 'N',
     .items = kAddTimeItems,
     .ask = AskAddTime,
     .replay = ReplayLog<AddTimeLog, RunAddTime>,
     .logCheck = LogArgsCheck<AddTimeLog>},
    {.keyword = TimeSliceLog::kKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kSliceItems,
     .ask = AskTimeSlices,
     .replay = ReplayTimeSlices,
     .logCheck = LogArgsCheck<TimeSliceLog>},
    {.keyword = kInfoKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kInfoItems,
     .ask = AskTemporalInfo,
     .replay = ReplayLog<NetworkInfoLog, RunTemporalInfo, kNetworkInfoObjects>,
     .logCheck = CheckTemporalInfoLog},
};

}  // namespace

// The span points into a static table, so it stays valid as long as the program runs.
std::span<const CommandRecord> TemporalCommands() { return kRecords; }

}  // namespace omrex
