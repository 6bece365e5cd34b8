// The commands Structural Balance Inconsistency and the signed panel's runs: structural
// balance, relaxed balance of 1-mode and 2-mode networks, and their prespecified forms.
#include "blockmodel/signed_commands.h"

#include <algorithm>
#include <cmath>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/relaxed_balance.h"
#include "blockmodel/signed_balance.h"
#include "blockmodel/signed_panel.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Checks the current network and partition, runs a signed search on them, writes a report and one
// log line, and reads such lines back to run the same command again. A run starts from a menu
// question, the panel or a replayed line, and these ways meet in the worker functions at the end.
// A worker makes its refusals, builds the compact lines, opens the report, searches and appends
// the partitions found. The current objects are shared state: appending a partition changes the
// current one, so numbers for the log must be read before the search.
const std::string kLine78(78, '-');
const std::string kLine35(35, '-');

// ---------------------------------------------------------------- log lines
// "C r BALANCE N C [R alpha 0 minimum 0 0] (n)": the places that the structural search
// does not have hold 0; replay reads any number there and leaves it.
struct BalanceLog {
  static constexpr std::string_view kKeyword = "BALANCE";
  // The order of the members matters apart from kFields: the samples and
  // StructuralBalancePartition fill the struct by position, as result, network, start,
  // repetitions, alpha, minimum, dimension. Two neighbouring integers exchanged here would still
  // compile and would log wrong numbers.
  int32_t result = 0, network = 0, start = 0, repetitions = 0;
  double alpha = 0.5;
  int32_t minSize = 1, dimension = 0;

  // The order here is that of the text. The sample {2, 1, 1, 1000, 0.5, 1, 12} puts result 2 after
  // C, then network 1 and partition 1, and in the brackets 1000, alpha, 0, the minimum 1, 0, 0,
  // before the dimension 12.
  static constexpr auto kFields =
      LogFields(fields::Start('C', &BalanceLog::result), fields::Int(&BalanceLog::network),
                fields::Int(&BalanceLog::start), fields::Open('['),
                fields::Int(&BalanceLog::repetitions), fields::UnsignedReal(&BalanceLog::alpha, 3),
                fields::Unread("0"), fields::Int(&BalanceLog::minSize), fields::Unread("0"),
                fields::Unread("0", true), fields::Close(']'), fields::Dim(&BalanceLog::dimension));
  OMREX_LOG_FIELDS(BalanceLog);
  static std::vector<BalanceLog> Samples() {
    return {{2, 1, 1, 1000, 0.5, 1, 12}, {1, 1, 1, 0, 0.125, 1, 8}, {4, 2, 3, 20, 0.3333, 0, 50}};
  }
  static constexpr LogObject<BalanceLog> kObjects[] = {{'N', &BalanceLog::network},
                                                       {'C', &BalanceLog::start}};
};

// The log line of a relaxed-balance run, "C r KEYWORD N C [R alpha z s1 s2 penalty] (n)",
// with the run's two integer fields s1 and s2.
template <class Log>
constexpr auto RelaxedLogFields(int32_t Log::*first, int32_t Log::*second) {
  // Both relaxed variants share this layout and differ in what the fourth and fifth places in the
  // brackets mean: minimum size and null-block location in the 1-mode line, row minimum and column
  // minimum in the 2-mode line. The member pointers decide it, so the order of the two arguments
  // is part of the line's format.
  return LogFields(fields::Start('C', &Log::result), fields::Int(&Log::network),
                   fields::Int(&Log::start), fields::Open('['), fields::Int(&Log::repetitions),
                   fields::UnsignedReal(&Log::alpha, 3), fields::Int(&Log::nullBlocks),
                   fields::Int(first), fields::Int(second), fields::UnsignedReal(&Log::penalty, 5),
                   fields::Close(']'), fields::Dim(&Log::dimension));
}

// "C r BALANCE1P N C [R alpha z minimum location penalty] (n)"; BALANCE1M without the
// positive diagonal.
template <bool Diagonal>
struct Relaxed1Log {
  // The positive diagonal is recorded by the keyword alone and has no field. RunRelaxed1 therefore
  // takes it from the template argument, and the writer must choose the matching instance of the
  // struct.
  static constexpr std::string_view kKeyword = Diagonal ? "BALANCE1P" : "BALANCE1M";
  int32_t result = 0, network = 0, start = 0, repetitions = 0;
  double alpha = 0.5;
  int32_t nullBlocks = 0, minSize = 1, location = 0;
  double penalty = 0.01;
  int32_t dimension = 0;

  static constexpr auto kFields =
      RelaxedLogFields<Relaxed1Log>(&Relaxed1Log::minSize, &Relaxed1Log::location);
  OMREX_LOG_FIELDS(Relaxed1Log);
  static std::vector<Relaxed1Log> Samples() {
    return {{3, 1, 1, 1000, 0.5, 0, 1, 0, 0.01, 12}, {5, 2, 4, 10, 0.25, 3, 0, 2, 0.123456, 40}};
  }
  static constexpr LogObject<Relaxed1Log> kObjects[] = {{'N', &Relaxed1Log::network},
                                                        {'C', &Relaxed1Log::start}};
};

// "C r BALANCE2M N C [R alpha z rowMinimum colMinimum penalty] (n)".
struct Relaxed2Log {
  static constexpr std::string_view kKeyword = "BALANCE2M";
  int32_t result = 0, network = 0, start = 0, repetitions = 0;
  double alpha = 0.5;
  int32_t nullBlocks = 0, minRowSize = 1, minColSize = 1;
  double penalty = 0.01;
  // The number of all vertices, rows and columns together. The line does not hold the number of
  // rows: a replay takes it from the network's dimen2.
  int32_t dimension = 0;

  static constexpr auto kFields =
      RelaxedLogFields<Relaxed2Log>(&Relaxed2Log::minRowSize, &Relaxed2Log::minColSize);
  OMREX_LOG_FIELDS(Relaxed2Log);
  static std::vector<Relaxed2Log> Samples() {
    return {{3, 1, 1, 1000, 0.5, 0, 1, 1, 0.01, 12}, {5, 2, 4, 10, 0.75, 2, 2, 0, 1.5, 40}};
  }
  static constexpr LogObject<Relaxed2Log> kObjects[] = {{'N', &Relaxed2Log::network},
                                                        {'C', &Relaxed2Log::start}};
};

// "C r BALANCE1M_PRE N C [R alpha minimum 0 0 penalty] (n)" and
// "C r BALANCE2M_PRE N C [R alpha 0 rowMinimum colMinimum penalty] (n)", followed by the
// model that ran: " [rows of the grid, / between them] [C2 C3 V1 V2]", the objects of the
// constraints that were on (0 for one that was off). A line without the model replays with
// the panel's grid and constraints.
template <bool TwoMode>
struct PrespecifiedLog {
  static constexpr std::string_view kKeyword = TwoMode ? "BALANCE2M_PRE" : "BALANCE1M_PRE";
  int32_t result = 0, network = 0, start = 0, repetitions = 0;
  double alpha = 0.5;
  // The 1-mode variant has a single minimum in minSize and leaves minColSize at 0. In the 2-mode
  // variant minSize is the row minimum.
  int32_t minSize = 1, minColSize = 0;
  double penalty = 0.01;
  int32_t dimension = 0;
  std::string grid;  // empty: the line holds no model
  int32_t second = 0, third = 0, vector1 = 0, vector2 = 0;

