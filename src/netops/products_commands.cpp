// Networks > Multiply Networks (and Get Loops only) and Network > 2-Mode Network > 2-Mode to
// 1-Mode > Rows / Columns: the networks and vectors around the products of products.h.
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/session/command_memory.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/core/parallel.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "netops/line_order.h"
#include "netops/line_order_commands.h"
#include "netops/products.h"
#include "netops/products_commands.h"

namespace omrex {
namespace {

constexpr const char* kCannotMultiply = "Selected two Networks cannot be multiplied.";
constexpr const char* kNotSquare = "Result is not a 1-Mode Network.";
constexpr const char* kProductNotTwoMode = "Selected Network is not a 2-Mode Network.";
constexpr const char* kAffiliationNotTwoMode = "Selected network is not a 2-Mode network.";
constexpr const char* kSortedLine = " Lines around vertices in input networks sorted in ascending order.";

std::string Elapsed(double start) { return ElapsedTimeText(NowSeconds() - start).substr(0, 50); }

// Too many lines for a network or for the memory available (as taken before): refused.
bool LinesFitSilently(int64_t lines, int64_t available) {
  return lines <= LinePool::kMaxSlots && LinesFitInMemory(static_cast<long double>(lines), available);
}
void TooManyLines(int64_t lines) { ShowWarning("Not enough memory for " + Int64Str(lines) + " lines!"); }
bool LinesFit(int64_t lines) {
  if (LinesFitSilently(lines, AvailableMemory())) return true;
  TooManyLines(lines);
  return false;
}

// ---------------------------------------------------------------- log lines

// "N r MULTIPLYNET first second code (n)".
struct MultiplyLog {
  static constexpr std::string_view kKeyword = "MULTIPLYNET";
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t code = 1;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &MultiplyLog::result), fields::Int(&MultiplyLog::first),
                fields::Int(&MultiplyLog::second), fields::Int(&MultiplyLog::code),
                fields::Dim(&MultiplyLog::dimension));
  OMREX_LOG_FIELDS(MultiplyLog);
  static std::vector<MultiplyLog> Samples();
};

// "V r MULTIPLYNETDIAG first second (n)".
struct MultiplyLoopsLog {
  static constexpr std::string_view kKeyword = "MULTIPLYNETDIAG";
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('V', &MultiplyLoopsLog::result), fields::Int(&MultiplyLoopsLog::first),
      fields::Int(&MultiplyLoopsLog::second), fields::Dim(&MultiplyLoopsLog::dimension));
  OMREX_LOG_FIELDS(MultiplyLoopsLog);
  static std::vector<MultiplyLoopsLog> Samples();
};

// "N r AFFILMULT s b1 b2 (n)", "N r AFFIL s b1 b2 b3 (n)", "N r AFFILMRN s C b1 b2 b3 (n)":
// the words are TRUE or FALSE, compared exactly.
struct AffiliationLog {
  static constexpr std::string_view kProductKeyword = "AFFILMULT";
  static constexpr std::string_view kOneModeKeyword = "AFFIL";
  static constexpr std::string_view kRelationsKeyword = "AFFILMRN";
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  bool rows = true;
  bool loops = false;
  bool multiple = true;
  int32_t dimension = 0;

  static bool WithPartition(const AffiliationLog& a) { return a.keyword == kRelationsKeyword; }
  static bool WithMultiple(const AffiliationLog& a) { return a.keyword != kProductKeyword; }
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &AffiliationLog::result, &AffiliationLog::keyword),
      fields::Int(&AffiliationLog::source),
      fields::When(&AffiliationLog::WithPartition, fields::Int(&AffiliationLog::partition)),
      fields::Bool(&AffiliationLog::rows), fields::Bool(&AffiliationLog::loops),
      fields::When(&AffiliationLog::WithMultiple, fields::Bool(&AffiliationLog::multiple)),
      fields::Dim(&AffiliationLog::dimension));
  OMREX_LOG_FIELDS(AffiliationLog);
  static std::vector<AffiliationLog> Samples();
};

