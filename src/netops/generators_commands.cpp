// The commands that make a network from nothing: the random networks (Total No. of Arcs,
// Vertices Output Degree, Bernoulli/Poisson, Scale Free, Small World and Extended Model) and
// the new ones (Empty Network and Complete Network).
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "model/commands/command_asks.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "netops/generators.h"
#include "netops/generators_commands.h"
#include "netops/growth.h"

namespace omrex {
namespace {

// Checks the values asked for, makes a new current network with random, complete or no lines,
// labels it and writes a session log line from which the run can be repeated. Control enters
// through the table of records at the end: a menu handler opens a dialog with remembered values, a
// replay function starts from a parsed log line, and both end in the same generator functions.
// These check ranges themselves, because a replayed line can reach them without a dialog. Their
// order matters: refuse, test memory, make the network, then label and log under its number. The
// shared gReplayedLine ties a refusal to the line being replayed.
void Progress(const std::string& line) { ReportLine(line); }

// The line whose replay runs a generator, while it runs: a value of it that the generator
// refuses is refused as the line's, its warning above "Error in line: " and the line; from a
// menu there is none and the warning stands alone.
const MacroLine* gReplayedLine = nullptr;

// Scope guard for gReplayedLine. It keeps the address of the line, so the line must outlive the
// guard. The destructor sets null instead of restoring an earlier value, so guards must not be
// nested: after an inner one ended, the outer line would no longer be named in refusals.
class ReplayedLine {
 public:
  explicit ReplayedLine(const MacroLine& line) { gReplayedLine = &line; }
  ~ReplayedLine() { gReplayedLine = nullptr; }
  // A copy would clear gReplayedLine when it is destroyed, while the first guard is still in
  // scope.
  ReplayedLine(const ReplayedLine&) = delete;
  ReplayedLine& operator=(const ReplayedLine&) = delete;
};

// The generators return this result directly, and do so before NewGeneratedNetwork, so a refused
// value leaves the current network as it was.
bool RefuseValue(const std::string& why) {
  return gReplayedLine ? RefuseLineValue(*gReplayedLine, why) : WarnAndFail(why);
}
// The same for a refusal that the generator shows as a message.
bool RefuseInMessage(const std::string& why) {
  // The reason goes into the message, so the refusal of the line that follows is called without a
  // text and the reason is not given twice.
  ShowMessage(why);
  return gReplayedLine ? RefuseLineValue(*gReplayedLine) : false;
}

// A new current network of n vertices without lines.
kaz NewGeneratedNetwork(int32_t n, int32_t dimen2 = 0) {
  // CurrentNetwork is the new network from here on. Whatever is wanted from the previous one, such
  // as its dimension for a count logged as "N", has to be read before this call. The generators
  // here leave dimen2 at 0; the 2-mode network sets its own after its lines are made.
  NewNetwork(CurrentNetwork, n, dimen2);
  ClearNetworkArrays(CurrentNetwork);
  return CurrentNetwork;
}

std::string VerticesWarning() { return "Input Number of Vertices [1.." + MaxDimensionText() + "]."; }

// The range is looked at only after the text has parsed. MissingValue itself is excluded as a
// count, as it means "no bound" in the scale-free parameters. When the result is false, n must not
// be used.
bool ReadCount(std::string_view text, int32_t& n) {
  return TryValInt(text, n) && n >= 1 && n <= MissingValue - 1;
}

// The vertex count of a logged line: a number, or the word "N" (byWord) for the current
// network's, 10 without one.
int32_t LoggedCount(int32_t dimension, bool byWord) {
  // Has to run before the generator replaces CurrentNetwork. With a current network of 35 vertices
  // "(N)" gives 35, and without a network 10; a plain "(35)" gives 35 in both cases.
  if (byWord) return CurrentNetwork ? CurrentNetwork->dimen : 10;
  return dimension;
}

// The dimension token of a line: "N" (byWord) or a number.
void ParseCount(MacroLine& line, int32_t& dimension, bool& byWord) {
  // Takes one token, so it must be called when the reader stands at the dimension, after the
  // values in brackets.
  const std::string token = line.TokenKeepMinus();
  byWord = token == "N";
  // The dimension is set to 0 beside the word, not left as it was: the records are compared field
  // by field, and a line with "N" must read back equal to the one it was written from.
  dimension = byWord ? 0 : line.IntOf(token);
}
// The inverse of ParseCount: dimension 0 with byWord true is written "N", dimension 35 with byWord
// false "35".
std::string CountText(int32_t dimension, bool byWord) { return byWord ? "N" : IntStr(dimension); }

// ---------------------------------------------------------------- log lines

// "N k RNDNS  [min,max] (n)" (two blanks) or "N k RNDNF [min,max] (n)".
struct OutDegreeLog {
  static constexpr std::string_view kSimpleKeyword = "RNDNS";
  static constexpr std::string_view kMultipleKeyword = "RNDNF";
  bool simple = true;
  int32_t result = 0;
  int32_t min = 0, max = 0;
  int32_t dimension = 0;

  // The condition for the extra blank: the simple keyword is followed by two blanks, the other by
  // one.
  static bool Simple(const OutDegreeLog& a) { return a.simple; }
  // One list serves both directions, so the order here is the order of the text: keyword, min,
  // max, dimension. Changing it changes how lines already logged are read.
  static constexpr auto kFields =
      LogFields(fields::StartEither('N', &OutDegreeLog::result, &OutDegreeLog::simple,
                                    kSimpleKeyword, kMultipleKeyword),
                fields::When(&OutDegreeLog::Simple, fields::Blank()), fields::Open('[', ","),
                fields::Int(&OutDegreeLog::min), fields::Int(&OutDegreeLog::max),
                fields::Close(']'), fields::Dim(&OutDegreeLog::dimension));
  OMREX_LOG_FIELDS(OutDegreeLog);
  static std::vector<OutDegreeLog> Samples() {
    // The values stand in the order of the members: simple, result, min, max, dimension. The
    // second is "N 4 RNDNF [0,7] (30)". The two samples cover both keywords and so both widths of
    // the gap before the bracket.
    return {{true, 1, 1, 2, 1000}, {false, 4, 0, 7, 30}};
  }
};

// "N k RNDNFS [m] (n)" or RNDNFF.
struct ErdosRenyiLog {
  static constexpr std::string_view kSimpleKeyword = "RNDNFS";
  static constexpr std::string_view kMultipleKeyword = "RNDNFF";
  bool simple = true;
  int32_t result = 0;
  int32_t arcs = 0;
  int32_t dimension = 0;
  bool byWord = false;  // the dimension is "N", the current network's

  // Written out: the size may be the word N, which a field list does not say.
  std::string Format() const {
    // Both keywords are followed by a single blank here, unlike the simple keyword of
    // OutDegreeLog. The third sample gives "N 2 RNDNFF [20] (N)".
    return LogLineStart('N', result, simple ? kSimpleKeyword : kMultipleKeyword) + " [" +
           IntStr(arcs) + "] (" + CountText(dimension, byWord) + ")";
  }
  static bool Parse(MacroLine& line, ErdosRenyiLog& out) {
    // Any keyword but the simple one counts as the network with multiple lines. That is enough
    // because the table below sends just these two keywords here.
    out.simple = line.Keyword() == kSimpleKeyword;
    out.result = line.RecordedNumber();
    // The reads follow the text from left to right: the arcs in brackets come before the dimension
    // in parentheses.
    out.arcs = line.Int();
    ParseCount(line, out.dimension, out.byWord);
    return true;
  }
  static std::vector<ErdosRenyiLog> Samples() {
    return {{true, 2, 200, 35}, {false, 1, 0, 5}, {false, 2, 20, 0, true}};
  }
  bool operator==(const ErdosRenyiLog&) const = default;
};

// "N k EMPTYNET (n)", "N k COMPLETEDIRNET (n)", "N k COMPLETEUNDIRNET (n)".
struct RegularLog {
  static constexpr std::string_view kEmptyKeyword = "EMPTYNET";
  static constexpr std::string_view kDirectedKeyword = "COMPLETEDIRNET";
  static constexpr std::string_view kUndirectedKeyword = "COMPLETEUNDIRNET";
  std::string keyword;
  int32_t result = 0;
  int32_t dimension = 0;
  bool byWord = false;  // the dimension is "N", the current network's