  // Written out: the 1-mode and 2-mode lines place the minimums apart, and the model follows
  // the size when there is one.
  std::string Format() const {
    // With minimums 2 and 3 the 2-mode line holds "0 2 3" after alpha, while the 1-mode line with
    // minimum 2 holds "2 0 0". An empty grid leaves out both trailing brackets, also when object
    // numbers are set, so the numbers mean something only together with a grid.
    std::string s = LogLineStart('C', result, kKeyword) + " " + IntStr(network) + " " +
                    IntStr(start) + " [" + IntStr(repetitions) + " " + LogReal(alpha, 3) + " ";
    s += TwoMode ? "0 " + IntStr(minSize) + " " + IntStr(minColSize)
                 : IntStr(minSize) + " 0 0";
    s += " " + LogReal(penalty, 5) + "] (" + IntStr(dimension) + ")";
    if (!grid.empty())
      s += " [" + grid + "] [" + IntStr(second) + " " + IntStr(third) + " " + IntStr(vector1) +
           " " + IntStr(vector2) + "]";
    return s;
  }
  // Fills out from the places in the order Format writes them. What the line does not give keeps
  // the member's default, so a line without a model comes back with an empty grid and four zeros,
  // which ReplayPrespecified takes as the sign to use the panel's model.
  static bool Parse(MacroLine& line, PrespecifiedLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.start = line.Int();
    out.repetitions = line.Int();
    out.alpha = line.Real();
    // The three places are read in both variants, also the ones that are then dropped, because the
    // penalty comes after them. Declarators of one declaration are evaluated from left to right,
    // so third, fourth and fifth take the places in that order.
    const int32_t third = line.Int(), fourth = line.Int(), fifth = line.Int();
    // The places the variant does not have hold 0 and are not read.
    if (TwoMode) {
      out.minSize = fourth;
      out.minColSize = fifth;
    } else {
      out.minSize = third;
    }
    out.penalty = line.Real();
    out.dimension = line.Int();
    // The model, when the line holds one, follows the dimension's ")".
    std::string rest = line.Rest(100000);
    // Skips the ")" and blanks left after the dimension. If nothing follows, if something other
    // than "[" follows, or if the bracket is not closed, the line counts as one without a model.
    const size_t open = rest.find_first_not_of(") ");
    if (open == std::string::npos || rest[open] != '[') return true;
    rest.erase(0, open);
    const size_t close = rest.find(']');
    if (close == std::string::npos) return true;
    // Takes the text between the brackets without them: for "[PN./.P./..0] [3 0 2 0]" close is 12,
    // so 11 characters from position 1 are kept. The characters are not checked here;
    // ReplayPrespecified does that before it builds the model.
    out.grid = rest.substr(1, close - 1);
    // Each number of the objects is read as the line's own, and refuses the line as such.
    MacroLine objects("C 0 X " + rest.substr(close + 1));
    // The four numbers must be read in the order Format wrote them. "[3 0 2 0]" gives second 3,
    // third 0, vector1 2 and vector2 0: the Second Partition and the First Vector constrain the
    // run, the other two constraints are off.
    out.second = line.IntOf(objects.TokenKeepMinus());
    out.third = line.IntOf(objects.TokenKeepMinus());
    out.vector1 = line.IntOf(objects.TokenKeepMinus());
    out.vector2 = line.IntOf(objects.TokenKeepMinus());
    return true;
  }
  static std::vector<PrespecifiedLog> Samples() {
    return {{3, 1, 1, 1000, 0.5, 1, TwoMode ? 1 : 0, 0.01, 12},
            {5, 2, 4, 10, 0.25, 2, TwoMode ? 3 : 0, 0.5, 40, "PN./.P./..0", 3, 0, 2, 0}};
  }
  bool operator==(const PrespecifiedLog&) const = default;
};

// ---------------------------------------------------------------- checks and helpers
// What the alpha question accepts.
constexpr RealRange kAlphaRange{0.0, 1.0};

// At most this many repetitions: each is a search over the whole network, so that a count
// beyond it would keep a replay running for hours.
constexpr int32_t kMostRepetitions = 10000000;

// What the searches cannot take from a replayed line: fewer repetitions than least (0 for
// the structural search, which then reports the inconsistency only; 1 for the others) or
// more than kMostRepetitions. The line is refused and the run goes on, as a refused search
// does. Alpha, the penalty, the null blocks, the placement and the minimum sizes run as they
// stand: the searches only weigh the block sums by alpha and the penalty and compare the
// clusters' sizes and counts with the others, whatever their values.
bool SearchTakes(const MacroLine& line, int32_t repetitions, int32_t least) {
  // Both bounds are allowed values: with least 0 a line with 0 repetitions passes, and so does one
  // with exactly 10000000, while 10000001 is refused.
  if (repetitions < least || repetitions > kMostRepetitions) return RefuseLineValue(line);
  return true;
}

// Vertices are numbered from 1, so vl needs dimen + 1 elements for the last one to have a place.
// The null test has to come first, since the others read through N.
bool UsableNetwork(const net1* N) {
  return N != nullptr && N->dimen >= 1 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The current network and partition for a signed search: k, or 0 after a warning.
int32_t CheckSignedInputs() {
  // Sizes are compared before a value is read, since the loop below goes up to p[dimen]. The
  // returned k is the largest value in the partition and not the number of different values: 1, 1,
  // 4 gives 4 clusters, two of them empty.
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  if (!UsableNetwork(N) || C == nullptr || C->dimen != N->dimen ||
      C->p.size() < static_cast<size_t>(N->dimen) + 1) {
    ShowWarning("Network and Partition of equal size needed.");
    return 0;
  }
  // SignedPartitionClusters refuses a 0 as well, but its result does not tell a 0 from a negative
  // or missing value. This scan runs first so that a 0 gets its own message.
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (C->p[static_cast<size_t>(v)] == 0) {
      ShowWarning("Value 0 in Partition not allowed.");
      return 0;
    }
  const int32_t k = SignedPartitionClusters(C->p, N->dimen);
  if (k < 1) {
    ShowWarning("Negative values and missing values in Partition not allowed.");
    return 0;
  }
  return k;
}

// The bounds of the panel's alpha and penalty fields (a replayed line takes any number).
bool PanelValuesTake(double alpha, double penalty, bool weighsNullBlocks) {
  // The conditions are written as negated acceptances because comparisons with NaN are false: a
  // NaN alpha or penalty is refused this way, while a test for alpha < 0 or alpha > 1 would let it
  // through. The penalty is looked at only when the run weighs null blocks.
  if (!(alpha >= 0.0 && alpha <= 1.0)) return WarnAndFail("Alpha must be between 0 and 1.");
  if (weighsNullBlocks && !(penalty >= 0))
    return WarnAndFail("Penalty for small Null blocks must not be negative.");
  return true;
}

// The inputs of a relaxed search: k, or 0 after a warning.
int32_t CheckRelaxedInputs(int32_t repetitions) {
  // A k below 1 means that CheckSignedInputs has already shown its warning, so this returns
  // without a second one.
  const int32_t k = CheckSignedInputs();
  if (k < 1) return 0;
  if (repetitions < 1) {
    ShowWarning("Number of repetitions must be at least 1.");
    return 0;
  }
  return k;
}

// The k1 x k2 block matrices must fit in memory.
bool CheckBlockCount(const BlockShape& s) {
  // The product is formed in 64 bits because two counts that each fit in 32 bits can overflow
  // together: 100000 x 100000 is 10000000000. The limit itself passes, so 5000 x 4000 is accepted.
  if (static_cast<int64_t>(s.k1) * s.k2 <= int64_t{20} * 1000 * 1000) return true;
  return WarnAndFail("Too many clusters: " + IntStr(s.k1) + " x " + IntStr(s.k2) + " blocks.");
}

// Prints the error and, for small networks, the lines that cause it. The partition is read as
// p[1..n] and the error is the caller's, so both must belong together; nothing is computed again
// here.
void PartitionReport(const SignedLines& L, const std::string& title,
                     const std::vector<int32_t>& p, double error) {
  ReportLine("-------" + title + "-------");
  ReportLine("Errors: " + RealStr(error, 10, 2) + "       Lines");
  ReportLine(kLine35);
  // Above 50 vertices the report ends after the rule, without lines and without the closing rule.
  // The loops below, which go over the vertices twice, rely on this bound.
  if (L.n > 50) return;
  // The first pass lists the negative lines inside clusters, the second the positive lines between
  // them, so the two kinds of error stand in separate groups. Lines of value 0 match neither test.
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t x = 1; x <= L.n; ++x) {
      auto list = [&](int32_t u, double w, bool edge) {
        const bool inside = p[static_cast<size_t>(x)] == p[static_cast<size_t>(u)];
        if (pass == 0 ? !(inside && w < 0) : !(!inside && w > 0)) return;
        // An edge is stored at both of its ends. It is printed from the end with the smaller
        // number: edge 3-7 appears while x is 3 and is skipped while x is 7.
        if (edge && !(x < u)) return;
        ReportLine(RealStr(w, 18, 2) + " :" + IntStrW(x, NumberWidth) + (edge ? "-" : ".") +
                   IntStr(u));
      };
      // Lets edges through, and arcs that leave x. An arc that enters x is also stored at its tail
      // and is listed there, so without this test it would appear twice.
      for (const SignedLines::Entry* e = L.begin(x); e != L.end(x); ++e)
        if (e->out && (e->edge || !e->in)) list(e->other, e->value, e->edge);
      // Loops are not among the entries and need their own scan. Both ends of a loop are in the
      // same cluster, so it can be listed in the first pass only, when its value is negative. The
      // whole loop list is gone through for each vertex, which the bound of 50 keeps cheap.
      for (const SignedLines::Loop& l : L.loops)
        if (l.vertex == x && !l.edge) list(x, l.value, false);
    }
  }
  ReportLine(kLine35);
}