// The matrices of a code: A's rows and columns, B's rows and columns, as vertex ranges.
struct ProductShape {
  int32_t aRows = 0, aColumnBase = 0, aColumns = 0;
  int32_t bRows = 0, bColumnBase = 0, bColumns = 0;
};

MatrixRange FirstRange(const ProductShape& s) {
  return {.rowBase = 0, .rows = s.aRows, .columnBase = s.aColumnBase, .columns = s.aColumns};
}
MatrixRange SecondRange(const ProductShape& s) {
  return {.rowBase = 0, .rows = s.bRows, .columnBase = s.bColumnBase, .columns = s.bColumns};
}

// The shape of a code for the two networks; false when their sizes do not fit it.
bool ShapeOf(const net1& A, const net1& B, int32_t code, ProductShape& s) {
  if (code == 1) {
    if (A.dimen != B.dimen) return false;
    s = {A.dimen, 0, A.dimen, B.dimen, 0, B.dimen};
    return true;
  }
  if (code != 21 && code != 22) return false;
  const int32_t n1 = A.dimen2, k = A.dimen - A.dimen2, s2 = B.dimen2, m2 = B.dimen - B.dimen2;
  if (n1 <= 0 || s2 <= 0 || k <= 0 || m2 <= 0 || k != s2) return false;
  if (code == 21 && m2 != n1) return false;
  if (code == 22 && !ValidDimension(int64_t{n1} + m2)) return false;
  s = {n1, n1, k, s2, s2, m2};
  return true;
}

// The products leave the rings of their networks sorted by neighbour: the second's first
// when the two differ. The matrices are read from the sorted rings; a network multiplied by
// itself in one shape is read once (B is left empty and A serves as both). Two networks are
// sorted at once, each on half the cores; their progress lines are kept in `progress` as
// the sorts one after the other would write them. alongside, when given, runs meanwhile on
// the calling thread (it must not touch the lines of the two networks). With mayChange,
// the sorts ask it before they change anything (on their own threads, in no set order; it
// may wait for alongside, which runs even when no thread can be had for a sort): when it
// answers false, nothing is, no rows are read and the result is false.
struct SortAndReadArgs {
  std::function<void()> alongside;
  std::function<bool()> mayChange;
  std::vector<std::string>* progress = nullptr;
};
bool SortAndRead(net1& first, net1& second, const ProductShape& shape, WeightedGraph& A, WeightedGraph& B, bool& once,
                 const SortAndReadArgs& args) {
  const MatrixRange a = FirstRange(shape), b = SecondRange(shape);
  const bool two = &first != &second;
  const int sorts = two ? 2 : 1, own = args.alongside ? 1 : 0;
  std::vector<std::string> held[2];
  WeightedGraph rows;
  bool sorted[2] = {true, true};
  OnThreads(own + sorts, [&](int t) {
    if (t < own) return args.alongside();
    const int s = t - own;
    if (!two) {
      sorted[s] = SortRingsByNeighbour(first, SortProgress(&held[s]), nullptr, &rows, 8, args.mayChange);
      return;
    }
    WeightedGraph read;
    sorted[s] = SortRingsByNeighbour(s == 0 ? second : first, SortProgress(&held[s]), nullptr, &read, 4, args.mayChange);
    (s == 0 ? B : A) = RowsInRange(std::move(read), s == 0 ? b : a);
  });
  if (!sorted[0] || !sorted[1]) return false;
  for (std::vector<std::string>& lines : held) args.progress->insert(args.progress->end(), lines.begin(), lines.end());
  once = false;
  if (two) return true;
  once = a.rowBase == b.rowBase && a.rows == b.rows && a.columnBase == b.columnBase && a.columns == b.columns;
  if (!once) {
    WeightedGraph copy = rows;
    B = RowsInRange(std::move(copy), b);
  }
  A = RowsInRange(std::move(rows), a);
  return true;
}