  // Written out: the size may be the word N, which a field list does not say.
  std::string Format() const {
    return LogLineStart('N', result, keyword) + " (" + CountText(dimension, byWord) + ")";
  }
  static bool Parse(MacroLine& line, RegularLog& out) {
    // The keyword is kept as text, since three commands share this record and RunRegular chooses
    // between them by it. Format writes it back unchanged.
    out.keyword = line.Keyword();
    out.result = line.RecordedNumber();
    ParseCount(line, out.dimension, out.byWord);
    return true;
  }
  static std::vector<RegularLog> Samples() {
    return {{std::string(kEmptyKeyword), 1, 10},
            {std::string(kDirectedKeyword), 3, 4},
            {std::string(kUndirectedKeyword), 2, 9},
            {std::string(kEmptyKeyword), 2, 0, true}};
  }
  bool operator==(const RegularLog&) const = default;
};

// "N k ERDREN  [n, avg, code, n1] (n)"; avg with 3 decimals unless that loses it.
struct BernoulliLog {
  static constexpr std::string_view kKeyword = "ERDREN";
  int32_t result = 0;
  BernoulliParams p;

  // The order in the line is n, average, code, firstMode, which is not the order of the members of
  // BernoulliParams. The number of vertices stands twice, in the brackets and again as the
  // dimension at the end, both bound to the same member p.n.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &BernoulliLog::result), fields::Blank(), fields::Open('[', ", "),
      fields::Nested(&BernoulliLog::p, fields::Int(&BernoulliParams::n),
                     fields::UnsignedReal(&BernoulliParams::average, 3),
                     fields::Int(&BernoulliParams::code), fields::Int(&BernoulliParams::firstMode)),
      fields::Close(']'), fields::Nested(&BernoulliLog::p, fields::DimAgain(&BernoulliParams::n)));
  std::string Format() const { return FormatLogFields(*this, kFields); }
  static bool Parse(MacroLine& line, BernoulliLog& out) {
    return ParseLogFields(line, out, kFields);
  }
  static std::vector<BernoulliLog> Samples() {
    // The third sample has an average of 0.0001, which three decimals would turn into 0; it covers
    // the case where more digits have to be written.
    return {{1, {.code = 1, .n = 1000, .firstMode = 0, .average = 1.0}},
            {3, {.code = 7, .n = 40, .firstMode = 15, .average = 2.5}},
            {2, {.code = 2, .n = 100000, .firstMode = 0, .average = 0.0001}}};
  }
  // Written out because BernoulliParams has no comparison of its own. The average is compared
  // exactly, so it must survive being written and read. A parameter added to the struct has to be
  // added here and in kFields too.
  bool operator==(const BernoulliLog& o) const {
    return result == o.result && p.code == o.p.code && p.n == o.p.n &&
           p.firstMode == o.p.firstMode && p.average == o.p.average;
  }
};

// "N k SMALLWORLD [n, k, p] (n)".
struct SmallWorldLog {
  static constexpr std::string_view kKeyword = "SMALLWORLD";
  int32_t result = 0;
  int32_t n = 0, k = 0;
  double p = 0;

  // n is written inside the brackets and again as the dimension, and p with three decimals where
  // they suffice; the second sample, 0.0001, needs more.
  static constexpr auto kFields =
      LogFields(fields::Start('N', &SmallWorldLog::result), fields::Open('[', ", "),
                fields::Int(&SmallWorldLog::n), fields::Int(&SmallWorldLog::k),
                fields::UnsignedReal(&SmallWorldLog::p, 3), fields::Close(']'),
                fields::DimAgain(&SmallWorldLog::n));
  OMREX_LOG_FIELDS(SmallWorldLog);
  static std::vector<SmallWorldLog> Samples() { return {{1, 1000, 2, 0.5}, {4, 30, 3, 0.0001}}; }
};

// "N k SCALEF  [type adding maxV maxL n0 avg p0 alpha beta] (H)".
struct ScaleFreeLog {
  static constexpr std::string_view kKeyword = "SCALEF";
  int32_t result = 0;
  ScaleFreeParams p;
  int32_t vertices = 0;

  // The dimension at the end is the number of vertices the growth ended with, which need not be
  // maxVertices: with a bound on lines alone it is known only afterwards. An absent bound is
  // written as the number MissingValue, not as the 0 that the dialog shows for it.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &ScaleFreeLog::result), fields::Blank(), fields::Open('['),
      fields::Nested(
          &ScaleFreeLog::p, fields::Int(&ScaleFreeParams::type),
          fields::Int(&ScaleFreeParams::adding), fields::Int(&ScaleFreeParams::maxVertices),
          fields::Int(&ScaleFreeParams::maxLines), fields::Int(&ScaleFreeParams::initialVertices),
          fields::UnsignedReal(&ScaleFreeParams::average, 5),
          fields::UnsignedReal(&ScaleFreeParams::initialProbability, 5),
          fields::UnsignedReal(&ScaleFreeParams::alpha, 5),
          fields::UnsignedReal(&ScaleFreeParams::beta, 5)),
      fields::Close(']'), fields::Dim(&ScaleFreeLog::vertices));
  std::string Format() const { return FormatLogFields(*this, kFields); }
  static bool Parse(MacroLine& line, ScaleFreeLog& out) {
    return ParseLogFields(line, out, kFields);
  }
  static std::vector<ScaleFreeLog> Samples() {
    // The first sample is bounded by vertices alone, the second by lines alone, so that each has
    // MissingValue in one place. The second also ends with 1730 vertices, a number that none of
    // its parameters holds.
    return {{1, {1, 1, 1000, MissingValue, 10, 2.0, 0.2, 0.25, 0.0}, 1000},
            {3, {3, 2, MissingValue, 5000, 4, 2.5, 0.123456, 0.0, 0.3}, 1730}};
  }
  bool operator==(const ScaleFreeLog& o) const {
    return result == o.result && vertices == o.vertices && p.type == o.p.type &&
           p.adding == o.p.adding && p.maxVertices == o.p.maxVertices &&
           p.maxLines == o.p.maxLines && p.initialVertices == o.p.initialVertices &&
           p.average == o.p.average && p.initialProbability == o.p.initialProbability &&
           p.alpha == o.p.alpha && p.beta == o.p.beta;
  }
};

// "N k EXTRNDS  [n0,m,pAdd,pRew] (n)" or EXTRND.
struct GrowthLog {
  static constexpr std::string_view kSimpleKeyword = "EXTRNDS";
  static constexpr std::string_view kMultipleKeyword = "EXTRND";
  int32_t result = 0;
  GrowthParams p;

  // Written out: the keyword says whether the network is simple, a value of the parameters,
  // which the start of a field list does not reach.
  std::string Format() const {
    // Two blanks follow either keyword, and the commas have no blank after them. The number of
    // vertices comes last, in parentheses, although it is the first member of the parameters.
    return LogLineStart('N', result, p.simple ? kSimpleKeyword : kMultipleKeyword) + "  [" +
           IntStr(p.start) +
           "," + IntStr(p.lines) + "," + LogReal(p.addProbability, 3) + "," +
           LogReal(p.rewireProbability, 3) + "] (" + IntStr(p.vertices) + ")";
  }
  static bool Parse(MacroLine& line, GrowthLog& out) {
    // Sets a parameter from the keyword, so the keyword is the sole record of whether multiple
    // lines were allowed; there is no value for it in the brackets.
    out.p.simple = line.Keyword() == kSimpleKeyword;
    out.result = line.RecordedNumber();
    out.p.start = line.Int();
    out.p.lines = line.Int();
    out.p.addProbability = line.Real();
    out.p.rewireProbability = line.Real();
    out.p.vertices = line.Int();
    return true;
  }
  static std::vector<GrowthLog> Samples() {
    return {{1, {.vertices = 1000, .start = 3, .lines = 2, .addProbability = 0.33333,
                 .rewireProbability = 0.33333, .simple = true}},
            {4, {.vertices = 50, .start = 5, .lines = 1, .addProbability = 0.25,
                 .rewireProbability = 0, .simple = false}}};
  }
  bool operator==(const GrowthLog& o) const {
    return result == o.result && p.vertices == o.p.vertices && p.start == o.p.start &&
           p.lines == o.p.lines && p.addProbability == o.p.addProbability &&
           p.rewireProbability == o.p.rewireProbability && p.simple == o.p.simple;
  }
};

}  // namespace

// ---------------------------------------------------------------- generators