// Returns the call instead of making it, because the search decides when to reseed: before the
// random start of a repetition. The repair of the given partition under constraints takes the same
// callback.
std::function<void()> ReseedProgram() { return [] { Randomize(); }; }

// Appends a partition holding values [1..n].
clu1* AppendPartition(const std::vector<int32_t>& values, int32_t n) {
  // The new partition becomes the current one. StructuralBalancePartition counts on this when it
  // reads the result's number from CurrentPartition, and a caller that still needs the starting
  // partition must hold its own pointer. Element 0 of values is not copied.
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) P->p[static_cast<size_t>(v)] = values[static_cast<size_t>(v)];
  return P;
}

// ---------------------------------------------------------------- the block report
struct BlockReportStyle {
  bool prespecified = false;
  bool diagonalPositive = false;
  int32_t nullBlocks = 0;
  double alpha = 0.5;
};

// Gives ten characters in either form, so that the columns of the tables line up. A value at most
// 0.001 above a whole number is printed as that number, seven wide with three blanks where the
// decimals would be: 3.0005 gives 3. A value just below a whole number, such as 2.9999, goes to
// the form with three decimals.
std::string BlockValue(double v) {
  const double whole = std::floor(v);
  if (v - whole <= 0.001) return IntStrW(static_cast<int32_t>(whole), 7) + "   ";
  return RealStr(v, 10, 3);
}

void BlockReport(const std::string& title, const BlockAnalysis& A, const RelaxedBalanceParams& p) {
  const BlockShape& s = A.shape;
  const int32_t k1 = s.k1, k2 = s.k2;
  // In a 2-mode partition the column clusters are numbered after the row clusters, while the
  // matrices count columns from 1. With 3 row and 2 column clusters the columns are headed 4 and 5
  // and read at j = 1 and 2.
  const int32_t colBase = s.twoMode ? k1 : 0;
  ReportLine(kLine78);
  ReportLine(title);
  ReportLine("");
  if (!s.twoMode) {
    ReportLine(" Number of vertices in Clusters:");
    for (int32_t i = 1; i <= k1; ++i)
      ReportLine(IntStrW(i, 3) + " " + IntStrW(A.rowSizes[static_cast<size_t>(i)], 4));
  } else {
    ReportLine(" Number of vertices in Row clusters:");
    for (int32_t i = 1; i <= k1; ++i)
      ReportLine(IntStrW(i, 3) + " " + IntStrW(A.rowSizes[static_cast<size_t>(i)], 4));
    ReportLine("");
    ReportLine(" Number of vertices in Col clusters:");
    for (int32_t j = 1; j <= k2; ++j)
      ReportLine(IntStrW(k1 + j, 3) + " " + IntStrW(A.colSizes[static_cast<size_t>(j)], 4));
  }
  ReportLine("");
  // The widths of heading and rows depend on each other. The first column number ends at place 3 +
  // 8 = 11, and a whole value below it at 4 + 7 = 11. A change to BlockValue or to the row label
  // has to be matched in the heading.
  auto table = [&](const std::string& heading, bool positive) {
    ReportLine(heading);
    std::string header = "   ";
    for (int32_t j = 1; j <= k2; ++j) header += IntStrW(colBase + j, 8) + "  ";
    ReportLine(header);
    for (int32_t i = 1; i <= k1; ++i) {
      std::string row = IntStrW(i, 4);
      for (int32_t j = 1; j <= k2; ++j) row += BlockValue(positive ? A.Pos(i, j) : A.Neg(i, j));
      ReportLine(row);
    }
    ReportLine("");
  };
  table(" Sum of positive values inside blocks - Pos(i,j):", true);
  table(" Sum of negative values inside blocks - Neg(i,j):", false);
  ReportLine("");
  ReportLine(" Best fitting blocks:");
  {
    std::string header = "    ";
    // A cell of a prespecified run is four wide, to hold " [P]", otherwise three. The extra blank
    // after the row number puts the letter under the column number: the number 1 ends at place 4 +
    // 4 = 8, and the P in " [P]" stands at 5 + 3 = 8.
    for (int32_t j = 1; j <= k2; ++j) header += IntStrW(colBase + j, p.prespecified ? 4 : 3);
    ReportLine(header);
    for (int32_t i = 1; i <= k1; ++i) {
      std::string row = IntStrW(i, 4) + (p.prespecified ? " " : "");
      for (int32_t j = 1; j <= k2; ++j) {
        const size_t b = A.Index(i, j);
        // The block takes the sign that costs less: positive costs alpha times Neg, negative costs
        // (1 - alpha) times Pos. With alpha 0.5, Pos 3 and Neg 1 this compares 1.5 with 0.5 and
        // gives P. A tie counts as positive, so with alpha from 0 to 1 a block without lines shows
        // P.
        const bool positive = (1.0 - p.alpha) * A.pos[b] >= p.alpha * A.neg[b];
        if (p.prespecified) {
          // A block beyond the end of types counts as free. Brackets mark a type that the model
          // prescribes; a free block shows the sign that fits it, without brackets.
          const SignedBlockType t = b < p.types.size() ? p.types[b] : SignedBlockType::Free;
          if (t == SignedBlockType::Null) row += " [0]";
          else if (t == SignedBlockType::Positive) row += " [P]";
          else if (t == SignedBlockType::Negative) row += " [N]";
          else row += positive ? "  P " : "  N ";
        } else if (A.null[b]) {
          // The null flag is tested before the diagonal rule, so a diagonal block chosen as null
          // is shown as 0 even when the diagonal is to be positive.
          row += "  0";
        } else if (!s.twoMode && p.diagonalPositive && i == j) {
          // The sums are not consulted here: the block is P because the run demands it, also where
          // a negative sign would cost less. The rule needs a 1-mode shape, where i == j is one
          // cluster against itself.
          row += "  P";
        } else {
          row += positive ? "  P" : "  N";
        }
      }
      ReportLine(row);
    }
    ReportLine("");
  }
  if (!s.twoMode && !p.prespecified && p.diagonalPositive) {
    ReportLine(" Block inconsistencies for Pos/Neg off diagonal blocks - E(i,j) = min [ (1-alpha)*Pos(i,j), alpha*Neg(i,j) ]");
    ReportLine(" Block inconsistencies for diagonal blocks - E(i,j) = alpha*Neg(i,j)");
  } else {
    ReportLine(" Block inconsistencies for Pos/Neg blocks - E(i,j) = min [ (1-alpha)*Pos(i,j), alpha*Neg(i,j) ]");
  }
  // A prespecified run gets the formula whatever its nullBlocks is, since its null blocks come
  // from the grid. In the printed formula a small block pays more: with penalty 0.01 and n = 10,
  // clusters of 2 and 5 vertices pay 0.01 * (1 - 10/100) = 0.009, clusters of 5 and 5 pay 0.0075.
  if (p.prespecified || p.nullBlocks > 0) {
    if (!s.twoMode) {
      ReportLine(" Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + alpha*Neg(i,j) + penalty*(1-c(i)c(j)/(n*n))");
      ReportLine("   n - number of vertices in network");
      ReportLine("   c(i) - number of vertices in i-th cluster");
    } else {
      ReportLine(" Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + alpha*Neg(i,j) + penalty*(1-r(i)c(j)/(RC))");
      ReportLine("   R - number of Rows, C - Number of Cols");
      ReportLine("   r(i) - number of vertices in i-th Row cluster, c(j) - number of vertices in j-th Col cluster");
    }
    ReportLine("");
  }
  {
    std::string header = "  ";
    for (int32_t j = 1; j <= k2; ++j) header += IntStrW(colBase + j, 8) + "  ";
    ReportLine(header);
    for (int32_t i = 1; i <= k1; ++i) {
      std::string row = IntStrW(i, 4);
      for (int32_t j = 1; j <= k2; ++j) row += RealStr(A.errors[A.Index(i, j)], 10, 4);
      ReportLine(row);
    }
    ReportLine("");
  }
  ReportLine(" Total inconsistency measure: " + RealStr(A.total, 0, 5));
  ReportLine(kLine78);
  ReportLine("");
}

