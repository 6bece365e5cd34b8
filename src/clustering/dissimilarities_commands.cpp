// Operations > Network + Cluster > Dissimilarity*: the neighbourhood dissimilarities d1-d6
// among the vertices of a cluster (DISS) or on the lines of a network (DISSIMLINE), and the
// vector dissimilarities on the lines (DISSVEC).
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "analysis/subnetworks.h"
#include "clustering/dissimilarities.h"
#include "clustering/dissimilarities_commands.h"
#include "clustering/hierarchical_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Runs the dissimilarity commands, whether picked from the submenu or replayed from a log line.
// AskDissimilarities turns a submenu item into a measure, a direction and options, while the
// Replay functions take the same values from a parsed log record. Both paths meet in
// ClusterDissimilarities, NetworkDissimilarities and VectorDissimilarities, which read the current
// network (and cluster), compute the values and write a log line that can be replayed. Each log
// record describes its fields once in kFields, and that one description serves writing and parsing
// alike. LineDirection and CurrentNetwork are shared with the rest of the program, so a command
// can change them for whatever runs next.
constexpr const char* kDirectionWords[] = {"Input", "Output", "All"};
// Keeps the index into kDirectionWords in range: a mode of 3 or more reads as 2, "All".
uint8_t DirectionDigit(uint8_t mode) { return mode > 2 ? 2 : mode; }

// "N r DISS N S [measure dir undirected include matrix normalize p] (n)".
struct DissLog {
  static constexpr std::string_view kKeyword = "DISS";
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;
  ClusterDissimilarityRun run;
  // ClusterDissimilarities fills this with the dimension of the source network, not with the
  // number of cluster members.
  int32_t dimension = 0;

  using Run = ClusterDissimilarityRun;
  using Params = NeighbourDissimilarity;
  // The order here is the order of the log line, for reading as well as writing, so moving a field
  // changes which lines can be replayed. Params is entered three times because undirected and
  // reportMatrix stand between its fields in the line.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &DissLog::result), fields::Int(&DissLog::network),
      fields::Int(&DissLog::cluster), fields::Open('['),
      fields::Nested(
          &DissLog::run,
          fields::Nested(&Run::params, fields::Int(&Params::measure),
                         fields::Direction(&Params::mode)),
          fields::Bool(&Run::undirected),
          fields::Nested(&Run::params, fields::Bool(&Params::include)),
          fields::Bool(&Run::reportMatrix),
          fields::Nested(&Run::params, fields::Bool(&Params::normalize), fields::Int(&Params::p))),
      fields::Close(']'), fields::Dim(&DissLog::dimension));
  std::string Format() const { return FormatLogFields(*this, kFields); }
  static bool Parse(MacroLine& line, DissLog& out) { return ParseLogFields(line, out, kFields); }
  // The first sample leaves run at its defaults; the second sets each part of it that the line
  // carries.
  static std::vector<DissLog> Samples() {
    DissLog a{.result = 3, .network = 1, .cluster = 1, .dimension = 6};
    DissLog b{.result = 7, .network = 2, .cluster = 4, .dimension = 30};
    b.run = {.params = {.measure = 5, .mode = 2, .include = true, .normalize = true, .p = 2},
             .undirected = true, .reportMatrix = true};
    return {a, b};
  }
  // Two records are equal when they would write the same line, so the nested run needs no
  // comparison of its own, and a field left out of kFields would not count.
  bool operator==(const DissLog& o) const {
    return Format() == o.Format();
  }
  // Pairs an object letter with the field that holds the number of such an object: network is an
  // N, cluster an S. The result number is not listed.
  static constexpr LogObject<DissLog> kObjects[] = {{'N', &DissLog::network},
                                                    {'S', &DissLog::cluster}};
};