bool GenerateRandomOutDegreeNetwork(int32_t n, int32_t min, bool simple, int32_t max) {
  // The checks come before BeginReport and before the network is made, so every false result
  // leaves no trace beyond its warning or message.
  if (n < 1 || n > MissingValue - 1) return RefuseValue(VerticesWarning());
  if (min < 0 || max < min)
    return RefuseValue("Max Number of Arcs must be Larger or Equal to Min Number of Arcs.");
  // The simple variant draws heads again until it finds one not yet used, and a vertex has just n
  // - 1 others. For n = 5 a demand of 5 arcs would redraw for ever after the fourth. min is at
  // most max by now, so the test on max decides.
  if (simple && (min > n - 1 || max > n - 1)) {
    return RefuseInMessage("Each vertex in a simple network can have at most " + IntStr(n - 1) +
                           " arcs!");
  }
  // The most that can be drawn, max arcs from every vertex, not the expected number. The product
  // is taken in long double because n * max can exceed 32 bits: 100000 vertices with 50000 arcs
  // each are 5000000000.
  if (!NetworkFitsInMemory(n, static_cast<long double>(n) * max)) return false;
  BeginReport("Generating random network...");
  // Comes before the first draw from ProgramRandom(), on which the lines depend.
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  // Needs a network without lines: the simple variant knows of just the arcs it adds itself.
  GenerateOutDegreeLines(N, min, max, simple, ProgramRandom(), Progress);
  EndReport();
  N->vsebina = ObjectLabel(N->oznaka_tabele,
                           std::string(simple ? "Simple " : "") + "Random network " + " [" +
                               IntStr(min) + "," + IntStr(max) + "]",
                           n);
  // The log line needs the number the network got, so it can be written only now. It holds the
  // values asked for, not the lines drawn.
  WriteSessionLog(OutDegreeLog{simple, N->oznaka_tabele, min, max, n}.Format());
  return true;
}

bool GenerateErdosRenyiNetwork(int32_t n, int32_t m, bool simple) {
  if (n < 1 || n > MissingValue - 1) return RefuseValue(VerticesWarning());
  // Arcs are added while fewer than m were: m of 0 or below makes none.
  const double limit = static_cast<double>(n) * (n - 1);
  // The limit is computed in double, as 50000 vertices already allow 2499950000 arcs, more than 32
  // bits hold. On 4 vertices it is 12; with 13 asked for, the generator would look for a free pair
  // without end.
  if (simple && static_cast<double>(m) > limit) {
    return RefuseInMessage("Simple network on " + IntStr(n) + " vertices can have at most " +
                           RealStr(limit, 0, 0) + " arcs!");
  }
  // A negative m counts as 0 for the memory, in line with the generator, which adds no lines then.
  if (!NetworkFitsInMemory(n, std::max(m, 0))) return false;
  BeginReport("Erdos-Renyi random network generator  ");
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  GenerateErdosRenyiLines(N, m, simple, ProgramRandom(), Progress);
  EndReport();
  N->vsebina = ObjectLabel(
      N->oznaka_tabele,
      std::string(simple ? "Simple " : "") + "Erdos-Renyi random network [" + IntStr(m) + "]", n);
  // The dimension is logged as a number, with byWord left false, also when the run came from a
  // line with the word "N". Repeating the new line therefore does not depend on the network that
  // is current then.
  WriteSessionLog(ErdosRenyiLog{simple, N->oznaka_tabele, m, n}.Format());
  return true;
}

bool GenerateEmptyNetwork(int32_t n) {
  if (n < 1 || n > MissingValue - 1) return RefuseValue(VerticesWarning());
  // The vertices alone can be too many, so the test is made with 0 lines too.
  if (!NetworkFitsInMemory(n, 0)) return false;
  BeginReport("Generating Empty Network...");
  kaz N = NewGeneratedNetwork(n);
  // Nothing is drawn at random here, so there is no call of Randomize(), and the vertex data come
  // from InitVertexData, not from the circle layout of the random networks.
  InitVertexData(N, "");
  EndReport();
  N->vsebina = ObjectLabel(N->oznaka_tabele, "Empty Network", n);
  WriteSessionLog(RegularLog{std::string(RegularLog::kEmptyKeyword), N->oznaka_tabele, n}.Format());
  return true;
}

bool GenerateCompleteNetwork(int32_t n, bool directed) {
  if (n < 1 || n > MissingValue - 1) return RefuseValue(VerticesWarning());
  // The exact number of lines: n = 10 gives 90 arcs or 45 edges. The cast stands before the
  // multiplication, which would overflow 32 bits from 46342 vertices on.
  const long double lines = static_cast<long double>(n) * (n - 1) / (directed ? 1 : 2);
  if (!NetworkFitsInMemory(n, lines)) return false;
  BeginReport("Generating Complete Network...");
  kaz N = NewGeneratedNetwork(n);
  InitVertexData(N, "");
  // Adds every line without looking whether it exists, so the network must have none before.
  GenerateCompleteLines(N, directed, Progress);
  EndReport();
  N->vsebina = ObjectLabel(
      N->oznaka_tabele, directed ? "Complete Directed Network" : "Complete Undirected Network", n);
  WriteSessionLog(
      RegularLog{std::string(directed ? RegularLog::kDirectedKeyword : RegularLog::kUndirectedKeyword),
                 N->oznaka_tabele, n}
          .Format());
  return true;
}

namespace {

// Indexed directly by the type code, with an empty name at 0. The order must stay that of the
// codes of BernoulliParams and of the menu items in BernoulliCode.
constexpr const char* kBernoulliNames[] = {"",
                                           "Undirected",
                                           "Directed",
                                           "Acyclic",
                                           "Bipartite undirected",
                                           "Bipartite directed",
                                           "Acyclic bipartite",
                                           "2-Mode"};

// Guards the index into kBernoulliNames, and tells a replayed line with an unknown code from one
// that a dialog can ask about.
bool KnownBernoulliCode(int32_t code) { return code >= 1 && code <= 7; }

// A bound in the refusal text: an integer as such, else with 3 decimals.
std::string BoundText(long double bound) {
  // An undirected network on 10 vertices has the bound 8, shown as an integer; an acyclic one has
  // min(8, 9 / 2) = 4.5, shown with its decimals.
  if (bound == std::floor(bound)) return RealStr(static_cast<double>(bound), 0, 0);
  return RealStr(static_cast<double>(bound), 0, 3);
}

}  // namespace

bool GenerateBernoulliPoissonNetwork(const BernoulliParams& p) {
  const int32_t n = p.n;
  if (!KnownBernoulliCode(p.code))
    return RefuseValue("Unknown type of random network: " + IntStr(p.code));
  if (n < 1 || n > MissingValue - 1) return RefuseValue(VerticesWarning());
  const bool twoSets = p.code > 3;
  // Both sets need at least one vertex: CandidatesOf divides by the size of each.
  if (twoSets && (p.firstMode <= 0 || p.firstMode >= n))
    return RefuseValue("Input Number of Vertices in the First Mode [1.." + IntStr(n - 1) + "].");
  // Written with a negation so that a value that is not a number is refused as well. An average of
  // 0 would give probability 0, whose logarithm ln(1 - q) = 0 the generator divides by.
  if (!(p.average > 0)) return RefuseValue("Input Average Degree (0.." + IntStr(n - 1) + "].");
  // The largest average degree: below a complete candidate set, and q <= 1 in the acyclic
  // variants, whose probability is doubled.
  const long double n1 = p.firstMode, n2 = static_cast<long double>(n) - p.firstMode;
  // With n = 10 and 4 vertices in the first set, the two-set bound is min(3, 5) = 3; a network on
  // one set of 10 vertices has 8.
  long double bound = twoSets ? std::min(n1 - 1, n2 - 1) : static_cast<long double>(n) - 2;
  if (p.code == 3) bound = std::min(bound, (static_cast<long double>(n) - 1) / 2);
  // With n = 10 and n1 = 4 this lowers the bound from 3 to 24 / 10 = 2.4. There CandidatesOf gives
  // q = 2.4 / 6 * 5 / 4 * 2 = 1, the largest probability possible.
  if (p.code == 6) bound = std::min(bound, n1 * n2 / n);
  // One vertex has no line at all (and no bound below 0).
  bound = std::max<long double>(bound, 0);
  // For n = 1 and n = 2 the bound of the one-set types is 0, so any positive average is refused
  // here.
  if (static_cast<long double>(p.average) > bound) {
    return RefuseInMessage("Average degree of vertices can be " + BoundText(bound) + " at most!");
  }
  const BernoulliCandidates cand = CandidatesOf(p);
  // The expected number of lines, not the largest: 1000 vertices, directed, with average 1 have
  // 999000 candidates of probability 1 / 999, which makes 1000 lines. The number drawn can be
  // somewhat higher.
  if (!NetworkFitsInMemory(n, cand.probability * cand.count)) return false;
  BeginReport("Bernoulli/Poisson random network generator");
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  const int64_t made = GenerateBernoulliLines(N, p, ProgramRandom(), Progress);
  ReportLine(Int64StrW(made, 15) + " lines generated.");
  EndReport();
  // Type 7 alone becomes a 2-mode network. Types 4 to 6 keep one set of vertices in the network
  // itself and show the split in the partition below.
  if (p.code == 7) N->dimen2 = p.firstMode;
  const std::string avg = RealStr(p.average, 0, 3);
  N->vsebina = ObjectLabel(N->oznaka_tabele,
                           std::string(kBernoulliNames[p.code]) + " Erdos-Renyi random network [" +
                               avg + (twoSets ? "," + IntStr(p.firstMode) : std::string()) + "]" +
                               (p.code == 7 ? " [2-Mode]" : ""),
                           n);
  if (twoSets) {
    // The split is made for types 4 to 7. Class 1 is vertices 1..firstMode and class 2 the rest,
    // which is the numbering by which GenerateBernoulliLines places its lines between the sets.
    clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
    for (int32_t v = 1; v <= n; ++v) C->p[v] = v <= p.firstMode ? 1 : 2;
    C->vsebina = ObjectLabel(C->oznaka_tabele,
                             "Partition into two subsets in N" + IntStr(N->oznaka_tabele), n);
  }
  // The partition has no log line written here: running this line again makes it again along with
  // the network.
  WriteSessionLog(BernoulliLog{N->oznaka_tabele, p}.Format());
  return true;
}