// ---------------------------------------------------------------- the relaxed run
enum class RelaxedKind { OneMode, TwoMode, Pre1, Pre2 };

// What a worker hands to RunRelaxed. It sets the search's values in params and leaves the
// generator, the callbacks and startRepaired to RunRelaxed. labelWords has to end in "N", because
// the network's number is put directly after it.
struct RelaxedRun {
  RelaxedKind kind;
  RelaxedBalanceParams params;
  std::string labelWords;  // ". Balancing (Pos/Neg/Null) N" ...
};

// Runs a relaxed search on the current network and partition whose checks have passed and
// whose report block is open with its opening lines: the analyses, the repetitions, the
// results and labels. Returns the current partition at the end; ran is the repetitions
// run (fewer than asked when the user stopped the run).
clu1* RunRelaxed(const RelaxedRun& run, const SignedLines& L, const BlockShape& shape, int32_t& ran) {
  const net1* N = CurrentNetwork;
  // Kept as a pointer because the appended partitions replace CurrentPartition, while the label
  // needs the number of the partition the run started from.
  clu1* given = CurrentPartition;
  const int32_t n = N->dimen;
  const RelaxedBalanceParams& p = run.params;
  // Copies elements 0 to n, which needs p to have at least n + 1 elements; CheckSignedInputs has
  // made sure of that. The repair works on this copy, and the object is touched only when
  // something changed.
  std::vector<int32_t> start(given->p.begin(), given->p.begin() + n + 1);
  RelaxedBalanceParams params = p;
  params.random = &ProgramRandom();
  params.reseed = ReseedProgram();
  // goOn holds a reference to watch, so watch must live until the search has returned. It is asked
  // before a repetition and makes the report line when the run was stopped.
  RepetitionWatch watch(p.repetitions);
  params.goOn = [&watch](int32_t i) { return watch.Before(i); };
  const bool pre = run.kind == RelaxedKind::Pre1 || run.kind == RelaxedKind::Pre2;
  if (pre && p.constraints.any()) {
    // The sizes are counted over the numbers the partition uses, and in a 2-mode partition these
    // run on from rows to columns. With 3 row and 2 column clusters K is 5, and sizes has 6
    // elements, the first without a cluster.
    const int32_t K = shape.twoMode ? shape.k1 + shape.k2 : shape.k1;
    std::vector<int32_t> sizes(static_cast<size_t>(K) + 1, 0);
    for (int32_t v = 1; v <= n; ++v) ++sizes[static_cast<size_t>(start[static_cast<size_t>(v)])];
    bool changed;
    if (!shape.twoMode) {
      changed = EnforceSignedConstraints(start, sizes, 1, n, 1, shape.k1, p.minSize, p.constraints,
                                         *params.random, params.reseed);
    } else {
      // Rows and columns are repaired apart, each with its own range of vertices, range of
      // clusters and minimum, so that a vertex stays within its mode. Both results are stored
      // before they are combined: writing the two calls into one || would skip the columns
      // whenever the rows had changed.
      const bool rows = EnforceSignedConstraints(start, sizes, 1, p.rows, 1, shape.k1, p.minSize,
                                                 p.constraints, *params.random, params.reseed);
      const bool cols = EnforceSignedConstraints(start, sizes, p.rows + 1, n, shape.k1 + 1, K,
                                                 p.minColSize, p.constraints, *params.random,
                                                 params.reseed);
      changed = rows || cols;
    }
    if (changed) {
      ReportLine(" The initial partition was modified to fulfill constraints.");
      // The repaired values go back into the given partition itself, so the object that the labels
      // and the log line name as the start is the one the search really started from.
      for (int32_t v = 1; v <= n; ++v) given->p[static_cast<size_t>(v)] = start[static_cast<size_t>(v)];
    }
  }
  // The search repairs its random starts; the given partition is repaired already.
  params.startRepaired = true;
  BlockReport(" Analysis of the initial partition:", AnalyseBlocks(L, start, shape, params), params);
  ReportLine(" Optimization...");
  params.improved = [](int32_t i, double e) {
    ReportLine(" Repetition: " + IntStrW(i, 7) + ". Total inconsistency measure: " + RealStr(e, 0, 5));
  };
  const RelaxedBalanceResult r = RelaxedBalanceSearch(L, start, shape, params);
  // The caller logs this number and not the one asked for, so replaying a run that was stopped
  // early repeats as many repetitions as were made.
  ran = r.repetitions;
  if (r.stopped) ReportLine(watch.StoppedLine(r.repetitions));
  // The first best partition is held in r.first and the others in r.further, so the number of
  // partitions found is P + 1.
  const size_t P = r.further.size();
  ReportLine(" ");
  const std::string plural = P > 0 ? "s" : "";
  if (run.kind == RelaxedKind::TwoMode)
    ReportLine(" " + IntStr(static_cast<int32_t>(P + 1)) + " partition" + plural + " with " +
               RealStr(r.best, 0, 5) + " inconsistencies found.");
  else
    ReportLine(" " + IntStr(static_cast<int32_t>(P + 1)) + " partition" + plural +
               " with total inconsistency measure " + RealStr(r.best, 0, 5) + " found.");
  BlockReport(" Analysis of the first obtained best partition:", AnalyseBlocks(L, r.first, shape, params),
              params);
  // Attraction is given as a percentage of the repetitions run: 250 hits in 1000 repetitions give
  // 25. The maximum with 1 keeps the division defined if no repetition was run.
  ReportLine(" Partitions with total inconsistency measure " + RealStr(r.best, 0, 5) + " found " +
             Int64StrW(r.attraction, 0) + " times. Attraction rate = " +
             RealStr(100.0 * static_cast<double>(r.attraction) / std::max(r.repetitions, 1), 0, 5) + ".");
  // The share of the starting error that the search removed: from 8 down to 2 gives (8 - 2) / 8 =
  // 0.75. A start without error is left out, since it would divide by zero.
  if (r.initial > 0)
    ReportLine(" Proportional reduction of error = " +
               RealStr((r.initial - r.best) / r.initial, 0, 5) + ".");
  ReportLine(" ");
  const int32_t startNumber = given->oznaka_tabele;
  // Builds for example "7. Balancing (Pos/Neg/Null) N1 starting with C2 [alpha=0.50, err=3.00,
  // null=0 /1] (12)". The part "/1" appears only when several partitions were found, and the null
  // count is left out for prespecified runs, whose null blocks are in the grid.
  auto label = [&](clu1* C, size_t s) {
    std::string text = IntStr(C->oznaka_tabele) + run.labelWords + IntStr(N->oznaka_tabele) +
                       " starting with C" + IntStr(startNumber) + " [alpha=" +
                       RealStr(p.alpha, 0, 2) + ", err=" + RealStr(r.best, 0, 2);
    if (!pre) text += ", null=" + IntStr(p.nullBlocks);
    if (P >= 1) text += " /" + IntStr(static_cast<int32_t>(s));
    C->vsebina = text + "] (" + IntStr(n) + ")";
  };
  clu1* last = AppendPartition(r.first, n);
  label(last, 1);
  // The first partition has label 1, so element 0 of further gets label 2. The last one appended
  // is returned, and its number becomes the result in the log line.
  for (size_t s = 0; s < P; ++s) {
    last = AppendPartition(r.further[s], n);
    label(last, s + 2);
  }
  return last;
}