// "N r DISSIMLINE N [measure dir include normalize p newflag] (n)".
struct DissLineLog {
  static constexpr std::string_view kKeyword = "DISSIMLINE";
  int32_t result = 0;
  int32_t network = 0;
  NeighbourDissimilarity params;
  int32_t newNetwork = 1;  // a Boolean: 0 in place, any other number a new network
  int32_t dimension = 0;

  using Params = NeighbourDissimilarity;
  // Here p directly follows normalize, so a single nested group covers the whole of params, unlike
  // in DissLog.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &DissLineLog::result), fields::Int(&DissLineLog::network),
      fields::Open('['),
      fields::Nested(&DissLineLog::params, fields::Int(&Params::measure),
                     fields::Direction(&Params::mode), fields::Bool(&Params::include),
                     fields::Bool(&Params::normalize), fields::Int(&Params::p)),
      fields::Int(&DissLineLog::newNetwork), fields::Close(']'),
      fields::Dim(&DissLineLog::dimension));
  std::string Format() const { return FormatLogFields(*this, kFields); }
  static bool Parse(MacroLine& line, DissLineLog& out) {
    return ParseLogFields(line, out, kFields);
  }
  // The second sample is the in-place case: result and network are both 1 and the new-network flag
  // is 0.
  static std::vector<DissLineLog> Samples() {
    return {{.result = 2, .network = 1, .params = {.measure = 2, .mode = 0}, .dimension = 6},
            {.result = 1, .network = 1,
             .params = {.measure = 6, .mode = 2, .include = true, .normalize = true, .p = 0},
             .newNetwork = 0, .dimension = 9}};
  }
  bool operator==(const DissLineLog& o) const { return Format() == o.Format(); }
  static constexpr LogObject<DissLineLog> kObjects[] = {{'N', &DissLineLog::network}};
};

// "N r DISSVEC N S [measure,newflag] (n)".
struct DissVecLog {
  static constexpr std::string_view kKeyword = "DISSVEC";
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;
  // One of the vector measures 7 to 10; subtracting 7 gives the index into kVectorNames.
  int32_t measure = 7;
  int32_t newNetwork = 1;  // a Boolean: 0 in place, any other number a new network
  int32_t dimension = 0;

  // The comma passed to Open separates the bracketed values, as in [7,1].
  static constexpr auto kFields = LogFields(
      fields::Start('N', &DissVecLog::result), fields::Int(&DissVecLog::network),
      fields::Int(&DissVecLog::cluster), fields::Open('[', ","), fields::Int(&DissVecLog::measure),
      fields::Int(&DissVecLog::newNetwork), fields::Close(']'),
      fields::Dim(&DissVecLog::dimension));
  OMREX_LOG_FIELDS(DissVecLog);
  static std::vector<DissVecLog> Samples() {
    // The values are given by position, so they depend on the order in which the fields are
    // declared: the second sample is result 1, network 1, cluster 3, measure 10, in place,
    // dimension 12.
    return {{2, 1, 1, 7, 1, 6}, {1, 1, 3, 10, 0, 12}};
  }
  static constexpr LogObject<DissVecLog> kObjects[] = {{'N', &DissVecLog::network},
                                                       {'S', &DissVecLog::cluster}};
};

// Indexed by measure - 7, so 7 is Euclidean and 10 is (1-Cosine)/2; the order must follow the
// measure numbers.
constexpr const char* kVectorNames[] = {"Euclidean", "Manhattan", "Canberra", "(1-Cosine)/2"};