bool GenerateSmallWorldNetwork(int32_t n, int32_t k, double p) {
  if (n < 1 || n > MissingValue - 1) return RefuseValue(VerticesWarning());
  // The gaps between replaced lines are drawn with ln(1 - p), a number only inside (0, 1).
  // Any k runs: below 1 no ring lines, past (n - 1) / 2 the complete graph, which has fewer
  // than the n * k lines asked for: the message says so, as after replacements that gave up.
  if (!(p > 0 && p < 1)) return RefuseValue("Input Replacement Probability (0..1).");
  const long double pairs = static_cast<long double>(n) * (n - 1) / 2;
  // n * k is clamped because any k is accepted: a negative one counts as 0 lines, and one that is
  // too large as the complete graph. For n = 5 and k = 9 the 45 lines become 10. n is at least 1
  // here, so the upper end is not below the lower one.
  if (!NetworkFitsInMemory(n, std::clamp(static_cast<long double>(n) * k, 0.0L, pairs))) return false;
  BeginReport("Small World random network generator");
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  // A false result is not a failure of the command: the network stays with the lines it got, is
  // labelled and logged, and the function returns true.
  if (!GenerateSmallWorldLines(N, k, p, ProgramRandom(), Progress))
    ShowMessage("Number of linked neighbors too large. Some lines are missing.");
  EndReport();
  N->vsebina = ObjectLabel(
      N->oznaka_tabele,
      "Small World random network [" + IntStr(n) + "," + IntStr(k) + "," + RealStr(p, 0, 3) + "]",
      n);
  WriteSessionLog(SmallWorldLog{N->oznaka_tabele, n, k, p}.Format());
  return true;
}

namespace {

// Failed leads to another try, Stopped ends the tries, so the two must be kept apart.
enum class ScaleFreeTry { Made, Failed, Stopped };

// The dialog's bounds of the attachment probabilities: alpha in [0, 0.5] for undirected
// networks (beta is alpha there), else in [0, 1]; beta in [0, 1 - alpha].
double AlphaBound(int32_t type) { return type == 2 ? 0.5 : 1.0; }
// The text repeats the numbers of AlphaBound; the two have to change together.
std::string AlphaWarning(int32_t type) {
  return type == 2 ? "Input Alpha [0..0.5]." : "Input Alpha [0..1].";
}
constexpr const char* kScaleFreeConstraint =
    "Constraint must be set to Number of Vertices or/and Number of Lines.";
// The range shown depends on the alpha just accepted: 0.25 leaves beta up to 0.75.
std::string BetaWarning(double alpha) {
  return "Input Beta [0.." + RealStr(1 - alpha, 0, 6) + "].";
}

// One try of the scale-free generator: Failed when the lines outgrew their capacity (the
// try's report block stays open, and the next try opens its own), Stopped when a question
// of watch was answered No.
ScaleFreeTry GenerateScaleFreeNetwork(const ScaleFreeParams& p, RepetitionWatch& watch, int32_t attempt) {
  // Indexed by p.type, with an empty entry at 0; RunScaleFreeGenerator has refused types outside
  // 1..3 by now.
  static constexpr const char* kTitles[] = {"", " Directed scale free random network generator",
                                            " Undirected scale free random network generator",
                                            " Acyclic scale free random network generator"};
  BeginReport(kTitles[p.type]);
  if (p.maxVertices != MissingValue)
    ReportLine(" Maximum number of vertices: " + IntStr(p.maxVertices));
  if (p.maxLines != MissingValue) ReportLine(" Maximum number of lines: " + IntStr(p.maxLines));
  ReportLine(" Average degree of vertices: " + RealStr(p.average, 0, 5));
  ReportLine(" Initial Erdos-Renyi graph - number of vertices: " + IntStr(p.initialVertices));
  ReportLine(" Initial Erdos-Renyi graph - probability of lines: " +
             RealStr(p.initialProbability, 0, 7));
  ReportLine(" Alpha: " + RealStr(p.alpha, 0, 7));
  ReportLine(" Beta: " + RealStr(p.beta, 0, 7));
  // The lines grow in a vector of pairs before any network exists. A try that fails or is stopped
  // therefore leaves the current network alone, and the final number of vertices is known when the
  // network is made.
  ScaleFreeLines grown =
      GrowScaleFree(p, ProgramRandom(), Progress, [&](const std::string& where) {
        // The generator asks now and then whether to go on; the answer comes from the watch, and
        // false makes the growth return with stopped set. The place in the work is handed on as a
        // function, so its text is asked for by the watch.
        return watch.Within(attempt, [&] { return where; });
      });
  // Tested before ok, which is false for a stopped try as well; in the other order a stop would
  // count as a failure and start the next try.
  if (grown.stopped) return ScaleFreeTry::Stopped;
  if (!grown.ok) return ScaleFreeTry::Failed;
  const int32_t H = grown.vertices;
  const auto lines = static_cast<int64_t>(grown.lines.size());
  // An edge adds to the degree of both its ends, an arc is counted once: 1000 edges on 1000
  // vertices give the average 2, 1000 arcs the average 1.
  const double w = p.type == 2 ? 2 : 1;
  kaz N = NewGeneratedNetwork(H);
  CircleVertexData(N);
  ReportLine(" -----------------------------------");
  ReportLine(" Final number of vertices: " + IntStr(H));
  ReportLine(" Final number of lines: " + Int64Str(lines));
  ReportLine(" Final average degree of vertices: " +
             RealStr(static_cast<double>(lines) * w / H, 0, 8));
  ReportLine(" Wait: generating network...");
  for (const auto& [tail, head] : grown.lines)
    AddLine(N, LineSpec{.from = tail, .to = head, .edge = p.type == 2});
  grown.lines = {};
  static constexpr const char* kLabels[] = {"", ". Directed Scale free random network (",
                                            ". Undirected Scale free random network (",
                                            ". Acyclic scale free random network ("};
  N->vsebina = IntStr(N->oznaka_tabele) + kLabels[p.type] + IntStr(H) + ")";
  // Logs the parameters as given and H beside them. A replay grows the network anew from the
  // parameters and does not use H.
  WriteSessionLog(ScaleFreeLog{N->oznaka_tabele, p, H}.Format());
  EndReport();
  return ScaleFreeTry::Made;
}

}  // namespace