// ---------------------------------------------------------------- prespecified model
std::string ModelGridText(const SignedModel& m) {
  // Writes the rows with "/" between them and turns every character other than P, N and 0 into
  // ".", so the text holds nothing that ReplayPrespecified would refuse: rows "PN" and "0x" give
  // "PN/0.".
  std::string text;
  for (size_t r = 0; r < m.rows.size(); ++r) {
    if (r > 0) text += "/";
    for (char c : m.rows[r]) text += (c == 'P' || c == 'N' || c == '0') ? c : '.';
  }
  return text;
}

// The reverse of ModelGridText: "PN./.P./..0" gives three rows. The last row has no "/" after it
// and is added behind the loop. An empty text gives one empty row, not a model without rows, so a
// caller has to handle the empty grid itself. The constraint switches are left to the caller.
SignedModel ModelFromText(const std::string& grid) {
  SignedModel m;
  std::string row;
  for (char c : grid) {
    if (c == '/') {
      m.rows.push_back(row);
      row.clear();
    } else {
      row += c;
    }
  }
  m.rows.push_back(row);
  return m;
}

// One constraint object of a prespecified run when its switch is on: its values, or false
// after the message when it is missing or of another size than its rule asks.
template <class Object, class Values>
bool TakeConstraint(bool on, const Object* o, int32_t size, const std::string& name,
                    const std::string& sizeRule, Values& out) {
  // A constraint that is off succeeds and leaves out untouched. It stays empty, which is how
  // ListConstraints sees that it is not in force.
  if (!on) return true;
  if (o == nullptr || o->dimen != size || o->p.size() < static_cast<size_t>(size) + 1) {
    ShowMessage(name + " cannot be used as a constraint.\nDimension of " + name + " must be " +
                sizeRule + ".");
    return false;
  }
  out = o->p;
  return true;
}

// The constraint objects of a prespecified run, checked in order against the partition
// (n vertices) and the clusters (K).
bool CollectConstraints(const SignedModel& model, int32_t n, int32_t K, SignedConstraints& c) {
  // The partitions constrain vertices and need n values, the vectors constrain clusters and need K
  // values. The chain of && stops at the first object that does not fit, so the user gets one
  // message, and the objects taken before it stay in c.
  const std::string asPartition = "the same as dimension of First Partition";
  const std::string asClusters = "equal to the number of clusters";
  return TakeConstraint(model.use2ndP, CurrentSecondPartition, n, "Second Partition", asPartition,
                        c.pins) &&
         TakeConstraint(model.use3rdP, CurrentThirdPartition, n, "Third Partition", asPartition,
                        c.forbids) &&
         TakeConstraint(model.use1stV, CurrentVector, K, "First Vector", asClusters, c.minSizes) &&
         TakeConstraint(model.use2ndV, CurrentSecondVector, K, "Second Vector", asClusters,
                        c.maxSizes);
}

// Lists what is in force. A value of 0 or less means no constraint for that vertex or cluster:
// with pins[4] = 2 and pins[5] = 0 vertex 4 is listed and vertex 5 is not.
void ListConstraints(const SignedConstraints& c, const net1& N, int32_t K) {
  if (!c.any()) return;
  ReportLine(kLine78);
  ReportLine(" Constraints:");
  auto label = [&](int32_t v) { return N.vd[static_cast<size_t>(v)] ? N.vd[static_cast<size_t>(v)]->id : std::string(); };
  if (!c.pins.empty())
    for (int32_t v = 1; v <= N.dimen; ++v)
      if (c.pins[static_cast<size_t>(v)] > 0)
        ReportLine("  Vertex " + IntStr(v) + " (" + label(v) + ") belongs to cluster " +
                   IntStr(c.pins[static_cast<size_t>(v)]) + ".");
  if (!c.forbids.empty())
    for (int32_t v = 1; v <= N.dimen; ++v)
      if (c.forbids[static_cast<size_t>(v)] > 0)
        ReportLine("  Vertex " + IntStr(v) + " (" + label(v) + ") does not belong to cluster " +
                   IntStr(c.forbids[static_cast<size_t>(v)]) + ".");
  if (!c.minSizes.empty())
    for (int32_t k = 1; k <= K; ++k)
      if (c.minSizes[static_cast<size_t>(k)] > 0)
        ReportLine("  Cluster " + IntStr(k) + " contains at least " +
                   RealStr(c.minSizes[static_cast<size_t>(k)], 0, 0) + " vertices.");
  if (!c.maxSizes.empty())
    for (int32_t k = 1; k <= K; ++k)
      if (c.maxSizes[static_cast<size_t>(k)] > 0)
        ReportLine("  Cluster " + IntStr(k) + " contains at most " +
                   RealStr(c.maxSizes[static_cast<size_t>(k)], 0, 0) + " vertices.");
}

// ---------------------------------------------------------------- menu, panel and replay
constexpr std::string_view kStr1Items[] = {"Str1"};
constexpr std::string_view kPanelItems[] = {"BalancePartitioningmethod1"};

bool AskStructuralInconsistency(CommandRun&) {
  double alpha = ValDouble(Options().alpha);
  if (!(alpha >= 0.0 && alpha <= 1.0)) alpha = 0.5;
  if (!InputRealBetween("Importance of Neg/Pos Error (Alpha) [0.00..1.00]", alpha, kAlphaRange))
    return false;
  const bool ok = StructuralBalancePartition(0, 1, alpha);
  // Written after the run, whether it succeeded or was refused; a cancelled question returns
  // earlier and leaves the option as it was. The run used the full number, the option keeps two
  // decimals.
  Options().alpha = RealStr(alpha, 0, 2);
  return ok;
}

// Lays out the grid before the panel is shown. No search runs here: RunSignedPartitioning does
// that with the panel's values. A shell without an options panel still counts as success.
bool AskSignedPanel(CommandRun&) {
  LayoutSignedGrid();
  if (Shell().showOptionsPanel)
    Shell().showOptionsPanel("SignedOptions", "Balance Partitioning method*");
  return true;
}

bool RunBalance(const BalanceLog& a, MacroLine& line) {
  if (!SearchTakes(line, a.repetitions, 0)) return false;
  return StructuralBalancePartition(a.repetitions, a.minSize, a.alpha);
}

template <bool Diagonal>
bool RunRelaxed1(const Relaxed1Log<Diagonal>& a, MacroLine& line) {
  // Needs at least one repetition, unlike RunBalance, where 0 asks for the measurement alone. The
  // arguments are filled by position in an order other than the log's: the diagonal follows the
  // minimum, and alpha comes last, after the penalty.
  if (!SearchTakes(line, a.repetitions, 1)) return false;
  return RelaxedBalance1Mode({a.repetitions, a.nullBlocks, a.minSize, Diagonal, a.location, a.penalty,
                       a.alpha});
}

bool RunRelaxed2(const Relaxed2Log& a, MacroLine& line) {
  if (!SearchTakes(line, a.repetitions, 1)) return false;
  return RelaxedBalance2Mode({a.repetitions, a.nullBlocks, a.minRowSize, a.minColSize, a.penalty, a.alpha});
}