// The report's explanation of a neighbourhood measure, after the title.
void ReportHeader(const NeighbourDissimilarity& p) {
  ReportLine("");
  // Only d1 to d4 are explained through the sets N(v), so the direction is spelled out for them
  // alone.
  if (p.measure <= 4) {
    ReportLine(std::string(" N(v) are ") + kDirectionWords[DirectionDigit(p.mode)] +
               " neighbours of vertex v.");
    ReportLine(" | stands for set cardinality.");
  }
  // The callers have checked ValidParams first, so the default branch is reached only for measure
  // 6.
  switch (p.measure) {
    case 1:
      ReportLine(" + stands for symmetric sum of sets.");
      ReportLine(" 1st maxdegree and 2nd maxdegree stand for largest degree and second largest "
                 "degree in network, respectivelly.");
      ReportLine("");
      ReportLine(" d1(u,v) = | N(u) + N(v) | / (1st maxdegree + 2nd maxdegree)");
      break;
    case 2:
      ReportLine(" + stands for symmetric sum, U stands for union of sets.");
      ReportLine("");
      ReportLine("            | N(u) + N(v) |");
      ReportLine(" d2(u,v) = -----------------");
      ReportLine("            | N(u) U N(v) |");
      break;
    case 3:
      ReportLine(" + stands for symmetric sum.");
      ReportLine("");
      ReportLine("            | N(u) + N(v) |");
      ReportLine(" d3(u,v) = -----------------");
      ReportLine("            |N(u)| + |N(v)|");
      break;
    case 4:
      ReportLine(" \\ stands for difference of sets.");
      ReportLine("");
      ReportLine("            max(|N(u)\\N(v)|,|N(v)\\N(u)|)");
      ReportLine("d4(u,v) = ------------------------------");
      ReportLine("                 max(|N(u)|,|N(v|)");
      break;
    case 5: ReportLine(" d5 - Corrected Euclidean-like dissimilarity"); break;
    default: ReportLine(" d6 - Corrected Manhattan-like dissimilarity"); break;
  }
  ReportLine("");
}

// " [Input] " ... or, for d5 and d6, " [norm, p=1] ".
std::string MeasureTag(const NeighbourDissimilarity& p) {
  // The tag ends in a blank so that text can follow at once: measure 5, normalized, with p = 1
  // gives "d5 [norm, p=1] among vertices ...".
  if (p.measure <= 4) return std::string(" [") + kDirectionWords[DirectionDigit(p.mode)] + "] ";
  return std::string(p.normalize ? " [norm, " : " [") + "p=" + IntStr(p.p) + "] ";
}

// The measures and directions the routine has; p weighs the terms of the lines between the
// two vertices and runs as any number (the dialog asks 0, 1 or 2).
bool ValidParams(const NeighbourDissimilarity& p) {
  // The direction is checked for d5 and d6 as well, although their report and label do not show
  // it.
  return p.measure >= 1 && p.measure <= 6 && p.mode <= 2;
}

// Copies the numbers unchecked; ClusterDissimilarities tests their range before using them as
// indices.
std::vector<int32_t> Members(const skupina& S) {
  std::vector<int32_t> m;
  ForEachMember(S.k, [&](int32_t v) { m.push_back(v); });
  return m;
}

// A progress line at most every 10 seconds.
std::function<void(double)> ProgressLines(double start) {
  // The start time is captured by value, so the returned function stays usable after this call has
  // ended.
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

constexpr const char* kTooLarge = "Error: Number in cluster larger than dimension of network!";
constexpr const char* kSameDimension = "All Vectors must be of the same dimension as Network.";

}  // namespace