// The network of a product, its vertices only: their data shared with first's (rows) and,
// for code 22, second's columns; suffix is its label's.
kaz ProductNetwork(kaz first, kaz second, int32_t code, const ProductShape& shape, const char*& suffix) {
  kaz result = first;
  suffix = " [1-Mode]";
  if (code == 1) {
    ExtendNetwork(result, 0, false);
    return result;
  }
  const int32_t n1 = shape.aRows, m2 = shape.bColumns;
  NewNetwork(result, code == 21 ? n1 : n1 + m2, code == 21 ? 0 : n1);
  ClearNetworkArrays(result);
  for (int32_t v = 1; v <= n1; ++v) SetVertexData(result, v, first->vd[static_cast<size_t>(v)]);
  if (code == 22) {
    suffix = " [2-Mode]";
    for (int32_t j = 1; j <= m2; ++j)
      SetVertexData(result, n1 + j, second->vd[static_cast<size_t>(second->dimen2 + j)]);
  }
  return result;
}

// The cells of a product as lines of N, row by row: from the row to columnBase + column.
void AppendRows(net1& N, const WeightedGraph& C, int32_t columnBase, bool edges) {
  AppendLinesInOrder(
      N, C.entries(),
      [&](int64_t k, NewLine& out) {
        out.to = columnBase + C.column[static_cast<size_t>(k)];
        out.value = C.value[static_cast<size_t>(k)];
        out.edge = edges;
      },
      C.start);
}

}  // namespace

bool MultiplyNetworks(kaz first, kaz second, int32_t code) {
  if (!first || !second) return false;
  ProductShape shape;
  if (!ShapeOf(*first, *second, code, shape)) return WarnAndFail(kCannotMultiply);
  const double start = NowSeconds();
  // The bound that refuses a product too large is found on this thread while the sorts
  // bucket the lines, which changes nothing until the bound lets them go on; then the
  // result's vertices are made here while the rings are linked.
  const int64_t available = AvailableMemory();
  int64_t bound = 0;
  std::promise<bool> fitsPromise;
  const std::shared_future<bool> fits = fitsPromise.get_future().share();
  kaz result = nullptr;
  const char* suffix = nullptr;
  const std::function<void()> alongside = [&] {
    try {
      bound = ProductBound(*first, FirstRange(shape), *second, SecondRange(shape));
      fitsPromise.set_value(LinesFitSilently(bound, available));
    } catch (...) {
      fitsPromise.set_exception(std::current_exception());
      throw;
    }
    if (fits.get()) result = ProductNetwork(first, second, code, shape, suffix);
  };
  const std::function<bool()> mayChange = [&] { return fits.get(); };
  std::vector<std::string> progress;
  WeightedGraph A, B;
  bool once = false;
  // A failure from here on leaves the new network to the command frame, which disposes it.
  if (!SortAndRead(*first, *second, shape, A, B, once, {alongside, mayChange, &progress})) {
    TooManyLines(bound);
    return false;
  }
  BeginReport("Multiplying networks");
  ReportLine(kSortedLine);
  for (const std::string& line : progress) ReportLine(line);
  // A line every 100000 columns of the first network, as the rows of the product are done.
  const int32_t k = shape.aColumns;
  int64_t reported = 0;
  auto reportColumns = [&](int64_t reach) {
    while ((reported + 1) * 100000 <= reach) {
      ++reported;
      ReportLine(" " + RealStr(100.0 * static_cast<double>(reported * 100000) / k, 7, 2) +
                 "% finished. Time spent: " + Elapsed(start));
    }
  };
  const WeightedGraph C = MultiplyRows(A, once ? A : B, [&](int32_t done, int32_t rows) {
    reportColumns(rows > 0 ? int64_t{k} * done / rows : k);
  });
  reportColumns(k);
  ReportLine(" " + RealStr(100, 7, 2) + "% finished.");
  const int32_t a = first->oznaka_tabele, b = second->oznaka_tabele;
  const int32_t columnBase = code == 22 ? shape.aRows : 0;
  AppendRows(*result, C, columnBase, code == 22);
  const int32_t n = result->dimen;
  result->vsebina = NetworkLabel(result->oznaka_tabele, "Multiplying N", a,
                                 " * N" + IntStr(b) + suffix, n);
  WriteSessionLog(MultiplyLog{result->oznaka_tabele, a, b, code, n}.Format());
  CurrentNetwork = result;
  EndReport();
  return true;
}