// Turns a line into a run: the values are parsed, the repetitions checked, the logged objects made
// current, and then the worker is called. The mapping must come before the worker, which reads the
// current objects and gets no numbers of objects.
template <bool TwoMode>
bool ReplayPrespecified(MacroLine& line, const MacroSlotOffsets& offsets) {
  PrespecifiedLog<TwoMode> a{};
  if (!PrespecifiedLog<TwoMode>::Parse(line, a)) return EndLine();
  if (!SearchTakes(line, a.repetitions, 1)) return false;
  if (!MapLoggedObject('N', a.network, ObjectRole::Current, offsets)) return false;
  if (!MapLoggedObject('C', a.start, ObjectRole::Current, offsets)) return false;
  const PrespecifiedBalanceArgs args{a.repetitions, a.minSize, a.minColSize, a.penalty, a.alpha};
  if (a.grid.empty()) {
    // The empty rows tell PrespecifiedBalance to read the panel's grid. The switches are passed
    // along because the worker takes them from this argument also when the grid is the panel's.
    PrespecifiedBalance(TwoMode, args, SignedModel{.rows = {}, .use2ndP = Options().Use2ndP,
                                                   .use3rdP = Options().Use3rdP,
                                                   .use1stV = Options().Use1stV,
                                                   .use2ndV = Options().Use2ndV});
    return true;
  }
  // The grid as written: its block characters and "/" between rows, nothing else.
  if (a.grid.find_first_not_of("PN0./") != std::string::npos) {
    RefuseLineValue(line, "The model of the log line cannot be read.");
    return true;
  }
  // An object number of 0 is a constraint that was off and is not mapped. The roles have to match
  // what CollectConstraints reads: vector1 goes to the current vector and vector2 to the second
  // one, while the two partitions go to the second and third places, as the current one is the
  // start.
  if (a.second != 0 && !MapLoggedObject('C', a.second, ObjectRole::Second, offsets)) return false;
  if (a.third != 0 && !MapLoggedObject('C', a.third, ObjectRole::Third, offsets)) return false;
  if (a.vector1 != 0 && !MapLoggedObject('V', a.vector1, ObjectRole::Current, offsets)) return false;
  if (a.vector2 != 0 && !MapLoggedObject('V', a.vector2, ObjectRole::Second, offsets)) return false;
  SignedModel m = ModelFromText(a.grid);
  // The switches follow the line and not the panel, so a line with a model replays the same
  // constraints whatever is ticked at the time.
  m.use2ndP = a.second != 0;
  m.use3rdP = a.third != 0;
  m.use1stV = a.vector1 != 0;
  m.use2ndV = a.vector2 != 0;
  return PrespecifiedBalance(TwoMode, args, m);
}

// The plain structural search has a menu question and a replay. The relaxed and prespecified runs
// have a replay alone, since they are started from the panel, whose own record at the end has no
// keyword.
const CommandRecord kRecords[] = {
    // Any keyword that begins with BALANCE and is none of the others is the plain
    // structural balance.
    {.keyword = BalanceLog::kKeyword,
     .letter = 'C',
     .prefix = true,
     .items = kStr1Items,
     .ask = AskStructuralInconsistency,
     .replay = ReplayLog<BalanceLog, RunBalance>,
     .logCheck = LogArgsCheck<BalanceLog>},
    {.keyword = Relaxed1Log<true>::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<Relaxed1Log<true>, RunRelaxed1<true>>,
     .logCheck = LogArgsCheck<Relaxed1Log<true>>},
    {.keyword = Relaxed1Log<false>::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<Relaxed1Log<false>, RunRelaxed1<false>>,
     .logCheck = LogArgsCheck<Relaxed1Log<false>>},
    {.keyword = Relaxed2Log::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<Relaxed2Log, RunRelaxed2>,
     .logCheck = LogArgsCheck<Relaxed2Log>},
    {.keyword = PrespecifiedLog<false>::kKeyword,
     .letter = 'C',
     .replay = ReplayPrespecified<false>,
     .logCheck = LogArgsCheck<PrespecifiedLog<false>>},
    {.keyword = PrespecifiedLog<true>::kKeyword,
     .letter = 'C',
     .replay = ReplayPrespecified<true>,
     .logCheck = LogArgsCheck<PrespecifiedLog<true>>},
    {.items = kPanelItems, .ask = AskSignedPanel},
};

}  // namespace

// ---------------------------------------------------------------- the workers
bool StructuralBalancePartition(int32_t repetitions, int32_t minSize, double alpha) {
  const int32_t k = CheckSignedInputs();
  if (k < 1) return false;
  // Refusals come before the report is opened, so that none leaves a report block without its end.
  if (repetitions < 0) return WarnAndFail("Number of repetitions must not be negative.");
  const net1* N = CurrentNetwork;
  clu1* given = CurrentPartition;
  const int32_t n = N->dimen;
  const SignedLines L = BuildSignedLines(*N);
  BeginReport("Partitioning Signed Networks according to Structural Balance");
  ReportLine(" Number of clusters: " + IntStr(k) + ", alpha: " + RealStr(alpha, 0, 3) +
             ", min size of clusters: " + IntStr(minSize));
  // Filled while the given partition is still the current one. The result, and after a search the
  // repetitions, are put in later.
  BalanceLog log{0, N->oznaka_tabele, given->oznaka_tabele, repetitions, alpha, minSize, n};
  // The measurement adds no partition, so the given one is logged as the result as well as the
  // start.
  if (repetitions == 0) {
    ReportLine(" Structural Balance Inconsistency: " +
               RealStr(StructuralBalanceError(L, given->p, alpha), 0, 5));
    log.result = given->oznaka_tabele;
    WriteSessionLog(log.Format());
    EndReport();
    return true;
  }
  // The renumbered copy serves the report of the start; the search gets the partition as given.
  // The callback started refers to this copy, which therefore has to live until the search
  // returns.
  std::vector<int32_t> canonical(static_cast<size_t>(n) + 1);
  CanonicalRenumber(given->p, canonical, n, false);
  StructuralBalanceParams params;
  params.repetitions = repetitions;
  params.minSize = minSize;
  params.alpha = alpha;
  params.random = &ProgramRandom();
  params.reseed = ReseedProgram();
  params.started = [&](double error) {
    PartitionReport(L, "  Starting partition ", canonical, error);
    // With alpha from 0 to 1 no part of the error is negative, so a start with error 0 cannot be
    // improved and the heading would stand over nothing.
    if (error > 0) ReportLine("-------     Improvements    -------");
  };
  params.improved = [](int32_t i, double error) {
    ReportLine(IntStrW(i, 6) + ": " + RealStr(error, 10, 2));
  };
  RepetitionWatch watch(repetitions);
  params.goOn = [&watch](int32_t i) { return watch.Before(i); };
  const StructuralBalanceResult r = StructuralBalanceSearch(L, given->p, params);
  if (r.stopped) ReportLine(watch.StoppedLine(r.repetitions));
  // Replaces the number asked for by the number run, so that a stopped run replays with the same
  // count.
  log.repetitions = r.repetitions;
  const int32_t startNumber = given->oznaka_tabele;
  int32_t s = 0;
  for (const std::vector<int32_t>& solution : r.solutions) {
    ++s;
    clu1* P = AppendPartition(solution, n);
    // With an error of 0 there are no wrong lines to list, and above 50 vertices PartitionReport
    // would print its heading without them. The partition is appended in either case.
    if (r.best > 0 && n <= 50)
      PartitionReport(L, "   Final partition  " + IntStr(s), solution, r.best);
    P->vsebina = ObjectLabel(P->oznaka_tabele,
                             "Balancing (diagonal/off-diagonal blocks) N" +
                                 IntStr(N->oznaka_tabele) + " starting with C" +
                                 IntStr(startNumber) + " [alpha=" + RealStr(alpha, 0, 2) +
                                 ", err=" + RealStr(r.best, 0, 2) + " /" + IntStr(s) + "]",
                             n);
  }
  if (r.notKept > 0)
    ReportLine(" " + Int64StrW(r.notKept, 0) +
               " further partitions with the same number of inconsistencies were not kept.");
  ReportLine(" " + IntStr(s) + " solutions with " + RealStr(r.best, 0, 2) +
             " inconsistencies found.");
  // The solutions have been appended by now, so the current partition is the last of them and no
  // longer the given one.
  log.result = CurrentPartition->oznaka_tabele;
  WriteSessionLog(log.Format());
  EndReport();
  return true;
}