// Makes its checks first, then builds the member network, then compares the members row by row,
// adding lines and report text in the same pass.
bool ClusterDissimilarities(const ClusterDissimilarityRun& run) {
  kaz source = CurrentNetwork;
  const skupina* S = CurrentCluster;
  // These refusals give no message here; the menu path has already warned about a missing network
  // or cluster before it calls.
  if (!source || !S || !S->k || !ValidParams(run.params)) return false;
  const NeighbourDissimilarity& p = run.params;
  const std::vector<int32_t> members = Members(*S);
  const int32_t n = source->dimen;
  // Must precede everything below, since members index both position and source->vd.
  if (std::any_of(members.begin(), members.end(), [n](int32_t v) { return v < 1 || v > n; })) {
    return WarnAndFail(kTooLarge);
  }
  // Every pair of members may get a line: refused before anything is made when the memory
  // or the line numbers cannot hold them.
  const int64_t k = static_cast<int64_t>(members.size());
  // Pairs of a vertex with itself count too: 4 members give at most 10 edges, or 16 arcs when both
  // directions are compared. The 64-bit type keeps k * k from overflowing.
  const int64_t most = run.undirected ? k * (k + 1) / 2 : k * k;
  // Each line is reckoned at twice sizeof(lines). A negative result switches the memory test off,
  // and only the slot limit then applies.
  const int64_t fits = CountThatFits(AvailableMemory(), 2 * static_cast<int64_t>(sizeof(lines)));
  if (most >= LinePool::kMaxSlots || (fits >= 0 && most > fits)) {
    return WarnAndFail("Dissimilarities among " + std::to_string(k) +
                       " vertices would need up to " + std::to_string(most) +
                       " lines, more than the memory can hold.");
  }
  kaz result = nullptr;
  if (!SubnetworkOfCluster(*source, *S, ProgramNetworks(), result, false)) return false;
  // The builder numbers the distinct members in increasing vertex order.
  std::vector<int32_t> position(static_cast<size_t>(n) + 1, 0);
  // First pass: position serves as a flag, 1 for each member. The next loop replaces the flags
  // with running numbers.
  for (int32_t v : members) position[static_cast<size_t>(v)] = 1;
  // Members 9, 2 and 5 get positions 3, 1 and 2, matching the builder's numbering whatever order
  // the cluster lists them in. This k is a new counter that hides the member count above.
  for (int32_t v = 1, k = 0; v <= n; ++v)
    if (position[static_cast<size_t>(v)]) position[static_cast<size_t>(v)] = ++k;

  const double start = NowSeconds();
  BeginReport("Dissimilarities");
  ReportHeader(p);
  if (run.reportMatrix) {
    // Seven blanks match the row heading below, a number of width 6 and a blank; each matrix
    // column is 7 wide as well.
    std::string labels(7, ' '), numbers(7, ' ');
    for (int32_t v : members) {
      // A vertex without a data record gets a blank label, and longer labels are cut to 6 code
      // points so that the columns stay aligned.
      const datav* d = source->vd[static_cast<size_t>(v)];
      labels += PadRight(CodePointPrefix(d ? d->id : std::string(), 6), 6) + " ";
      numbers += IntStrW(v, 6) + " ";
    }
    ReportLine(labels);
    ReportLine(numbers);
    ReportLine("");
  }
  DissimilarityComparer comparer(*source, p);
  const auto progress = ProgressLines(start);
  for (size_t r = 0; r < members.size(); ++r) {
    const int32_t u = members[r];
    // Compare measures against the vertex given to the latest Prepare, so this has to run once per
    // row, before the inner loop. Both take vertex numbers of the source network, not positions in
    // the result.
    comparer.Prepare(u);
    std::string row = IntStrW(u, 6) + " ";
    // Blanks for the r columns left out: the third row (r = 2) begins after 14 of them, under its
    // own column.
    if (run.undirected) row += std::string(7 * r, ' ');
    // An undirected row starts at c = r, so the diagonal is compared as well.
    for (size_t c = run.undirected ? r : 0; c < members.size(); ++c) {
      const int32_t v = members[c];
      const double d = comparer.Compare(v);
      row += RealStr(d, 6, 4) + " ";
      // The matrix shows each computed value, but the network gets no line for one at or below the
      // threshold. Two vertices without a line in the result are therefore nearly alike, not
      // uncompared.
      if (std::abs(d) > EpsilonE4)
        AddLine(result, {.from = position[static_cast<size_t>(u)],
                         .to = position[static_cast<size_t>(v)],
                         .value = d,
                         .edge = run.undirected});
    }
    // Progress is reported only when no matrix is printed, so no progress line falls between two
    // rows.
    if (run.reportMatrix)
      ReportLine(row);
    else
      progress(100.0 * static_cast<double>(r + 1) / static_cast<double>(members.size()));
  }
  result->vsebina = ObjectLabel(result->oznaka_tabele,
                                "Dissimilarity d" + IntStr(p.measure) + MeasureTag(p) +
                                    "among vertices in Cluster" + IntStr(S->oznaka_tabele) +
                                    " according to N" + IntStr(source->oznaka_tabele),
                                result->dimen);
  WriteSessionLog(DissLog{result->oznaka_tabele, source->oznaka_tabele, S->oznaka_tabele, run,
                          n}.Format());
  // Switched only once the run is complete; the earlier returns of this function do not reach it.
  CurrentNetwork = result;
  EndReport();
  return true;
}