bool MultiplyNetworksLoopsOnly(kaz first, kaz second, int32_t code) {
  if (!first || !second) return false;
  ProductShape shape;
  if (code != 1 && code != 21) code = 0;
  if (!ShapeOf(*first, *second, code, shape)) {
    ProductShape square;
    const bool twoMode = ShapeOf(*first, *second, 22, square);
    return WarnAndFail(code == 21 && twoMode ? kNotSquare : kCannotMultiply);
  }
  BeginReport("Multiplying networks - loops only");
  const double start = NowSeconds();
  ReportLine(kSortedLine);
  WeightedGraph A, B;
  bool once = false;
  std::vector<std::string> progress;
  SortAndRead(*first, *second, shape, A, B, once, {.progress = &progress});
  for (const std::string& line : progress) ReportLine(line);
  const std::vector<double> d = ProductDiagonal(A, once ? A : B);
  for (int64_t c = 200000; c <= shape.aColumns; c += 200000)
    ReportLine(" " + RealStr(100.0 * static_cast<double>(c) / shape.aColumns, 7, 2) +
               "% finished. Time spent: " + Elapsed(start));
  ReportLine(" " + RealStr(100, 7, 2) + "% finished.");
  const int32_t n = shape.aRows;
  kazvec V = NewVector(VectorList, CurrentVector, n);
  for (int32_t r = 1; r <= n; ++r) V->p[static_cast<size_t>(r)] = d[static_cast<size_t>(r)];
  const std::string numbers = IntStr(first->oznaka_tabele) + " * N" + IntStr(second->oznaka_tabele);
  V->vsebina = ObjectLabel(V->oznaka_tabele, "Loops of Multiplication N" + numbers, n);
  WriteSessionLog(
      MultiplyLoopsLog{V->oznaka_tabele, first->oznaka_tabele, second->oznaka_tabele, n}.Format());
  EndReport();
  return true;
}

namespace {

// A 2-mode network whose every line joins the two modes.
bool TwoModeLines(const net1& N) {
  return N.dimen2 > 0 && N.dimen2 < N.dimen && IsTwoModeLines(&N);
}

// The result of the affiliation commands: the vertices of the chosen mode, sharing N's
// vertex data.
kaz AffiliationNetwork(const net1& N, bool rows) {
  const int32_t n1 = N.dimen2, size = rows ? n1 : N.dimen - n1, shift = rows ? 0 : n1;
  kaz result = nullptr;
  NewNetwork(result, size, 0);
  ClearNetworkArrays(result);
  for (int32_t v = 1; v <= size; ++v) SetVertexData(result, v, N.vd[static_cast<size_t>(shift + v)]);
  return result;
}

std::string ModeWord(bool rows) { return rows ? "ROWS" : "COLS"; }

}  // namespace