bool RunScaleFreeGenerator(const ScaleFreeParams& p) {
  // Also protects the arrays of titles and labels, which are indexed by the type.
  if (p.type < 1 || p.type > 3 || p.adding < 1 || p.adding > 2)
    return RefuseValue("Unknown type of scale free network!");
  // Without a bound the growth would not end; a bound below 0 (or no vertex) bounds nothing.
  if ((p.maxVertices == MissingValue && p.maxLines == MissingValue) || p.maxVertices < 1 ||
      p.maxLines < 0)
    return RefuseValue(kScaleFreeConstraint);
  // The initial graph's vertices are numbered within the bound.
  if (p.initialVertices < 1 || p.initialVertices > p.maxVertices)
    return RefuseValue("Input Number of Vertices in Initial Erdos-Renyi Network [1.." +
                       IntStr(p.maxVertices) + "].");
  // The capacity of the lines grows with the average degree and the initial probability:
  // below 0 neither gives a number of lines. The probabilities are only compared with a
  // random number, so any other value runs (the dialog's bounds are its own).
  if (!(p.average > 0)) return RefuseValue("Input Average Degree of Vertices (0..].");
  // The negated comparison refuses a value that is not a number along with negative ones. 0 is
  // allowed and gives an initial graph without lines.
  if (!(p.initialProbability >= 0)) return RefuseValue("Input Initial Probability of Lines (0..1).");
  // The whole capacity: the lines of a try are kept apart (a pair of numbers each) before
  // they become the network's.
  const int64_t capacity = ScaleFreeCapacity(p);
  // Without a bound on vertices the growth can still add at most one vertex with each line, so the
  // initial vertices plus the capacity of lines is an upper limit. The sum is 64-bit, as it can
  // pass the 32-bit range.
  const int64_t vertices =
      p.maxVertices != MissingValue ? p.maxVertices : int64_t{p.initialVertices} + capacity;
  // Each line is counted as kBytesPerLine for the network plus the 8 bytes of its pair, because
  // the vector still holds the pairs while the network is filled from them.
  if (!NetworkFitsInMemory(
          vertices,
          static_cast<long double>(capacity) *
              (1 + static_cast<long double>(sizeof(std::pair<int32_t, int32_t>)) / kBytesPerLine)))
    return false;
  // The tries are watched as the repetitions of a long run: a try of a large initial graph
  // draws for every pair of its vertices, and a hundred of them can take very long.
  constexpr int32_t kTries = 100;
  // One watch serves all tries, and each try hands its questions to this same object.
  RepetitionWatch watch(kTries);
  // The random generator is not set back between tries, so each try goes on from where the last
  // one stopped and draws other numbers.
  for (int32_t attempt = 1; attempt <= kTries; ++attempt) {
    // The watch is asked before a try starts as well as inside it; a No at either place gives
    // Stopped.
    const ScaleFreeTry result =
        watch.Before(attempt) ? GenerateScaleFreeNetwork(p, watch, attempt) : ScaleFreeTry::Stopped;
    if (result == ScaleFreeTry::Made) return true;
    if (result == ScaleFreeTry::Stopped) {
      // attempt - 1 is the number of tries that ran to their end: when the third is broken off,
      // two are reported.
      ReportLine(watch.StoppedLine(attempt - 1));
      EndReport();
      return false;
    }
  }
  // Reached when all 100 tries outgrew the capacity. No network has been made then.
  ShowWarning("Generation not successful!");
  EndReport();
  return false;
}

bool GenerateExtendedRandomNetwork(const GrowthParams& p) {
  if (p.vertices < 1 || p.vertices > MissingValue - 1) return RefuseValue(VerticesWarning());
  // The growth begins with at least one vertex and with no more than it is to end with. The check
  // of the lines for each step then relies on start being in range.
  if (p.start < 1 || p.start > p.vertices)
    return RefuseValue("Input Number of Isolated Vertices to Start (0.." + IntStr(p.vertices) +
                       "].");
  if (p.lines < 1 || p.lines > p.start)
    return RefuseValue("Input Number of Lines to Add in each Step [1.." + IntStr(p.start) + "].");
  // The probabilities are only compared with a random number; without vertex steps the
  // growth would never end.
  if (p.vertices > p.start && p.addProbability + p.rewireProbability >= 1)
    return RefuseValue(
        "Probabilities to add and to rewire lines must leave room for new vertices.");
  // Allows for twice p.vertices * p.lines lines: 1000 vertices with 2 lines in each step are
  // tested as 4000.
  if (!NetworkFitsInMemory(p.vertices, static_cast<long double>(p.vertices) * p.lines * 2))
    return false;
  const std::string name = (std::filesystem::path(NetDir) / "random.tim").string();
  TextFileWriter out;
  // The file is opened before the network is made, so if it can't be written the command ends with
  // the current network unchanged.
  if (const WriteResult opened = out.open(name, WriteEncoding::CodePage); !opened) {
    return WarnNotWritten(name, opened);
  }
  kaz N = NewGeneratedNetwork(p.vertices);
  CircleVertexData(N);
  BeginReport("Generating random network with " + IntStr(p.vertices) + " vertices...");
  ReportLine("Development of network in time events format is written in file: " + name);
  const double start = NowSeconds();
  Randomize();
  // The growth writes through two functions: one puts each time event into the file, the other
  // reports how many vertices there are and the time since start. The arcs come back in the result
  // and are added to the network below.
  GrowthResult grown = GrowRandomNetwork(
      p, ProgramRandom(), [&](const std::string& line) { out.writeLine(line); },
      [&](int32_t made) {
        ReportLine(IntStr(made) + " vertices generated so far.   Time spent: " +
                   ElapsedTimeText(NowSeconds() - start).substr(0, 50));
      });
  // A stopped growth is still kept: the arcs made so far go into the network, its label begins
  // with "ERROR: ", it is logged, and the function returns true.
  if (grown.stopped) {
    ReportLine(" WARNING! ");
    ReportLine(" It happens that there are too many lines in network - ");
    ReportLine(" it is not possible to continue without generating network with multiple lines!");
    ReportLine(" Try again or change probabilities - ");
    ReportLine(" decrease probabilities for adding and rewiring lines.");
  }
  for (const auto& [tail, head] : grown.arcs) AddLine(N, LineSpec{.from = tail, .to = head});
  const std::string m = IntStr(p.lines);
  ReportLine(Int64Str(grown.addSteps) + " additions of " + m + " lines.");
  ReportLine(Int64Str(grown.rewireSteps) + " rewires of " + m + " lines.");
  ReportLine(Int64Str(grown.vertexSteps) + " addittions of 1 vertex, and " + m +
             " lines attached to it.");
  EndReport();
  // A failure to finish the file gives a warning but doesn't undo the network, which no longer
  // depends on the file.
  if (const WriteResult closed = out.close(); !closed) WarnNotWritten(name, closed);
  N->vsebina = ObjectLabel(N->oznaka_tabele,
                           std::string(grown.stopped ? "ERROR: " : "") +
                               (p.simple ? "Simple " : "") + "Extended Random Network [" +
                               IntStr(p.start) + ", " + m + ", " + RealStr(p.addProbability, 0, 3) +
                               ", " + RealStr(p.rewireProbability, 0, 3) + "]",
                           p.vertices);
  WriteSessionLog(GrowthLog{N->oznaka_tabele, p}.Format());
  return true;
}

// ---------------------------------------------------------------- asking

namespace {

// The question whether the lines are simple; a replayed line offers its recorded answer.
bool AskSimple(const std::string& text, std::optional<bool> shown) {
  // A menu run has no recorded answer and asks without one to offer, which differs from offering
  // No.
  return shown ? AskYesNo(text, *shown) : AskYesNo(text);
}

}  // namespace

bool AskRandomOutDegreeNetwork(int32_t defaultN, int32_t& min, int32_t& max,
                               std::optional<bool> simpleShown) {
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(defaultN)), IntStr(min),
                                     IntStr(max)};
  // The dialog is read into separate variables, so cancelling leaves the caller's min and max
  // unchanged. The menu handler relies on this when it compares them with the old values.
  int32_t n = 0, lo = 0, hi = 0;
  // The function passed in checks the texts and keeps the numbers it reads. An empty text accepts
  // the entries, any other is the warning to show. It reads n first, and each later check may use
  // what the earlier ones accepted.
  if (!AskCheckedFields("Random Network with fixed Output Degree",
                        {"Number of Vertices", "Min Number of Arcs from Vertex",
                         "Max Number of Arcs from Vertex"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], n)) return VerticesWarning();
                          if (!TryValInt(v[1], lo) || lo < 0)
                            return "Input Min Number of Arcs from Vertex.";
                          if (!TryValInt(v[2], hi) || hi < 0 || hi < lo)
                            return "Max Number of Arcs must be Larger or Equal to Min Number of "
                                   "Arcs.";
                          return {};
                        }))
    return false;
  // Set before the generator runs, so values that the dialog accepts and the generator then
  // refuses, such as more than n - 1 arcs in a simple network, are still remembered by the menu.
  min = lo;
  max = hi;
  // Without arcs nothing is asked: a replayed line keeps its recorded kind.
  const bool simple = lo == 0 && hi == 0 ? simpleShown.value_or(false)
                                         : AskSimple("Network without multiple lines?", simpleShown);
  // The order of the arguments is n, min, simple, max: the flag stands between the two limits.
  return GenerateRandomOutDegreeNetwork(n, lo, simple, hi);
}

bool AskErdosRenyiNetwork(int32_t& n, int32_t& m, std::optional<bool> simpleShown) {
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(n)), IntStr(m)};
  int32_t vertices = 0, arcs = 0;
  if (!AskCheckedFields("Erdos-Renyi Random Network", {"Number of Vertices", "Number of Arcs"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], vertices)) return VerticesWarning();
                          if (!TryValInt(v[1], arcs) || arcs < 0)
                            return "Input Number of Arcs (>=0).";
                          return {};
                        }))
    return false;
  // n goes in as the offered value and out as the accepted one, because the menu item remembers
  // the number of vertices here as well as the arcs.
  n = vertices;
  m = arcs;
  // Without arcs nothing is asked: a replayed line keeps its recorded kind.
  const bool simple = arcs == 0 ? simpleShown.value_or(false)
                                : AskSimple("Network without Multiple Lines?", simpleShown);
  return GenerateErdosRenyiNetwork(vertices, arcs, simple);
}