// NetworkCommand hides whether the work is in place or on a copy: Net() is the network written to,
// SourceNetwork() the one measured.
bool NetworkDissimilarities(const NeighbourDissimilarity& p, bool newNetwork) {
  if (!CurrentNetwork || !ValidParams(p)) return false;
  const double start = NowSeconds();
  NetworkCommand c(CurrentNetwork, "Dissimilarities", newNetwork);
  ReportHeader(p);
  const net1& source = *c.SourceNetwork();
  // The values are computed as an argument, hence before SetLineValuesById begins to write. An
  // in-place run thus never measures a network whose values are half replaced.
  SetLineValuesById(*c.Net(), LineDissimilarities(source, p, ProgressLines(start)));
  c.Label("Dissimilarity d" + IntStr(p.measure) + MeasureTag(p) + " in N");
  WriteSessionLog(DissLineLog{c.Result(), c.Source(), p, newNetwork ? 1 : 0, c.Net()->dimen}.Format());
  return c.End();
}

// The cluster is read here as a list of vector numbers, not of vertices.
bool VectorDissimilarities(int32_t measure, bool newNetwork) {
  const skupina* S = CurrentCluster;
  if (!CurrentNetwork || !S || !S->k || measure < 7 || measure > 10) return false;
  const int32_t n = CurrentNetwork->dimen;
  // Flags indexed by vector number: members 3 and 5 give six entries with 3 and 5 set. Numbers
  // below 1 are dropped and a repeated one changes nothing.
  std::vector<uint8_t> chosen;
  ForEachMember(S->k, [&](int32_t number) {
    if (number >= 1) {
      if (chosen.size() <= static_cast<size_t>(number)) chosen.resize(static_cast<size_t>(number) + 1, 0);
      chosen[static_cast<size_t>(number)] = 1;
    }
  });
  std::vector<std::span<const double>> vectors;
  // The vectors are taken in the order of VectorList, not of the cluster. A cluster number that
  // belongs to no vector is passed over.
  for (const vec* x = VectorList; x; x = x->nasl) {
    const auto k = static_cast<size_t>(x->oznaka_tabele);
    if (k >= chosen.size() || !chosen[k]) continue;
    // One chosen vector that does not fit refuses the whole command, before NetworkCommand is set
    // up. The size test makes index n valid, as p needs n + 1 values.
    if (x->dimen != n || x->p.size() < static_cast<size_t>(n) + 1) {
      return WarnAndFail(kSameDimension);
    }
    // A span only refers to the vector's values, so the vectors must stay unchanged until the
    // computation below is done.
    vectors.emplace_back(x->p);
  }
  if (vectors.empty()) {
    return WarnAndFail("Network, Vector(s), and Cluster with Vector numbers needed.");
  }
  const double start = NowSeconds();
  // The range check on measure at the top keeps this index between 0 and 3.
  const std::string name = kVectorNames[measure - 7];
  NetworkCommand c(CurrentNetwork, name + " dissimilarities", newNetwork);
  SetLineValuesById(*c.Net(), VectorLineDissimilarities(*c.SourceNetwork(), measure, vectors,
                                                        ProgressLines(start)));
  c.Label(name + " dissimilarity among Vectors determined by Cluster" + IntStr(S->oznaka_tabele) +
          " in N");
  WriteSessionLog(DissVecLog{c.Result(), c.Source(), S->oznaka_tabele, measure,
                             newNetwork ? 1 : 0, c.Net()->dimen}.Format());
  return c.End();
}