bool RelaxedBalance1Mode(const RelaxedBalance1ModeArgs& a) {
  const int32_t k = CheckRelaxedInputs(a.repetitions);
  if (k < 1) return false;
  const net1* N = CurrentNetwork;
  const SignedLines L = BuildSignedLines(*N);
  BlockShape shape;
  // Passing 0 as the number of rows asks for a 1-mode check; the 2-mode worker passes dimen2
  // there. An empty text means accepted, and shape then holds the cluster counts that
  // CheckBlockCount and the search need.
  if (const std::string refusal = CheckRelaxedPartition(L, CurrentPartition->p, 0, shape);
      !refusal.empty()) {
    return WarnAndFail(refusal);
  }
  if (!CheckBlockCount(shape)) return false;
  BeginReport("Partitioning Signed Networks according to Relaxed Balance");
  ReportLine(" Number of clusters: " + IntStr(k));
  ReportLine(" Alpha: " + RealStr(a.alpha, 0, 3));
  ReportLine(" Min size of clusters: " + IntStr(a.minSize));
  ReportLine(" Number of Null blocks: " + IntStr(a.nullBlocks));
  // Penalty and location concern null blocks and are reported only when the run has some. A
  // replayed location other than 0, 1 or 2 reaches the search but has no line in the report.
  if (a.nullBlocks > 0) {
    ReportLine(" Penalty for small Null blocks: " + RealStr(a.penalty, 0, 3));
    if (a.nullLocation == 0) ReportLine(" Null blocks located anywhere.");
    else if (a.nullLocation == 1) ReportLine(" Null blocks located only on the diagonal.");
    else if (a.nullLocation == 2) ReportLine(" Null blocks located only off the diagonal.");
  }
  RelaxedRun run{RelaxedKind::OneMode, {}, ". Balancing (Pos/Neg/Null) N"};
  run.params.repetitions = a.repetitions;
  run.params.nullBlocks = a.nullBlocks;
  run.params.minSize = a.minSize;
  run.params.diagonalPositive = a.diagonalPositive;
  run.params.nullLocation = a.nullLocation;
  run.params.penalty = a.penalty;
  run.params.alpha = a.alpha;
  // Read before RunRelaxed, which makes its last result the current partition; read afterwards,
  // the start would be logged as the result.
  const int32_t network = N->oznaka_tabele, start = CurrentPartition->oznaka_tabele;
  int32_t ran = 0;
  clu1* last = RunRelaxed(run, L, shape, ran);
  const int32_t dimension = N->dimen;
  // The diagonal is known at run time but is a template argument of the log struct, so each case
  // needs its own instance, and with it its keyword. The text is the common type of the two
  // branches.
  const std::string line =
      a.diagonalPositive
          ? Relaxed1Log<true>{last->oznaka_tabele, network, start, ran, a.alpha,
                              a.nullBlocks, a.minSize, a.nullLocation, a.penalty, dimension}
                .Format()
          : Relaxed1Log<false>{last->oznaka_tabele, network, start, ran, a.alpha,
                               a.nullBlocks, a.minSize, a.nullLocation, a.penalty, dimension}
                .Format();
  WriteSessionLog(line);
  EndReport();
  return true;
}

bool RelaxedBalance2Mode(const RelaxedBalance2ModeArgs& a) {
  const int32_t k = CheckRelaxedInputs(a.repetitions);
  if (k < 1) return false;
  const net1* N = CurrentNetwork;
  // dimen2 is the number of row vertices, and both modes need at least one vertex. With 12
  // vertices and dimen2 = 5 the rows are 1 to 5 and the columns 6 to 12; 0 and 12 are refused.
  if (N->dimen2 <= 0 || N->dimen2 >= N->dimen) {
    return WarnAndFail("2-Mode Network and Partition of equal size needed.");
  }
  const SignedLines L = BuildSignedLines(*N);
  BlockShape shape;
  if (const std::string refusal = CheckRelaxedPartition(L, CurrentPartition->p, N->dimen2, shape);
      !refusal.empty()) {
    return WarnAndFail(refusal);
  }
  if (!CheckBlockCount(shape)) return false;
  BeginReport("Partitioning Signed 2-Mode Networks");
  ReportLine(" Number of ROW clusters: " + IntStr(shape.k1));
  ReportLine(" Number of COL clusters: " + IntStr(shape.k2));
  ReportLine(" Alpha: " + RealStr(a.alpha, 0, 3));
  ReportLine(" Min size of ROW clusters: " + IntStr(a.minRowSize));
  ReportLine(" Min size of COL clusters: " + IntStr(a.minColSize));
  ReportLine(" Number of Null blocks: " + IntStr(a.nullBlocks));
  ReportLine(" Penalty for small Null blocks: " + RealStr(a.penalty, 0, 3));
  RelaxedRun run{RelaxedKind::TwoMode, {}, ". 2-Mode Balancing N"};
  run.params.repetitions = a.repetitions;
  run.params.nullBlocks = a.nullBlocks;
  run.params.minSize = a.minRowSize;
  run.params.minColSize = a.minColSize;
  run.params.penalty = a.penalty;
  run.params.alpha = a.alpha;
  // Without it the search would not know where the columns begin: RunRelaxed and the search get
  // the split of the vertices from params.
  run.params.rows = N->dimen2;
  const int32_t network = N->oznaka_tabele, start = CurrentPartition->oznaka_tabele;
  int32_t ran = 0;
  clu1* last = RunRelaxed(run, L, shape, ran);
  WriteSessionLog(Relaxed2Log{last->oznaka_tabele, network, start, ran, a.alpha,
                              a.nullBlocks, a.minRowSize, a.minColSize, a.penalty, N->dimen}
                      .Format());
  EndReport();
  return true;
}

SignedModel PanelSignedModel(int32_t k1, int32_t k2) {
  SignedModel m;
  const OptionsModel& o = Options();
  for (int32_t i = 1; i <= k1; ++i) {
    std::string row;
    for (int32_t j = 1; j <= k2; ++j) {
      // The grid is addressed by column first and then row, both from 1, the reverse of the order
      // in which the model is built.
      const std::string* cell = o.StringGrid1.Cell(j, i);
      const std::string text = cell != nullptr ? *cell : std::string();
      // Only the exact one-character texts count. A missing cell, an empty one, a small "p" or "
      // P" with a blank becomes ".", a free block, without a message.
      row += text == "P" || text == "N" || text == "0" ? text[0] : '.';
    }
    m.rows.push_back(row);
  }
  m.use2ndP = o.Use2ndP;
  m.use3rdP = o.Use3rdP;
  m.use1stV = o.Use1stV;
  m.use2ndV = o.Use2ndV;
  return m;
}