bool AskBernoulliPoissonNetwork(int32_t defaultN, double& average, int32_t& firstMode,
                                int32_t code) {
  const bool twoSets = code > 3;
  std::vector<std::string> prompts = {"Number of Vertices", "Average Degree of Vertices"};
  // The average with the digits a replayed line gives it, so that a macro asks its value.
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(defaultN)), FieldReal(average, 6)};
  // Prompt and value must be added together. The check reads v[2] for the two-set types alone,
  // where the third field exists.
  if (twoSets) {
    prompts.push_back("Number of Vertices in the First Mode");
    values.push_back(IntStr(firstMode));
  }
  // For types 1 to 3 firstMode is not asked, so the value passed in stays in p, is logged and is
  // handed back unchanged.
  BernoulliParams p{.code = code, .firstMode = firstMode, .average = average};
  if (!AskCheckedFields("Bernoulli/Poisson Random Network", prompts, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], p.n)) return VerticesWarning();
                          // A wider range than the generator allows: with n = 10 an average of 9
                          // passes here, and for the undirected type the generator then refuses
                          // it, as its bound is 8.
                          if (!TryValDouble(v[1], p.average) || p.average < 0.00001 ||
                              p.average >= p.n)
                            return "Input Average Degree (0.." + IntStr(p.n - 1) + "].";
                          if (twoSets && (!TryValInt(v[2], p.firstMode) || p.firstMode <= 0 ||
                                          p.firstMode >= p.n))
                            return "Input Number of Vertices in the First Mode [1.." +
                                   IntStr(p.n - 1) + "].";
                          return {};
                        }))
    return false;
  // Handed back before the generator decides, so a refused average is offered again the next time.
  average = p.average;
  firstMode = p.firstMode;
  return GenerateBernoulliPoissonNetwork(p);
}

bool AskExtendedRandomNetwork() {
  CommandMemoryModel& memory = CommandMemory();
  auto hintReal = [&](std::string_view item) {
    double x = 0.33333;
    // x is set again on failure so that nothing a failed reading may have left in it is used.
    if (!TryValDouble(memory.Hint(item), x)) x = 0.33333;
    return x;
  };
  // The remembered values are spread over two menu items: "Random1" holds the starting vertices
  // and the probability to add, "ExtendedModel1" the lines for each step and the probability to
  // rewire. The number of vertices is not remembered and starts at 1000.
  std::vector<std::string> values = {"1000", IntStr(memory.Tag("Random1")),
                                     IntStr(memory.Tag("ExtendedModel1")),
                                     RealStr(hintReal("Random1"), 0, 5),
                                     RealStr(hintReal("ExtendedModel1"), 0, 5)};
  GrowthParams p;
  if (!AskCheckedFields(
          "Random Network: Extended Model",
          {"Number of Vertices", "With how many Isolated Vertices to Start",
           "How many Lines to Add in each Step", "Probability to Add New Lines",
           "Probability to Rewire Lines"},
          values, [&](const std::vector<std::string>& v) -> std::string {
            if (!TryValInt(v[0], p.vertices) || p.vertices < 1 || p.vertices >= MissingValue - 1)
              return "Input Number of Vertices [1.." + IntStr(MissingValue - 2) + "]";
            if (!TryValInt(v[1], p.start) || p.start < 1 || p.start > p.vertices)
              return "Input Number of Isolated Vertices to Start (0.." + IntStr(p.vertices) + "].";
            if (!TryValInt(v[2], p.lines) || p.lines < 1 || p.lines > p.start)
              return "Input Number of Lines to Add in each Step [1.." + IntStr(p.start) + "].";
            if (!TryValDouble(v[3], p.addProbability) || p.addProbability < 0 ||
                p.addProbability > 1)
              return "Input Probability to Add new Lines [0..1].";
            // The limit depends on the probability accepted just before: 0.4 to add leaves at most
            // 0.6 to rewire. A sum of exactly 1 passes here, but the generator refuses it when
            // vertices are still to be added.
            if (!TryValDouble(v[4], p.rewireProbability) || p.rewireProbability < 0 ||
                p.rewireProbability > 1 - p.addProbability)
              return "Input Probability to Rewire Lines [0.." +
                     RealStr(1 - p.addProbability, 0, 6) + "].";
            return {};
          }))
    return false;
  p.simple = AskYesNo("Network without multiple lines?");
  const bool made = GenerateExtendedRandomNetwork(p);
  // Stored after the run whatever its result, so values the generator refused are offered again. A
  // cancelled dialog has returned earlier and changes nothing.
  memory.SetTag("Random1", p.start);
  memory.SetTag("ExtendedModel1", p.lines);
  memory.Item("Random1").Hint = RealStr(p.addProbability, 0, 5);
  memory.Item("ExtendedModel1").Hint = RealStr(p.rewireProbability, 0, 5);
  return made;
}

bool AskEmptyNetwork(int32_t defaultN) {
  int32_t n = CurrentDimensionOr(defaultN);
  // The dialog takes any integer; the generator checks the range and gives the warning.
  if (!InputInteger("Create Empty Network", "Enter number of vertices", n)) return false;
  return GenerateEmptyNetwork(n);
}

bool AskCompleteNetwork(int32_t defaultN, bool directed) {
  int32_t n = CurrentDimensionOr(defaultN);
  if (!InputInteger("Create Complete Network", "Enter number of vertices", n)) return false;
  return GenerateCompleteNetwork(n, directed);
}

bool AskSmallWorldNetwork(int32_t defaultN, int32_t& k, double& p) {
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(defaultN)), IntStr(k),
                                     RealStr(p, 0, 6)};
  int32_t n = 0, neighbours = 0;
  double probability = 0;
  if (!AskCheckedFields("Small World Random Network",
                        {"Number of Vertices", "Number of Linked Neighbors on each Side of a Vertex",
                         "Replacement Probability (0..1)"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], n)) return VerticesWarning();
                          // Whole division: n = 10 allows up to 4 neighbours. With n = 9 and 4
                          // neighbours the ring is already the complete graph of 36 edges. For n
                          // below 3 the limit is 0, so no entry is accepted.
                          if (!TryValInt(v[1], neighbours) || neighbours < 1 ||
                              neighbours > (n - 1) / 2)
                            return "Input Number of Linked Neighbors [1.." + IntStr((n - 1) / 2) +
                                   "].";
                          if (!TryValDouble(v[2], probability) || !(probability > 0) ||
                              !(probability < 1))
                            return "Input Replacement Probability (0..1).";
                          return {};
                        }))
    return false;
  // The caller's values change only once the dialog is accepted; AskSmallWorld tells from this
  // whether there is something to remember.
  k = neighbours;
  p = probability;
  return GenerateSmallWorldNetwork(n, neighbours, probability);
}