namespace {

// The items of the submenu: measure and direction.
struct DissimilarityItem {
  std::string_view item;
  // 1 to 6 are the neighbourhood measures d1 to d6, 7 to 10 the vector measures;
  // AskDissimilarities branches on this.
  int32_t measure;
  // Index into kDirectionWords: 0 Input, 1 Output, 2 All.
  uint8_t mode;
};
// The digits in an item's name are not its measure: Input12 is measure 2, Input14 is 3 and Input13
// is 4. An item must also stand in one of the two name lists below, which the command records use;
// a name found only there makes AskDissimilarities return false.
constexpr DissimilarityItem kItems[] = {
    {"Input11", 1, 0}, {"Output12", 1, 1}, {"All14", 1, 2},
    {"Input12", 2, 0}, {"Output13", 2, 1}, {"All15", 2, 2},
    {"Input14", 3, 0}, {"Output15", 3, 1}, {"All18", 3, 2},
    {"Input13", 4, 0}, {"Output14", 4, 1}, {"All16", 4, 2},
    {"d51", 5, 2}, {"CorrectedManhattan1", 6, 2},
    {"euclid", 7, 2}, {"Manhattan", 8, 2},
    {"CanberrausingVectorsinCluster1", 9, 2}, {"N1cos2usingVectorsinCluster1", 10, 2},
};
// The items of the neighbourhood measures (DISS, or DISSIMLINE among linked vertices) and
// those of the vector measures (DISSVEC).
constexpr std::string_view kItemNames[] = {
    "Input11", "Output12", "All14", "Input12", "Output13", "All15", "Input14", "Output15",
    "All18", "Input13", "Output14", "All16", "d51", "CorrectedManhattan1"};
constexpr std::string_view kVectorItemNames[] = {"euclid", "Manhattan", "CanberrausingVectorsinCluster1",
                                                 "N1cos2usingVectorsinCluster1"};

// This and the option names below are keys for memory.Checked, so their spelling has to stay
// exactly as it is.
constexpr const char* kIncludeItem = "Includevertexinitsneighourhood1";
constexpr const char* kAmongLinkedItem = "amongconn1";
constexpr const char* kUndirectedItem = "UpperTriangleonly1";
constexpr const char* kMatrixItem = "ReportMatrix1";
constexpr const char* kNormalizeItem = "Normalized4d51";
constexpr const char* kNewNetworkQuestion = "Create a new Network as a result?";

// Returns false when the item is unknown, something needed is missing or the p dialog is not
// completed; otherwise the outcome is that of the command it runs.
bool AskDissimilarities(CommandRun& run) {
  const auto it = std::find_if(std::begin(kItems), std::end(kItems),
                               [&](const DissimilarityItem& d) { return d.item == run.item; });
  if (it == std::end(kItems)) return false;
  // Set before the checks and dialogs, so the direction changes even when the command is then
  // refused or cancelled.
  LineDirection = it->mode;
  const CommandMemoryModel& memory = CommandMemory();
  const bool hasCluster = CurrentCluster && CurrentCluster->k;
  if (it->measure >= 7) {
    if (!CurrentNetwork || !hasCluster || !VectorList) {
      return WarnAndFail("Network, Vector(s), and Cluster with Vector numbers needed.");
    }
    run.newNetwork = AskYesNo(kNewNetworkQuestion);
    return VectorDissimilarities(it->measure, run.newNetwork);
  }
  NeighbourDissimilarity p{.measure = it->measure,
                           .mode = it->mode,
                           .include = memory.Checked(kIncludeItem),
                           .normalize = memory.Checked(kNormalizeItem)};
  if (p.measure >= 5) {
    // The dialog starts from 1. For d1 to d4 nothing is asked and p keeps its default.
    p.p = 1;
    if (!InputIntegerInRange("Parameter p", "Input p (0, 1, or 2)", p.p, {0, 2})) return false;
  }
  // Tested before the cluster check, because the measures on existing lines need only a network.
  if (memory.Checked(kAmongLinkedItem)) {
    if (!CurrentNetwork) return false;
    // For d5 and d6 the question is skipped and a new network is made; d1 to d4 let the user
    // choose to overwrite the line values.
    run.newNetwork = p.measure >= 5 || AskYesNo(kNewNetworkQuestion);
    return NetworkDissimilarities(p, run.newNetwork);
  }
  if (!CurrentNetwork || CurrentNetwork->dimen < 1 || !hasCluster) {
    return WarnAndFail("Network and Cluster with Vertices numbers needed.");
  }
  // Not asked for, since the dissimilarities among members go into a network of their own.
  run.newNetwork = true;
  if (!ClusterDissimilarities({.params = p,
                               .undirected = memory.Checked(kUndirectedItem),
                               .reportMatrix = memory.Checked(kMatrixItem)}))
    return false;
  // The new dissimilarities are clustered at once; the network stays whatever the
  // clustering does (a cancelled file dialog makes no hierarchy).
  RunHierarchicalClustering();
  return true;
}

// The line's direction (one the submenu's items offer) stays the direction of later
// commands, as the menu's submenu sets it. A measure that no item offers refuses the line;
// p runs as given. The line's flag, a Boolean, says whether the result is a copy.
bool ReplayDiss(DissLog& a, MacroLine& line) {
  if (!ValidParams(a.run.params)) return RefuseLineValue(line);
  // Set after the check, so a refused line leaves the direction untouched.
  LineDirection = a.run.params.mode;
  return ClusterDissimilarities(a.run);
}
bool ReplayDissLine(DissLineLog& a, MacroLine& line) {
  if (!ValidParams(a.params)) return RefuseLineValue(line);
  LineDirection = a.params.mode;
  return NetworkDissimilarities(a.params, a.newNetwork != 0);
}
// The DISSVEC line carries no direction, so LineDirection is left alone here, whereas picking one
// of these items from the menu sets it to 2.
bool ReplayDissVec(const DissVecLog& a, MacroLine& line) {
  if (a.measure < 7 || a.measure > 10) return RefuseLineValue(line);
  return VectorDissimilarities(a.measure, a.newNetwork != 0);
}

// The DISSIMLINE record has no items and no ask: from the menu it is reached through the DISS
// items when the option for linked vertices is checked. DISS and DISSVEC share AskDissimilarities,
// which tells them apart by the measure of the item.
const CommandRecord kRecords[] = {
    {.keyword = DissLog::kKeyword,
     .letter = 'N',
     .items = kItemNames,
     .ask = AskDissimilarities,
     .replay = ReplayLog<DissLog, ReplayDiss>,
     .logCheck = LogArgsCheck<DissLog>},
    {.keyword = DissLineLog::kKeyword,
     .letter = 'N',
     .replay = ReplayLog<DissLineLog, ReplayDissLine>,
     .logCheck = LogArgsCheck<DissLineLog>},
    {.keyword = DissVecLog::kKeyword,
     .letter = 'N',
     .items = kVectorItemNames,
     .ask = AskDissimilarities,
     .replay = ReplayLog<DissVecLog, ReplayDissVec>,
     .logCheck = LogArgsCheck<DissVecLog>},
};

}  // namespace

// The span refers to a constant array at namespace scope, so callers may keep it while the program
// runs.
std::span<const CommandRecord> DissimilarityCommands() { return kRecords; }

}  // namespace omrex