bool PrespecifiedBalance(bool twoMode, const PrespecifiedBalanceArgs& a, const SignedModel& given) {
  const int32_t k = CheckRelaxedInputs(a.repetitions);
  if (k < 1) return false;
  const net1* N = CurrentNetwork;
  const int32_t n = N->dimen;
  if (twoMode && (N->dimen2 <= 0 || N->dimen2 >= n)) {
    return WarnAndFail("2-Mode Network and Partition of equal size needed.");
  }
  const SignedLines L = BuildSignedLines(*N);
  BlockShape shape;
  if (const std::string refusal =
          CheckRelaxedPartition(L, CurrentPartition->p, twoMode ? N->dimen2 : 0, shape);
      !refusal.empty()) {
    return WarnAndFail(refusal);
  }
  if (!CheckBlockCount(shape)) return false;
  // A model without rows is the panel's, for the clusters of this partition.
  SignedModel model = given.rows.empty() ? PanelSignedModel(shape.k1, shape.k2) : given;
  // The caller's switches win over those that PanelSignedModel has just read from the options, so
  // one rule holds for both sources of the grid.
  model.use2ndP = given.use2ndP;
  model.use3rdP = given.use3rdP;
  model.use1stV = given.use1stV;
  model.use2ndV = given.use2ndV;
  const int32_t K = twoMode ? shape.k1 + shape.k2 : shape.k1;
  // The report is opened before the constraints are checked, so both refusals below have to close
  // it before they return.
  BeginReport(twoMode ? "Prespecified Partitioning Signed 2-Mode Networks"
                      : "Prespecified Partitioning Signed Networks according to Relaxed Balance");
  RelaxedRun run{twoMode ? RelaxedKind::Pre2 : RelaxedKind::Pre1, {},
                 twoMode ? ". 2-Mode Prespecified Balancing N" : ". Balancing (prespecified) N"};
  RelaxedBalanceParams& p = run.params;
  if (!CollectConstraints(model, n, K, p.constraints)) {
    EndReport();
    return false;
  }
  if (const std::string refusal =
          CheckConstraintRanges(p.constraints, n, twoMode ? N->dimen2 : 0, shape);
      !refusal.empty()) {
    ShowWarning(refusal);
    EndReport();
    return false;
  }
  if (!twoMode) {
    ReportLine(" Number of clusters: " + IntStr(shape.k1));
    ReportLine(" Alpha: " + RealStr(a.alpha, 0, 3));
    ReportLine(" Min size of clusters: " + IntStr(a.minSize));
  } else {
    ReportLine(" Number of ROW clusters: " + IntStr(shape.k1));
    ReportLine(" Number of COL clusters: " + IntStr(shape.k2));
    ReportLine(" Alpha: " + RealStr(a.alpha, 0, 3));
    ReportLine(" Min size of ROW clusters: " + IntStr(a.minSize));
    ReportLine(" Min size of COL clusters: " + IntStr(a.minColSize));
  }
  ReportLine(" Penalty for small Null blocks: " + RealStr(a.penalty, 0, 3));
  ListConstraints(p.constraints, *N, K);
  p.prespecified = true;
  p.repetitions = a.repetitions;
  p.minSize = a.minSize;
  p.minColSize = a.minColSize;
  p.penalty = a.penalty;
  p.alpha = a.alpha;
  p.rows = twoMode ? N->dimen2 : 0;
  // Starts with all blocks free and then fills in what the model gives. A grid smaller than k1 x
  // k2 leaves the rest free, and cells beyond it are ignored, so a grid of another size still
  // runs.
  p.types.assign(static_cast<size_t>(shape.k1) * static_cast<size_t>(shape.k2), SignedBlockType::Free);
  for (int32_t i = 1; i <= shape.k1 && i <= static_cast<int32_t>(model.rows.size()); ++i) {
    // Clusters count from 1, strings and vectors from 0. Types are stored row by row: with k2 = 4,
    // block (2, 3) is at 1 * 4 + 2 = 6. BlockReport looks types up by A.Index, so the two orders
    // have to agree.
    const std::string& row = model.rows[static_cast<size_t>(i) - 1];
    for (int32_t j = 1; j <= shape.k2 && j <= static_cast<int32_t>(row.size()); ++j)
      p.types[static_cast<size_t>(i - 1) * static_cast<size_t>(shape.k2) + static_cast<size_t>(j - 1)] =
          BlockTypeOfCell(std::string(1, row[static_cast<size_t>(j) - 1]));
  }
  const int32_t network = N->oznaka_tabele, start = CurrentPartition->oznaka_tabele;
  // Taken before the search, like the start. A 0 in the log means that the constraint was off.
  const int32_t second = model.use2ndP && CurrentSecondPartition ? CurrentSecondPartition->oznaka_tabele : 0;
  const int32_t third = model.use3rdP && CurrentThirdPartition ? CurrentThirdPartition->oznaka_tabele : 0;
  const int32_t vector1 = model.use1stV && CurrentVector ? CurrentVector->oznaka_tabele : 0;
  const int32_t vector2 = model.use2ndV && CurrentSecondVector ? CurrentSecondVector->oznaka_tabele : 0;
  int32_t ran = 0;
  clu1* last = RunRelaxed(run, L, shape, ran);
  // The logged grid is made from the types that ran and not from the model given, so it has the
  // full k1 x k2 size: a grid "PN" used with 2 x 2 blocks is logged as "PN/..".
  SignedModel logged;
  for (int32_t i = 1; i <= shape.k1; ++i) {
    std::string row;
    for (int32_t j = 1; j <= shape.k2; ++j) {
      const SignedBlockType t = p.types[static_cast<size_t>(i - 1) * static_cast<size_t>(shape.k2) +
                                  static_cast<size_t>(j - 1)];
      row += t == SignedBlockType::Null ? '0' : t == SignedBlockType::Positive ? 'P' : t == SignedBlockType::Negative ? 'N' : '.';
    }
    logged.rows.push_back(row);
  }
  const std::string grid = ModelGridText(logged);
  if (twoMode)
    WriteSessionLog(PrespecifiedLog<true>{last->oznaka_tabele, network, start, ran,
                                          a.alpha, a.minSize, a.minColSize, a.penalty, n, grid,
                                          second, third, vector1, vector2}
                        .Format());
  else
    WriteSessionLog(PrespecifiedLog<false>{last->oznaka_tabele, network, start, ran,
                                           a.alpha, a.minSize, 0, a.penalty, n, grid, second,
                                           third, vector1, vector2}
                        .Format());
  EndReport();
  return true;
}

// Reads the panel's fields, checks them and calls one of the four workers. It returns the worker's
// result, or false if a check here has already refused.
bool RunSignedPartitioning() {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  if (!UsableNetwork(N) || C == nullptr || C->dimen != N->dimen) {
    return WarnAndFail("Network and Partition of equal size needed.");
  }
  const OptionsModel& o = Options();
  const int32_t repetitions = ValInt(o.Edit10);
  const double alpha = ValDouble(o.alpha);
  const int32_t nullBlocks = ValInt(o.Edit13);
  const int32_t minRow = ValInt(o.Edit11), minCol = ValInt(o.Edit12);
  const double penalty = ValDouble(o.Edit14);
  const bool twoMode = N->dimen2 != 0;
  // Row clusters have to be numbered before column clusters: rows in 1 and 2 with columns in 3
  // pass, columns starting at 2 do not, as a cluster would then span both modes.
  if (twoMode && N->dimen2 < N->dimen) {
    int32_t rowMax = 0, colMin = MissingValue;
    for (int32_t v = 1; v <= N->dimen2; ++v) rowMax = std::max(rowMax, C->p[static_cast<size_t>(v)]);
    for (int32_t v = N->dimen2 + 1; v <= N->dimen; ++v)
      colMin = std::min(colMin, C->p[static_cast<size_t>(v)]);
    // Comes before the comparison because a 0 among the columns would make colMin 0 and bring up
    // the message about compatibility instead of the one that names the cause.
    for (int32_t v = 1; v <= N->dimen; ++v)
      if (C->p[static_cast<size_t>(v)] == 0) {
        return WarnAndFail("Value 0 in Partition not allowed.");
      }
    if (colMin <= rowMax) {
      return WarnAndFail("Partition is not compatible with selected 2-mode network.");
    }
  }
  const bool plain = !twoMode && !o.RelaxedBalance;
  if (!PanelValuesTake(alpha, penalty, !plain)) return false;
  bool ok;
  // The four kinds of run share one frame and one message for running out of memory, so the choice
  // below names nothing but the worker and its arguments.
  auto frame = [&](const std::function<bool()>& body) {
    return InCommandFrame(body, "Not enough memory to partition the signed network.");
  };
  // The order of the tests decides. A prespecified model needs a 2-mode network or relaxed
  // balance; with plain structural balance the tick is passed over and the last branch runs. The
  // 1-mode runs take the row minimum as their single minimum.
  if (o.RelPrespec && (twoMode || o.RelaxedBalance)) {
    const PrespecifiedBalanceArgs args{repetitions, minRow, minCol, penalty, alpha};
    ok = frame([&] { return PrespecifiedBalance(twoMode, args, SignedModel{.rows = {}, .use2ndP = o.Use2ndP, .use3rdP = o.Use3rdP, .use1stV = o.Use1stV, .use2ndV = o.Use2ndV}); });
  } else if (twoMode) {
    ok = frame([&] {
      return RelaxedBalance2Mode({repetitions, nullBlocks, minRow, minCol, penalty, alpha});
    });
  } else if (o.RelaxedBalance) {
    ok = frame([&] {
      return RelaxedBalance1Mode(
          {repetitions, nullBlocks, minRow, o.CheckBox18, o.RadioGroup2, penalty, alpha});
    });
  } else {
    ok = frame([&] { return StructuralBalancePartition(repetitions, minRow, alpha); });
  }
  // Done after a failed run too, but not after the refusals above, which return before a worker is
  // called.
  RefreshObjectSelectorsNow();
  return ok;
}

// The span refers to the static table, so it stays valid after the call and must not be used to
// change the records.
std::span<const CommandRecord> SignedCommands() { return kRecords; }

}  // namespace omrex