bool AskScaleFreeNetwork(int32_t kind) {
  CommandMemoryModel& memory = CommandMemory();
  // The choice between the two ways of adding is the check mark of a menu item and not a field of
  // the dialog.
  const int32_t adding = memory.Checked("Free1") ? 1 : 2;
  auto hintReal = [&](std::string_view item, double fallback) {
    double x = fallback;
    if (!TryValDouble(memory.Hint(item), x)) x = fallback;
    return x;
  };
  std::vector<std::string> prompts = {"Number of Vertices (0 - no constraint)",
                                      "Number of Lines (0 - no constraint)",
                                      "Average Degree of Vertices",
                                      "Number of Vertices in Initial Erdos-Renyi Network",
                                      "Initial Probability of Lines (0..1)"};
  // Each item keeps one or two of the values in its Tag and Hint, and its name doesn't say which:
  // "Undirected3" has the lines and the initial probability, "Directed2" the initial vertices and
  // alpha. The order must match the prompts, and the writing back below must use the same places.
  std::vector<std::string> values = {
      IntStr(memory.Tag("ScaleFree1")), IntStr(memory.Tag("Undirected3")),
      RealStr(hintReal("ScaleFree1", 2.0), 0, 6), IntStr(memory.Tag("Directed2")),
      memory.Hint("Undirected3"), memory.Hint("Directed2")};
  // An undirected network has no field for beta, so v holds six texts for it and seven for the
  // other types.
  if (kind == 2) {
    prompts.push_back("Alpha [0..0.5]");
  } else {
    prompts.push_back("Alpha [0..1]");
    prompts.push_back("Beta [0..1-Alpha]");
    values.push_back(memory.Hint("Acyclic3"));
  }
  ScaleFreeParams p{.type = kind, .adding = adding};
  const bool ok = AskCheckedFields(
      "Scale Free Random Network", prompts, values,
      [&](const std::vector<std::string>& v) -> std::string {
        int32_t V = 0, L = 0;
        // The sum is taken in 64 bits, since two large bounds could overflow 32. It is below 1
        // just when both are 0, which would leave the growth without an end.
        if (!TryValInt(v[0], V) || V < 0 || V >= MissingValue - 1 || !TryValInt(v[1], L) ||
            L < 0 || V + static_cast<int64_t>(L) < 1)
          return kScaleFreeConstraint;
        // Turns the 0 of the dialog into MissingValue. At most one of the two can be 0 after the
        // check above, so at least one bound remains.
        if (L == 0)
          L = MissingValue;
        else if (V == 0)
          V = MissingValue;
        p.maxVertices = V;
        p.maxLines = L;
        // With 1000 vertices and no bound on lines the average may reach 999; with 500 lines and
        // no bound on vertices it may reach 500.
        const double most = std::min(static_cast<double>(V) - 1, static_cast<double>(L));
        if (!TryValDouble(v[2], p.average) || p.average < 0.00001 || p.average > most)
          return "Input Average Degree of Vertices (0.." + RealStr(most, 0, 0) + "].";
        if (!TryValInt(v[3], p.initialVertices) || p.initialVertices < 1 ||
            p.initialVertices > V)
          return "Input Number of Vertices in Initial Erdos-Renyi Network [1.." + IntStr(V) +
                 "].";
        if (!TryValDouble(v[4], p.initialProbability) || p.initialProbability < 0.00001 ||
            p.initialProbability > 0.99999999)
          return "Input Initial Probability of Lines (0..1).";
        if (kind == 2) {
          if (!TryValDouble(v[5], p.alpha) || p.alpha < 0 || p.alpha > AlphaBound(kind))
            return AlphaWarning(kind);
          // The ends of an edge are stored with the smaller number first, so an undirected network
          // gives both ends the same probability.
          p.beta = p.alpha;
          return {};
        }
        if (!TryValDouble(v[5], p.alpha) || p.alpha < 0 || p.alpha > AlphaBound(kind))
          return AlphaWarning(kind);
        // Beta is cleared first, because an acyclic network with alpha above 0 ignores what was
        // typed for it. One of the two is then 0: with alpha 0.25 beta stays 0, with alpha 0 the
        // field is read.
        p.beta = 0;
        if (kind == 1 || p.alpha == 0) {
          if (!TryValDouble(v[6], p.beta) || p.beta < 0 || p.beta > 1 - p.alpha)
            return BetaWarning(p.alpha);
        }
        return {};
      });
  if (!ok) return false;
  // When the tail is chosen by attachment too, new vertices get their first lines mostly from the
  // uniform choice, which has probability 1 - alpha - beta. With a sum near 1 they stay almost
  // without lines, hence the question.
  if (adding == 1 && p.alpha + p.beta > 0.999 &&
      !AskYesNo("Your selection: adding=free and Alpha+Beta=" + RealStr(p.alpha + p.beta, 0, 5) +
                ". Do you want to continue?"))
    return false;
  const bool made = RunScaleFreeGenerator(p);
  // MissingValue goes back to the 0 under which the dialog shows "no constraint". The values are
  // stored whether or not the generation succeeded.
  memory.SetTag("ScaleFree1", p.maxVertices == MissingValue ? 0 : p.maxVertices);
  memory.SetTag("Undirected3", p.maxLines == MissingValue ? 0 : p.maxLines);
  memory.SetTag("Directed2", p.initialVertices);
  memory.Item("ScaleFree1").Hint = RealStr(p.average, 0, 6);
  memory.Item("Undirected3").Hint = RealStr(p.initialProbability, 0, 6);
  memory.Item("Directed2").Hint = RealStr(p.alpha, 0, 6);
  memory.Item("Acyclic3").Hint = RealStr(p.beta, 0, 6);
  return made;
}