bool AffiliationProductNetwork(kaz& N, bool rows, bool loops) {
  if (!N) return false;
  if (!TwoModeLines(*N)) return WarnAndFail(kProductNotTwoMode);
  const int32_t size = rows ? N->dimen2 : N->dimen - N->dimen2;
  const int64_t cells = int64_t{size} * (size + 1) / 2;
  if (!LinesFit(std::min(AffiliationPairCount(*N, rows, loops), cells))) return false;
  BeginReport("Generating 1-mode network from 2-mode network");
  const double start = NowSeconds();
  const int32_t others = N->dimen - size;
  SortRingsSilently(*N);
  const WeightedGraph P = AffiliationProduct(*N, rows, loops);
  auto progress = [&](const char* words, int32_t count) {
    for (int64_t f = 200000; f <= count; f += 200000)
      ReportLine(words + RealStr(100.0 * static_cast<double>(f) / count, 7, 2) +
                 "% finished. Time spent: " + Elapsed(start));
    ReportLine(words + RealStr(100, 7, 2) + "% finished. Time spent: " + Elapsed(start));
  };
  progress(" Generating lines.....", others);
  kaz result = AffiliationNetwork(*N, rows);
  AppendRows(*result, P, 0, true);
  progress(" Generating network...", size);
  const int32_t src = N->oznaka_tabele;
  result->vsebina = NetworkLabel(result->oznaka_tabele,
                                 "Network from " + ModeWord(rows) + " in affiliation network N", src, {},
                                 size);
  WriteSessionLog(AffiliationLog{.keyword = std::string(AffiliationLog::kProductKeyword),
                                 .result = result->oznaka_tabele,
                                 .source = src,
                                 .rows = rows,
                                 .loops = loops,
                                 .dimension = size}
                      .Format());
  N = result;
  CurrentNetwork = result;
  EndReport();
  return true;
}