namespace {

// ---------------------------------------------------------------- menu handlers

bool AskSmallWorld(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  int32_t k = m.Tag;
  double p = 0.5;
  if (!TryValDouble(m.Hint, p)) p = 0.5;
  const int32_t oldK = k;
  const double oldP = p;
  const bool ok = AskSmallWorldNetwork(1000, k, p);
  // Written back only after a change, so a dialog that was cancelled or accepted as offered keeps
  // the Hint as it is, "0.5" and not "0.500000".
  if (k != oldK || p != oldP) {
    m.Tag = k;
    m.Hint = RealStr(p, 0, 6);
  }
  return ok;
}

bool AskScaleFree(CommandRun& run) {
  // The item's name is the sole source of the type. Anything but the first two counts as acyclic,
  // so a new item in kScaleFreeItems needs its own case here.
  return AskScaleFreeNetwork(run.item == "Directed2" ? 1 : run.item == "Undirected3" ? 2 : 3);
}

bool AskOutDegree(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  // The item remembers min as the number in Tag and max as text in Hint, and they are written back
  // the same way.
  int32_t min = m.Tag;
  int32_t max = HintInteger(run.item, 2);
  const int32_t oldMin = min, oldMax = max;
  const bool ok = AskRandomOutDegreeNetwork(1000, min, max);
  if (min != oldMin || max != oldMax) {
    m.Tag = min;
    m.Hint = IntStr(max);
  }
  return ok;
}

bool AskTotalArcs(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  int32_t n = m.Tag;
  int32_t arcs = HintInteger(run.item, 0);
  const bool ok = AskErdosRenyiNetwork(n, arcs);
  // Stored without a comparison: after a cancelled dialog n and arcs still hold what was read
  // above.
  m.Tag = n;
  m.Hint = IntStr(arcs);
  return ok;
}

int32_t BernoulliCode(std::string_view item) {
  // The position in this list plus 1 is the type code: "Acyclic2" is third and gives 3. It must
  // keep the order of the codes.
  constexpr std::string_view kItems[] = {"General2",   "General3",          "Acyclic2",
                                         "Bipartite1", "Bipartite2",        "AcyclicBipartite1",
                                         "N2Mode1"};
  for (int32_t i = 0; i < 7; ++i)
    if (kItems[i] == item) return i + 1;
  return 1;
}

bool AskBernoulli(CommandRun& run) {
  // The remembered values sit in the submenu's item.
  MenuItemMemory& m = CommandMemory().Item("ErdosRenyi1");
  double average = 1.0;
  if (!TryValDouble(m.Hint, average)) average = 1.0;
  int32_t firstMode = m.Tag;
  const double oldAverage = average;
  const int32_t oldFirst = firstMode;
  // All seven items share one memory, so an average entered for one type is offered for the next.
  // firstMode passes unchanged through the types that don't ask for it.
  const bool ok = AskBernoulliPoissonNetwork(1000, average, firstMode, BernoulliCode(run.item));
  if (average != oldAverage || firstMode != oldFirst) {
    m.Hint = RealStr(average, 0, 6);
    m.Tag = firstMode;
  }
  return ok;
}

bool AskEmpty(CommandRun&) { return AskEmptyNetwork(1000); }
bool AskGrowth(CommandRun&) { return AskExtendedRandomNetwork(); }
// Offers 10 vertices where the empty network offers 1000, as the lines grow with the square: 10
// make 90 arcs, 1000 would make 999000.
bool AskComplete(CommandRun& run) { return AskCompleteNetwork(10, run.item == "Directed4"); }

// ---------------------------------------------------------------- replay
// A line read while a macro plays asks its values again, pre-filled with the logged ones
// (a count logged as "N" is not asked); a session log replays them as logged.

bool RunOutDegree(OutDegreeLog& a, MacroLine& line) {
  // The guard needs a name: an unnamed one would be destroyed at the end of this statement, and a
  // later refusal would no longer be tied to the line.
  const ReplayedLine replayed(line);
  if (PlayingMacro) return AskRandomOutDegreeNetwork(a.dimension, a.min, a.max, a.simple);
  return GenerateRandomOutDegreeNetwork(a.dimension, a.min, a.simple, a.max);
}

bool RunErdosRenyi(ErdosRenyiLog& a, MacroLine& line) {
  const ReplayedLine replayed(line);
  // Read here, while the network that "N" refers to is still the current one.
  int32_t n = LoggedCount(a.dimension, a.byWord);
  // n is a copy, so an entry made in the dialog doesn't change the dimension of the record.
  if (PlayingMacro && !a.byWord) return AskErdosRenyiNetwork(n, a.arcs, a.simple);
  return GenerateErdosRenyiNetwork(n, a.arcs, a.simple);
}

bool RunRegular(const RegularLog& a, MacroLine& line) {
  const ReplayedLine replayed(line);
  const int32_t n = LoggedCount(a.dimension, a.byWord);
  const bool interactive = PlayingMacro && !a.byWord;
  // A keyword that is neither of these two means the complete undirected network.
  const bool empty = a.keyword == RegularLog::kEmptyKeyword;
  const bool directed = a.keyword == RegularLog::kDirectedKeyword;
  // Asked again, the dialog's result decides; replayed as logged, the record does.
  if (interactive) return (empty ? AskEmptyNetwork(n) : AskCompleteNetwork(n, directed)) || EndLine();
  return empty ? GenerateEmptyNetwork(n) : GenerateCompleteNetwork(n, directed);
}

bool RunGrowth(const GrowthLog& a, MacroLine& line) {
  const ReplayedLine replayed(line);
  // Runs the logged values without a dialog, also while a macro plays; the same holds for the
  // small-world and scale-free lines below.
  return GenerateExtendedRandomNetwork(a.p);
}

bool RunSmallWorld(const SmallWorldLog& a, MacroLine& line) {
  const ReplayedLine replayed(line);
  // The logged k may lie outside what the dialog accepts; the generator runs it and shows its
  // message if lines are missing.
  return GenerateSmallWorldNetwork(a.n, a.k, a.p);
}

bool RunScaleFree(const ScaleFreeLog& a, MacroLine& line) {
  const ReplayedLine replayed(line);
  // The values as the generator takes them; the dialog's bounds are the dialog's.
  return RunScaleFreeGenerator(a.p);
}

bool RunBernoulli(BernoulliLog& a, MacroLine& line) {
  const ReplayedLine replayed(line);
  // The generator refuses an unknown type before any dialog would ask for its values.
  if (PlayingMacro && KnownBernoulliCode(a.p.code))
    return AskBernoulliPoissonNetwork(a.p.n, a.p.average, a.p.firstMode, a.p.code);
  return GenerateBernoulliPoissonNetwork(a.p);
}

constexpr std::string_view kOutDegreeItems[] = {"VertexDegree1"};
// Each entry gives the item, its Tag and its Hint at the start: here at least 1 and at most 2 arcs
// from a vertex.
constexpr MenuItemStart kOutDegreeMemory[] = {{"VertexDegree1", 1, "2"}};
constexpr std::string_view kTotalArcsItems[] = {"NoofLines1"};
constexpr MenuItemStart kTotalArcsMemory[] = {{"NoofLines1", 1000, ""}};
constexpr std::string_view kBernoulliItems[] = {"General2",   "General3",   "Acyclic2",
                                                "Bipartite1", "Bipartite2", "AcyclicBipartite1",
                                                "N2Mode1"};
// Kept under the item that AskBernoulli reads, which is not one of the seven items that start the
// command.
constexpr MenuItemStart kBernoulliMemory[] = {{"ErdosRenyi1", 0, "1.0"}};
constexpr std::string_view kSmallWorldItems[] = {"SmallWorld1"};
constexpr MenuItemStart kSmallWorldMemory[] = {{"SmallWorld1", 2, "0.5"}};
constexpr std::string_view kScaleFreeItems[] = {"Directed2", "Undirected3", "Acyclic3"};
// Both bounds start at 0, so the first dialog is not accepted until a number of vertices or lines
// is entered. "Acyclic3" uses just its Hint, for beta; its Tag is neither read nor written here.
constexpr MenuItemStart kScaleFreeMemory[] = {{"ScaleFree1", 0, "2.0"},
                                              {"Undirected3", 0, "0.2"},
                                              {"Directed2", 10, ".25"},
                                              {"Acyclic3", 0, "0.0"}};
constexpr std::string_view kGrowthItems[] = {"ExtendedModel1"};
// The first dialog offers 3 starting vertices, 2 lines for each step and 0.33333 for both
// probabilities, which leaves about a third of the steps for new vertices.
constexpr MenuItemStart kGrowthMemory[] = {{"Random1", 3, "0.33333"},
                                           {"ExtendedModel1", 2, "0.33333"}};
constexpr std::string_view kEmptyItems[] = {"EmptyNetwork1"};
constexpr std::string_view kCompleteDirectedItems[] = {"Directed4"};
constexpr std::string_view kCompleteUndirectedItems[] = {"Undio1"};

// A command with two keywords has two records: the first carries the menu items, the dialog and
// the memory, the second serves replay alone, so the items are not listed twice. The three regular
// networks share one record type and one replay function but have their own items. Their records
// leave onFailure at its default, and RunRegular deals with a failed dialog itself through
// EndLine().
const CommandRecord kRecords[] = {
    {.keyword = OutDegreeLog::kSimpleKeyword,
     .letter = 'N',
     .items = kOutDegreeItems,
     .ask = AskOutDegree,
     .replay = (ReplayUnmapped<OutDegreeLog, RunOutDegree>),
     .onFailure = ReplayFailure::Ends,
     .memory = kOutDegreeMemory,
     .logCheck = LogArgsCheck<OutDegreeLog>},
    {.keyword = OutDegreeLog::kMultipleKeyword,
     .letter = 'N',
     .replay = (ReplayUnmapped<OutDegreeLog, RunOutDegree>),
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<OutDegreeLog>},
    {.keyword = ErdosRenyiLog::kSimpleKeyword,
     .letter = 'N',
     .items = kTotalArcsItems,
     .ask = AskTotalArcs,
     .replay = (ReplayUnmapped<ErdosRenyiLog, RunErdosRenyi>),
     .onFailure = ReplayFailure::Ends,
     .memory = kTotalArcsMemory,
     .logCheck = LogArgsCheck<ErdosRenyiLog>},
    {.keyword = ErdosRenyiLog::kMultipleKeyword,
     .letter = 'N',
     .replay = (ReplayUnmapped<ErdosRenyiLog, RunErdosRenyi>),
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<ErdosRenyiLog>},
    {.keyword = BernoulliLog::kKeyword,
     .letter = 'N',
     .items = kBernoulliItems,
     .ask = AskBernoulli,
     .replay = (ReplayUnmapped<BernoulliLog, RunBernoulli>),
     .onFailure = ReplayFailure::Ends,
     .memory = kBernoulliMemory,
     .logCheck = LogArgsCheck<BernoulliLog>},
    {.keyword = SmallWorldLog::kKeyword,
     .letter = 'N',
     .items = kSmallWorldItems,
     .ask = AskSmallWorld,
     .replay = (ReplayUnmapped<SmallWorldLog, RunSmallWorld>),
     .memory = kSmallWorldMemory,
     .logCheck = LogArgsCheck<SmallWorldLog>},
    {.keyword = ScaleFreeLog::kKeyword,
     .letter = 'N',
     .items = kScaleFreeItems,
     .ask = AskScaleFree,
     .replay = (ReplayUnmapped<ScaleFreeLog, RunScaleFree>),
     .onFailure = ReplayFailure::Ends,
     .memory = kScaleFreeMemory,
     .logCheck = LogArgsCheck<ScaleFreeLog>},
    {.keyword = GrowthLog::kSimpleKeyword,
     .letter = 'N',
     .items = kGrowthItems,
     .ask = AskGrowth,
     .replay = (ReplayUnmapped<GrowthLog, RunGrowth>),
     .onFailure = ReplayFailure::Ends,
     .memory = kGrowthMemory,
     .logCheck = LogArgsCheck<GrowthLog>},
    {.keyword = GrowthLog::kMultipleKeyword, .letter = 'N', .replay = (ReplayUnmapped<GrowthLog, RunGrowth>), .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<GrowthLog>},
    {.keyword = RegularLog::kEmptyKeyword,
     .letter = 'N',
     .items = kEmptyItems,
     .ask = AskEmpty,
     .replay = (ReplayUnmapped<RegularLog, RunRegular>),
     .logCheck = LogArgsCheck<RegularLog>},
    {.keyword = RegularLog::kDirectedKeyword,
     .letter = 'N',
     .items = kCompleteDirectedItems,
     .ask = AskComplete,
     .replay = (ReplayUnmapped<RegularLog, RunRegular>),
     .logCheck = LogArgsCheck<RegularLog>},
    {.keyword = RegularLog::kUndirectedKeyword,
     .letter = 'N',
     .items = kCompleteUndirectedItems,
     .ask = AskComplete,
     .replay = (ReplayUnmapped<RegularLog, RunRegular>),
     .logCheck = LogArgsCheck<RegularLog>},
};

}  // namespace

// The span points at a static array, so it stays valid for the whole run of the program and copies
// nothing.
std::span<const CommandRecord> GeneratorCommands() { return kRecords; }

}  // namespace omrex