bool AffiliationToOneMode(kaz& N, bool rows, bool loops, bool multiple, const clu1* relations) {
  if (!N) return false;
  if (!TwoModeLines(*N)) return WarnAndFail(kAffiliationNotTwoMode);
  if (relations && (relations->dimen != N->dimen || relations->p.size() <= static_cast<size_t>(N->dimen))) {
    return WarnAndFail("Network and Partition of equal size needed.");
  }
  const int32_t size = rows ? N->dimen2 : N->dimen - N->dimen2;
  const int64_t pairs = AffiliationPairCount(*N, rows, loops);
  if (!LinesFit(multiple ? pairs : std::min(pairs, int64_t{size} * (size + 1) / 2))) return false;
  BeginReport("Generating 1-mode network from 2-mode network");
  const double start = NowSeconds();
  const net1& source = *N;
  kaz result = AffiliationNetwork(source, rows);
  const int32_t others = source.dimen - size;
  const int32_t first = rows ? source.dimen2 + 1 : 1;
  int32_t lastJ = 0;
  linelab* label = nullptr;
  // Single lines: the edge of each pair of vertices, found by its ends.
  std::unordered_map<uint64_t, lines*> edges;
  ForEachAffiliationPair(source, rows, loops, [&](int32_t j, int32_t g, int32_t h, const lines* q, const lines* r) {
    if (j != lastJ) {
      lastJ = j;
      if (ProgressDue())
        ReportProgress(100.0 * (j - first) / others, 7, "% finished. Time spent: ", start);
      if (multiple) {
        const datav* d = source.vd[static_cast<size_t>(j)];
        label = InternLineLabel(" l \"" + (d ? d->id : IntStr(j)) + "\"", true);
      }
    }
    if (multiple) {
      AddLine(result, LineSpec{.from = g,
                               .to = h,
                               .relation = relations ? relations->p[static_cast<size_t>(j)] : 1,
                               .value = q->val * r->val,
                               .edge = true,
                               .labelRecord = label});
      return;
    }
    const uint64_t key = (static_cast<uint64_t>(std::min(g, h)) << 32) | static_cast<uint32_t>(std::max(g, h));
    auto [it, added] = edges.try_emplace(key, nullptr);
    if (added)
      it->second = AddLine(result, LineSpec{.from = g, .to = h, .value = 1, .edge = true});
    else
      it->second->val += 1;
  });
  NetworkChanged(result);
  ReportLine(RealStr(100, 7, 2) + "% finished.");
  const int32_t src = source.oznaka_tabele;
  if (relations) {
    result->vsebina = NetworkLabel(result->oznaka_tabele,
                                   "Network from " + ModeWord(rows) + " in affiliation Network N", src,
                                   ", relations determined by C" + IntStr(relations->oznaka_tabele), size);
    WriteSessionLog(AffiliationLog{std::string(AffiliationLog::kRelationsKeyword), result->oznaka_tabele,
                                   src, relations->oznaka_tabele, rows, loops, multiple, size}
                        .Format());
  } else {
    result->vsebina = NetworkLabel(result->oznaka_tabele,
                                   "Network from " + ModeWord(rows) + " in affiliation network N", src, {},
                                   size);
    WriteSessionLog(AffiliationLog{std::string(AffiliationLog::kOneModeKeyword), result->oznaka_tabele,
                                   src, 0, rows, loops, multiple, size}
                        .Format());
  }
  N = result;
  CurrentNetwork = result;
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay
namespace {

bool AskMultiply(CommandRun&) {
  kaz first = CurrentNetwork, second = SecondNetwork();
  if (!first || !second) return WarnAndFail("Select two Networks first.");
  const int32_t n = first->dimen, m = second->dimen, r = first->dimen2, s = second->dimen2;
  const bool crosswise = n == m && n - r == s;
  bool oneMode = false;
  if (crosswise) oneMode = AskYesNo("Result is a 1-Mode Network?");
  int32_t code = 0;
  if (r == 0 && s == 0 && n == m)
    code = 1;
  else if (r > 0 && s > 0 && crosswise)
    code = oneMode ? 21 : 22;
  else if (r > 0 && s > 0 && n - r == s)
    code = 22;
  if (code == 0) return WarnAndFail(kCannotMultiply);
  return MultiplyNetworks(first, second, code);
}

bool AskMultiplyLoops(CommandRun&) {
  kaz first = CurrentNetwork, second = SecondNetwork();
  if (!first || !second) return WarnAndFail("Select two Networks first.");
  const int32_t n = first->dimen, m = second->dimen, r = first->dimen2, s = second->dimen2;
  if (r == 0 && s == 0 && n == m) return MultiplyNetworksLoopsOnly(first, second, 1);
  if (r > 0 && s > 0 && n - r == s) {
    if (n == m) return MultiplyNetworksLoopsOnly(first, second, 21);
    return WarnAndFail(kNotSquare);
  }
  return WarnAndFail(kCannotMultiply);
}

bool AskAffiliation(CommandRun& run) {
  const bool rows = run.item == "Rows1";
  const bool loops = CommandMemory().Checked("IncludeLoops1");
  if (!CommandMemory().Checked("MultipleLines2")) return AffiliationProductNetwork(CurrentNetwork, rows, loops);
  const clu1* relations = nullptr;
  if (CurrentNetwork && CurrentPartition && CurrentPartition->dimen == CurrentNetwork->dimen &&
      AskYesNo("Generate Multi Relational Network?"))
    relations = CurrentPartition;
  return AffiliationToOneMode(CurrentNetwork, rows, loops, true, relations);
}

std::vector<MultiplyLog> MultiplyLog::Samples() { return {{3, 1, 2, 1, 10}, {5, 2, 2, 22, 9}, {4, 1, 3, 21, 3}}; }

std::vector<MultiplyLoopsLog> MultiplyLoopsLog::Samples() { return {{1, 1, 2, 10}, {4, 3, 3, 7}}; }

std::vector<AffiliationLog> AffiliationLog::Samples() {
  const std::string product(kProductKeyword), oneMode(kOneModeKeyword), relations(kRelationsKeyword);
  return {{product, 2, 1, 0, true, false, true, 3},
          {product, 4, 2, 0, false, true, true, 12},
          {oneMode, 3, 1, 0, true, true, true, 5},
          {oneMode, 3, 1, 0, false, false, false, 5},
          {relations, 6, 2, 4, true, false, true, 8}};
}

bool ReplayMultiply(MacroLine& line, const MacroSlotOffsets& o) {
  MultiplyLog a;
  MultiplyLog::Parse(line, a);
  // The kinds of product the menu makes: 1-mode (1), 2-mode into 1-mode (21) or 2-mode (22).
  if (a.code != 1 && a.code != 21 && a.code != 22) return RefuseLineValue(line);
  if (!MapObject('N', a.first, o.firstNetwork)) return false;
  kaz first = CurrentNetwork;
  if (!MapObject('N', a.second, o.secondNetwork)) return false;
  return MultiplyNetworks(first, CurrentNetwork, a.code);
}

bool ReplayMultiplyLoops(MacroLine& line, const MacroSlotOffsets& o) {
  MultiplyLoopsLog a;
  MultiplyLoopsLog::Parse(line, a);
  if (!MapObject('N', a.first, o.firstNetwork)) return false;
  kaz first = CurrentNetwork;
  if (!MapObject('N', a.second, o.secondNetwork)) return false;
  kaz second = CurrentNetwork;
  CurrentNetwork = first;
  const bool square = first->dimen == second->dimen && first->dimen2 == 0 && second->dimen2 == 0;
  return MultiplyNetworksLoopsOnly(first, second, square ? 1 : 21);
}

bool ReplayAffiliation(MacroLine& line, const MacroSlotOffsets& o) {
  AffiliationLog a;
  AffiliationLog::Parse(line, a);
  if (!MapObject('N', a.source, o.firstNetwork)) return false;
  if (a.keyword == AffiliationLog::kProductKeyword)
    return AffiliationProductNetwork(CurrentNetwork, a.rows, a.loops);
  if (a.keyword == AffiliationLog::kOneModeKeyword)
    return AffiliationToOneMode(CurrentNetwork, a.rows, a.loops, a.multiple, nullptr);
  kaz N = CurrentNetwork;
  if (!MapObject('C', a.partition, o.firstPartition)) return false;
  CurrentNetwork = N;
  return AffiliationToOneMode(CurrentNetwork, a.rows, a.loops, a.multiple, CurrentPartition);
}

constexpr std::string_view kMultiplyItems[] = {"MultiplyFirstSecond1"};
constexpr std::string_view kMultiplyLoopsItems[] = {"MultiplyNetworksDiagonalOnly1"};
constexpr std::string_view kAffiliationItems[] = {"Rows1", "Columns1"};

// The menu items write AFFILMULT, AFFIL or AFFILMRN by the options; one record serves them.
const CommandRecord kRecords[] = {
    {.keyword = MultiplyLog::kKeyword,
     .letter = 'N',
     .items = kMultiplyItems,
     .ask = AskMultiply,
     .replay = ReplayMultiply,
     .logCheck = LogArgsCheck<MultiplyLog>},
    {.keyword = MultiplyLoopsLog::kKeyword,
     .letter = 'V',
     .items = kMultiplyLoopsItems,
     .ask = AskMultiplyLoops,
     .replay = ReplayMultiplyLoops,
     .logCheck = LogArgsCheck<MultiplyLoopsLog>},
    {.keyword = AffiliationLog::kProductKeyword,
     .letter = 'N',
     .items = kAffiliationItems,
     .ask = AskAffiliation,
     .replay = ReplayAffiliation,
     .logCheck = LogArgsCheck<AffiliationLog>},
    {.keyword = AffiliationLog::kOneModeKeyword, .letter = 'N', .replay = ReplayAffiliation, .logCheck = LogArgsCheck<AffiliationLog>},
    {.keyword = AffiliationLog::kRelationsKeyword, .letter = 'N', .replay = ReplayAffiliation, .logCheck = LogArgsCheck<AffiliationLog>},
};

}  // namespace

std::span<const CommandRecord> ProductCommands() { return kRecords; }

}  // namespace omrex
