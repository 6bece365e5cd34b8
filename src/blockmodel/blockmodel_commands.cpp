// The run of a generalized blockmodel: checks, the run report, the repetitions, the final
// report with the new partitions, the log line and its replay, and the menu items that open
// the two windows.
#include "blockmodel/blockmodel_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <filesystem>

#include "blockmodel/blockmodel_file.h"
#include "model/core/adjacency_index.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

const std::string kLine78(78, '-');

std::string I64W(int64_t v, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(v));
  return b;
}

std::string Exact(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// ---------------------------------------------------------------- the log line
// "C r BLOCKMODEL1M N (n)", followed by what the run used:
// " [repetitions kR kC searchReduction seed] {model} model name". A line without them
// replays with the window's state.
template <bool TwoMode>
struct BlockmodelLog {
  static constexpr std::string_view kKeyword = TwoMode ? "BLOCKMODEL2M" : "BLOCKMODEL1M";
  int32_t result = 0, network = 0, dimension = 0;
  bool full = false;
  int32_t repetitions = 0, kR = 0, kC = 0, searchReduction = -1;
  uint32_t seed = 0;
  std::string model, modelName;
  bool readable = true;  // false: a number of the brackets is not a whole number of its range

  // Written out: the settings and the model follow the size, and are read as a whole or not.
  std::string Format() const {
    std::string s = LogLineStart('C', result, kKeyword) + " " + IntStr(network) + " (" +
                    IntStr(dimension) + ")";
    if (full)
      s += " [" + IntStr(repetitions) + " " + IntStr(kR) + " " + IntStr(kC) + " " +
           IntStr(searchReduction) + " " + std::to_string(seed) + "] {" + model + "} " + modelName;
    return s;
  }
  static bool Parse(MacroLine& line, BlockmodelLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.dimension = line.Int();
    std::string rest = line.Rest(1u << 24);
    const size_t open = rest.find('[');
    const size_t close = rest.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return true;
    std::vector<std::string> f;
    std::string cur;
    for (size_t i = open + 1; i < close; ++i) {
      if (rest[i] == ' ') {
        if (!cur.empty()) f.push_back(cur);
        cur.clear();
      } else {
        cur += rest[i];
      }
    }
    if (!cur.empty()) f.push_back(cur);
    const size_t mo = rest.find('{', close), mc = rest.find('}', close);
    if (f.size() != 5 || mo == std::string::npos || mc == std::string::npos || mc < mo) return true;
    out.full = true;
    int64_t seed = 0;
    out.readable = TryValInt(f[0], out.repetitions) && TryValInt(f[1], out.kR) &&
                   TryValInt(f[2], out.kC) && TryValInt(f[3], out.searchReduction) &&
                   TryValInt64(f[4], seed) && seed >= 0 && seed <= int64_t{UINT32_MAX};
    out.seed = static_cast<uint32_t>(seed);
    out.model = rest.substr(mo + 1, mc - mo - 1);
    out.modelName = mc + 2 <= rest.size() ? rest.substr(mc + 2) : std::string();
    return true;
  }
  static std::vector<BlockmodelLog> Samples() {
    return {{7, 2, 30},
            {8, 1, 12, true, 100, 3, TwoMode ? 2 : 3, -1, 4000000000u, "E1 V0", "Regular Equivalence"},
            {9, 3, 40, true, 0, 0, 0, 55, 17, "E2 V1 S7:1*4", "/tmp/a b/model.mdl"}};
  }
  bool operator==(const BlockmodelLog&) const = default;
  static constexpr LogObject<BlockmodelLog> kObjects[] = {{'N', &BlockmodelLog::network}};
};

// ---------------------------------------------------------------- report writers
class RunFile {
 public:
  std::vector<std::string> lines;
  void Line(const std::string& s = "") { lines.push_back(s); }
};

struct RunContext {
  const net1* N = nullptr;
  const BlockmodelMatrix* m = nullptr;
  const BlockmodelModel* model = nullptr;
  bool twoMode = false;
  bool shortReport = true;
  RunFile file;
};

void WriteMatrix(RunContext& ctx, const std::vector<int32_t>& rows, const std::vector<int32_t>& cols,
                 const std::string& title) {
  RunFile& f = ctx.file;
  f.Line();
  f.Line(title);
  f.Line();
  std::string head = "    ";
  for (int32_t j : cols) head += IntStrW(j, 3);
  f.Line(head);
  for (int32_t i : rows) {
    std::string s = IntStrW(i, 3) + " ";
    for (int32_t j : cols) s += IntStrW(ctx.m->At(i, j) ? 1 : 0, 3);
    f.Line(s);
  }
  f.Line();
}

void WriteCells(RunContext& ctx, const std::vector<BlockCellResult>& cells, int32_t kR, int32_t kC,
                const std::string& title, int what) {
  RunFile& f = ctx.file;
  if (what == 2) {
    f.Line();
    f.Line("Value Matrix: ");
    f.Line();
  } else {
    f.Line();
    f.Line(title);
    f.Line();
  }
  std::string head = what == 0 ? "      " : "       ";
  for (int32_t c = 1; c <= kC; ++c) head += IntStrW(c, what == 0 ? 4 : what == 1 ? 5 : 9);
  f.Line(head);
  for (int32_t r = 1; r <= kR; ++r) {
    std::string s = IntStrW(r, 6) + " ";
    for (int32_t c = 1; c <= kC; ++c) {
      const BlockCellResult& cell = cells[static_cast<size_t>(r - 1) * kC + (c - 1)];
      if (what == 0) s += PadLeft(std::string(BlockTypeShortName(cell.type)), 4);
      else if (what == 1) s += I64W(cell.count, 5);
      else s += " " + RealStr(cell.value, 8, 3);
    }
    f.Line(s);
  }
  f.Line();
}

std::string ClusterSets(const std::vector<int32_t>& cl, int32_t k) {
  std::string s;
  std::vector<std::vector<int32_t>> members(static_cast<size_t>(k) + 1);
  for (size_t v = 1; v < cl.size(); ++v) members[static_cast<size_t>(cl[v])].push_back(static_cast<int32_t>(v));
  for (int32_t c = 1; c <= k; ++c) {
    s += " { ";
    for (int32_t v : members[static_cast<size_t>(c)]) s += IntStr(v) + " ";
    s += "}";
  }
  return s + "  ";
}

std::string SlotSets(const BlockPartition& p, bool twoMode) {
  return twoMode ? ClusterSets(p.rowCl, p.kR) + ClusterSets(p.colCl, p.kC) : ClusterSets(p.rowCl, p.kR);
}

// Members of the clusters, 20 to a line; appends them to order.
void WriteMembers(RunFile& f, const std::vector<int32_t>& cl, int32_t k, const std::string& head,
                  bool write, std::vector<int32_t>& order, bool sizes) {
  for (int32_t c = 1; c <= k; ++c) {
    std::vector<int32_t> members;
    for (size_t v = 1; v < cl.size(); ++v)
      if (cl[v] == c) members.push_back(static_cast<int32_t>(v));
    if (write) f.Line(head + IntStr(c) + (sizes ? " / " + IntStr(static_cast<int32_t>(members.size())) : ""));
    std::string line;
    for (size_t q = 0; q < members.size(); ++q) {
      order.push_back(members[q]);
      line += IntStrW(members[q], 4);
      if ((q + 1) % 20 == 0) {
        if (write) f.Line(line);
        line.clear();
      }
    }
    if (write && members.size() % 20 != 0) f.Line(line);
  }
}

std::string ImageNames(uint16_t set, int32_t last) {
  std::string s;
  for (int32_t t = 0; t <= last; ++t)
    if ((set >> t) & 1u) s += " " + std::string(BlockTypeShortName(t));
  if (!s.empty()) s.erase(0, 1);
  if (s.size() > 15) s.resize(15);
  return s;
}

void WriteModel(RunContext& ctx, int32_t kR, int32_t kC, bool restricted,
                const std::vector<std::string>& constraintTexts) {
  const BlockmodelModel& model = *ctx.model;
  RunFile& f = ctx.file;
  if (!restricted) {
    f.Line(model.ErrorType == 2 ? "Error type: size" : "Error type: constant");
    f.Line(std::string(ctx.twoMode ? "Min. dom/fun/par size: " : "Minimal dom/fun/par size: ") +
           IntStr(model.MinSize));
    f.Line("Averaging rule: 0-No, 1-Ave: " + IntStr(model.ValuesMode));
    f.Line();
    f.Line("       Weights, Priorities, Sequence");
    f.Line();
    const std::vector<int32_t> order = model.Order();
    for (int32_t t = 0; t <= model.LastType(); ++t)
      f.Line(IntStrW(t, 5) + " : " + RealStr(model.Weight[static_cast<size_t>(t)], 9, 3) +
             IntStrW(model.Priority[static_cast<size_t>(t)], 5) + IntStrW(order[static_cast<size_t>(t) + 1], 5));
    f.Line(ctx.twoMode ? "Density: " + RealStr(model.OutDensity, 8, 5)
                       : "Density: " + RealStr(model.DiaDensity, 8, 5) + RealStr(model.OutDensity, 9, 5));
    f.Line();
  }
  std::string head = "   ", rule = "---";
  for (int32_t c = 1; c <= kC; ++c) {
    head += IntStrW(c, 17);
    rule += std::string(17, '-');
  }
  f.Line();
  f.Line("Image matrix definition:");
  f.Line();
  f.Line(head);
  f.Line(rule);
  for (int32_t r = 1; r <= kR; ++r) {
    std::string s = IntStrW(r, 2) + ":";
    for (int32_t c = 1; c <= kC; ++c)
      s += PadLeft("[" + ImageNames(model.Allowed(r, c), model.LastType()) + "]", 17);
    f.Line(s);
  }
  f.Line();
  f.Line("Image matrix penalties:");
  f.Line();
  f.Line(head);
  f.Line(rule);
  for (int32_t r = 1; r <= kR; ++r) {
    std::string s = IntStrW(r, 2) + ":";
    for (int32_t c = 1; c <= kC; ++c) s += IntStrW(model.Penalty(r, c), 17);
    f.Line(s);
  }
  f.Line();
  if (!constraintTexts.empty()) {
    f.Line("Image matrix constraints:");
    for (const std::string& t : constraintTexts) f.Line(t);
  }
}

// ---------------------------------------------------------------- checks
// The starting partition of a run from the current partition, or a refusal.
std::string StartFromPartition(const net1& N, bool twoMode, BlockPartition& p) {
  const clu1* C = CurrentPartition;
  const int32_t n = N.dimen;
  if (C == nullptr || C->dimen != n || C->p.size() < static_cast<size_t>(n) + 1)
    return "Network and Partition of equal size needed!";
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = C->p[static_cast<size_t>(v)];
    if (c == 0) return "Value 0 in partition not allowed.";
    if (c < 1 || c > kImageCapacity + (twoMode ? kImageCapacity : 0))
      return "Partition values must be between 1 and 100.";
  }
  if (!twoMode) {
    p.rowCl.assign(C->p.begin(), C->p.begin() + n + 1);
    p.rowCl[0] = 0;
    p.kR = *std::max_element(p.rowCl.begin() + 1, p.rowCl.end());
    p.colCl = p.rowCl;
    p.kC = p.kR;
    return {};
  }
  const int32_t R = N.dimen2;
  p.rowCl.assign(static_cast<size_t>(R) + 1, 0);
  p.colCl.assign(static_cast<size_t>(n - R) + 1, 0);
  p.kR = 0;
  for (int32_t v = 1; v <= R; ++v) p.kR = std::max(p.kR, C->p[static_cast<size_t>(v)]);
  p.kC = 0;
  for (int32_t v = R + 1; v <= n; ++v) {
    const int32_t c = C->p[static_cast<size_t>(v)] - p.kR;
    if (c < 1) return "Partition is not compatible with selected 2-mode network.";
    p.colCl[static_cast<size_t>(v - R)] = c;
    p.kC = std::max(p.kC, c);
  }
  for (int32_t v = 1; v <= R; ++v) p.rowCl[static_cast<size_t>(v)] = C->p[static_cast<size_t>(v)];
  if (p.kR > kImageCapacity || p.kC > kImageCapacity)
    return "Partition is not compatible with selected 2-mode network.";
  return {};
}

// The model's constraints that the run can index; the others are reported and skipped.
std::vector<BlockConstraint> UsableConstraints(const BlockmodelModel& model, bool twoMode, int32_t n,
                                               int32_t R, int32_t kR, int32_t kC,
                                               std::vector<std::string>& texts, std::vector<std::string>& skipped) {
  std::vector<BlockConstraint> kept;
  for (const BlockConstraint& c : model.constraints) {
    const std::string text = FormatBlockConstraint(c, twoMode, R, kR);
    bool ok = c.Kind >= 1 && c.Kind <= 6;
    auto vertexOk = [&](int32_t v) { return v >= 1 && v <= n; };
    if (ok && c.Kind <= 4) ok = vertexOk(c.First) && (c.Kind <= 2 || vertexOk(c.Second));
    if (ok && c.Kind <= 2) {
      const int32_t k = twoMode && c.First > R ? kC : kR;
      ok = c.Second >= 1 && c.Second <= k;
    }
    if (ok && c.Kind >= 5) ok = c.Second >= 1 && c.Second <= (twoMode ? kR + kC : kR);
    if (ok) {
      kept.push_back(c);
      texts.push_back(text);
    } else {
      skipped.push_back(text);
    }
  }
  return kept;
}

WriteResult WriteRunFile(const std::vector<std::string>& lines, const std::string& path) {
  TextFileWriter out;
  if (WriteResult opened = out.open(path, WriteEncoding::Utf8); !opened) return opened;
  for (const std::string& l : lines) out.writeLine(l);
  return out.close();
}

std::string ScratchPath() { return (std::filesystem::path(WorkDir) / "x.tmp").string(); }

}  // namespace

// ---------------------------------------------------------------- the model as text
std::string BlockmodelModelText(const BlockmodelModel& model, int32_t kR, int32_t kC) {
  std::string s = "E" + IntStr(model.ErrorType) + " V" + IntStr(model.ValuesMode) + " M" +
                  IntStr(model.MinSize) + " I" + IntStr(model.IgnoreDiagonal ? 1 : 0) + " D" +
                  Exact(model.DiaDensity) + "/" + Exact(model.OutDensity) + " W";
  for (int32_t t = 0; t < kBlockTypeCount; ++t) s += (t ? "/" : "") + Exact(model.Weight[static_cast<size_t>(t)]);
  s += " P";
  for (int32_t t = 0; t < kBlockTypeCount; ++t) s += (t ? "/" : "") + IntStr(model.Priority[static_cast<size_t>(t)]);
  // The kR x kC cells row by row, runs of equal cells as set:penalty*count.
  s += " S";
  uint16_t set = 0;
  int32_t pen = 0, run = 0;
  auto flush = [&] {
    if (run == 0) return;
    char b[48];
    std::snprintf(b, sizeof b, "%x:%d*%d,", set, pen, run);
    s += b;
  };
  for (int32_t r = 1; r <= kR; ++r)
    for (int32_t c = 1; c <= kC; ++c) {
      if (run > 0 && model.Allowed(r, c) == set && model.Penalty(r, c) == pen) {
        ++run;
        continue;
      }
      flush();
      set = model.Allowed(r, c);
      pen = model.Penalty(r, c);
      run = 1;
    }
  flush();
  if (s.back() == ',') s.pop_back();
  for (const BlockConstraint& c : model.constraints)
    s += " K" + IntStr(c.Kind) + ":" + IntStr(c.Penalty) + ":" + IntStr(c.First) + ":" + IntStr(c.Second);
  return s;
}

bool ParseBlockmodelModelText(const std::string& text, BlockmodelModel& model, int32_t kR, int32_t kC,
                              std::string* refusal) {
  std::string why = "The model of the log line cannot be read.";
  auto refuse = [&](std::string message) {
    if (!message.empty()) why = std::move(message);
    if (refusal != nullptr) *refusal = why;
    return false;
  };
  // The cells are counted before any is written: both counts within the image.
  if (kR < 1 || kR > kImageCapacity || kC < 1 || kC > kImageCapacity) return refuse("");
  std::vector<std::string> tokens;
  std::string cur;
  for (char ch : text + " ") {
    if (ch == ' ') {
      if (!cur.empty()) tokens.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  auto split = [](const std::string& s, char d) {
    std::vector<std::string> out;
    std::string c;
    for (char ch : s + d) {
      if (ch == d) {
        out.push_back(c);
        c.clear();
      } else {
        c += ch;
      }
    }
    return out;
  };
  // Whole numbers and reals as the writer writes them, within the ranges the window's
  // dialogs accept.
  auto whole = [](const std::string& t, int32_t lo, int32_t hi, int32_t& v) {
    return TryValInt(t, v) && v >= lo && v <= hi;
  };
  auto real = [](const std::string& t, double lo, double hi, double& v) {
    return TryValDouble(t, v) && std::isfinite(v) && v >= lo && v <= hi;
  };
  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  model.constraints.clear();
  for (const std::string& t : tokens) {
    const std::string v = t.substr(1);
    switch (t[0]) {
      case 'E':
        if (!whole(v, 1, 2, model.ErrorType)) return refuse("Error Type must be 1 (Constant) or 2 (Size).");
        break;
      case 'V':
        if (!whole(v, 0, 1, model.ValuesMode)) return refuse("Values must be 0 (Without) or 1 (Averages).");
        break;
      case 'M':
        if (!whole(v, 1, 1000, model.MinSize))
          return refuse("Min. dom/fun/reg size: Input number between 1 and 1000");
        break;
      case 'I': {
        int32_t ignore = 0;
        if (!whole(v, 0, 1, ignore)) return refuse("");
        model.IgnoreDiagonal = ignore == 1;
        break;
      }
      case 'D': {
        const auto d = split(v, '/');
        if (d.size() != 2 || !real(d[0], 0.00001, 1.0, model.DiaDensity) ||
            !real(d[1], 0.00001, 1.0, model.OutDensity))
          return refuse("Density: Real number between 0.00001 and 1");
        break;
      }
      case 'W': {
        const auto w = split(v, '/');
        if (w.size() != kBlockTypeCount) return refuse("");
        for (size_t q = 0; q < w.size(); ++q)
          if (!real(w[q], 0.0, 999999.0, model.Weight[q])) return refuse("New weight: Real number between 0 and 999999");
        break;
      }
      case 'P': {
        const auto p = split(v, '/');
        if (p.size() != kBlockTypeCount) return refuse("");
        for (size_t q = 0; q < p.size(); ++q)
          if (!whole(p[q], 1, kBlockTypeCount, model.Priority[q]))
            return refuse("Priority: Number between 1 and " + IntStr(kBlockTypeCount));
        break;
      }
      case 'S': {
        int64_t cell = 0;
        const int64_t cells = static_cast<int64_t>(kR) * kC;
        for (const std::string& runText : split(v, ',')) {
          const size_t colon = runText.find(':'), star = runText.find('*');
          if (colon == std::string::npos || star == std::string::npos || star < colon) return refuse("");
          const std::string setText = runText.substr(0, colon);
          uint32_t set = 0;
          const auto [end, ec] = std::from_chars(setText.data(), setText.data() + setText.size(), set, 16);
          int32_t pen = 0, count = 0;
          // Runs of at least one cell, each with a penalty the Penalty question accepts.
          if (setText.empty() || ec != std::errc() || end != setText.data() + setText.size() || set > 0xffffu ||
              !TryValInt(runText.substr(colon + 1, star - colon - 1), pen) ||
              !whole(runText.substr(star + 1), 1, kAny, count) || count > cells - cell)
            return refuse("");
          if (pen < kLeastCellPenalty || pen > kMostCellPenalty)
            return refuse("Penalty: Number between 1 and 1000000");
          for (int32_t q = 0; q < count; ++q, ++cell) {
            const int32_t r = static_cast<int32_t>(cell / kC) + 1, c = static_cast<int32_t>(cell % kC) + 1;
            model.ImageAllowed[BlockmodelModel::Cell(r, c)] = static_cast<uint16_t>(set);
            model.ImagePenalty[BlockmodelModel::Cell(r, c)] = pen;
          }
        }
        if (cell != cells) return refuse("");
        break;
      }
      case 'K': {
        const auto k = split(v, ':');
        BlockConstraint c;
        constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
        if (k.size() != 4 || !whole(k[0], kLeast, kAny, c.Kind) || !whole(k[1], 0, kAny, c.Penalty) ||
            !whole(k[2], kLeast, kAny, c.First) || !whole(k[3], kLeast, kAny, c.Second) ||
            model.constraints.size() >= static_cast<size_t>(kMaxBlockConstraints))
          return refuse("");
        model.constraints.push_back(c);
        break;
      }
      default: return refuse("");
    }
  }
  return true;
}

// ---------------------------------------------------------------- the run
namespace {

// Why the run cannot go on the current network (and partition) with these settings, or
// empty; given is then the starting partition of a run from the current partition. ofLine
// tells a setting refused (the search reduction, the numbers of clusters) from a network or
// partition that cannot start the run.
std::string RunRefusal(const BlockmodelRunArgs& a, BlockPartition& given, bool* ofLine = nullptr) {
  if (ofLine != nullptr) *ofLine = false;
  const net1* N = CurrentNetwork;
  const bool two = a.twoMode;
  if (N == nullptr || N->dimen < 1) return "Network needed.";
  const int32_t n = N->dimen;
  const int32_t R = two ? N->dimen2 : n;
  const int32_t C = two ? n - R : n;
  if (two && (R < 1 || C < 1)) return "2-Mode network needed.";
  // Any search reduction runs: below 0 the standard search, from 99 on no exchanges (the
  // dialog asks 0..100).
  const int32_t limit = a.searchReduction < 0 ? 256 : 1000;
  if (two ? (R > limit || C > limit) : n > limit)
    return two ? "Number of vertices in both modes must be lower than " + IntStr(limit) + "."
               : "Number of vertices must be lower than " + IntStr(limit) + ".";
  if (a.kR == 0) {
    if (std::string refusal = StartFromPartition(*N, two, given); !refusal.empty()) return refusal;
    if (given.kR > R || given.kC > C)
      return two ? "Partition is not compatible with selected 2-mode network."
                 : "Number of clusters must not exceed the number of vertices.";
  } else if (a.kR < 1 || a.kR > std::min(R, kImageCapacity) ||
             (two && (a.kC < 1 || a.kC > std::min(C, kImageCapacity)))) {
    // The image holds at most kImageCapacity clusters of each mode.
    if (ofLine != nullptr) *ofLine = true;
    const std::string rows = IntStr(std::min(R, kImageCapacity));
    return two ? "Number of ROW clusters must be between 1 and " + rows +
                     ", of COL clusters between 1 and " + IntStr(std::min(C, kImageCapacity)) + "."
               : "Number of clusters must be between 1 and " + rows + ".";
  }
  return {};
}

// The sizes of a run: rows and columns of the matrix (both n in 1-mode) and the clusters
// of each, from the arguments or, in a run from the current partition, from it.
struct RunShape {
  bool two = false;
  bool fromPartition = false;
  int32_t n = 0, R = 0, C = 0, kR = 0, kC = 0;
};

RunShape ShapeOf(const BlockmodelRunArgs& a, const net1& N, const BlockPartition& given) {
  RunShape s;
  s.two = a.twoMode;
  s.n = N.dimen;
  s.R = s.two ? N.dimen2 : s.n;
  s.C = s.two ? s.n - s.R : s.n;
  s.fromPartition = a.kR == 0;
  s.kR = s.fromPartition ? given.kR : a.kR;
  s.kC = s.fromPartition ? given.kC : s.two ? a.kC : a.kR;
  return s;
}

// The matrix: every line with a value other than 0. In 2-mode every line joins a row with
// a column whatever its direction; a line inside one mode (met at both of its ends, a loop
// at its one end) is counted in inside once and left out.
BlockmodelMatrix RunMatrix(const net1& N, const RunShape& s, int64_t& inside) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  inside = 0;
  const auto A = Adjacency(N);
  for (int32_t v = 1; v <= s.n; ++v)
    for (const AdjacencyEntry& e : A->at(v)) {
      if (A->line(e.id()).val == 0) continue;
      const int32_t u = e.other();
      if (!s.two) {
        if (e.out()) cells.emplace_back(v, u);
      } else if ((v <= s.R) != (u <= s.R)) {
        if (v <= s.R) cells.emplace_back(v, u - s.R);
      } else if (v <= u) {
        ++inside;
      }
    }
  return MakeBlockmodelMatrix(s.two, s.R, s.C, std::move(cells));
}

// The head of the run file: the model's name, the matrix (in the long report) and the
// model with the constraints it uses.
void WriteRunHead(RunContext& ctx, const std::string& modelName, const RunShape& s, bool restricted,
                  const std::vector<std::string>& constraintTexts) {
  RunFile& f = ctx.file;
  f.Line("Model2 description: " + modelName);
  f.Line(kLine78);
  std::vector<int32_t> rowsIdentity, colsIdentity;
  for (int32_t i = 1; i <= s.R; ++i) rowsIdentity.push_back(i);
  for (int32_t j = 1; j <= s.C; ++j) colsIdentity.push_back(j);
  if (!ctx.shortReport) WriteMatrix(ctx, rowsIdentity, colsIdentity, "Matrix:");
  WriteModel(ctx, s.kR, s.kC, restricted, constraintTexts);
}

std::string RunTitle(const BlockmodelRunArgs& a) {
  const std::string version = a.searchReduction < 0
                                  ? "Standard Version"
                                  : "Fast Version. Search Reduction=" + IntStr(a.searchReduction);
  return (a.twoMode ? "2-Mode Blockmodeling - " : "Blockmodeling - ") + version;
}

// The starting partition of a repetition in the long report: in 1-mode its clusters with
// their members and the matrix in their order, in 2-mode the members of the row and column
// clusters (and the matrix in their order, from a given partition).
void WriteInitialPartition(RunContext& ctx, const BlockPartition& p, int32_t rep, const RunShape& s) {
  RunFile& f = ctx.file;
  std::vector<int32_t> order, colOrder;
  if (!s.two) {
    f.Line("Initial Partition:");
    f.Line();
    for (int32_t c = 1; c <= s.kR; ++c) {
      std::vector<int32_t> members;
      for (int32_t v = 1; v <= s.n; ++v)
        if (p.rowCl[static_cast<size_t>(v)] == c) members.push_back(v);
      f.Line("Cluster " + IntStr(c) + " / " + IntStr(static_cast<int32_t>(members.size())));
      std::string line;
      for (size_t q = 0; q < members.size(); ++q) {
        order.push_back(members[q]);
        line += IntStrW(members[q], 5) + " " + VertexLabel10(members[q]);
        if ((q + 1) % 5 == 0) {
          f.Line(line);
          line.clear();
        }
      }
      if (members.size() % 5 != 0) f.Line(line);
    }
    WriteMatrix(ctx, order, order, "Matrix reordered according to initial partition:");
    return;
  }
  f.Line("Initial partition: " + IntStr(rep));
  WriteMembers(f, p.rowCl, p.kR, "ROW-Cluster ", true, order, true);
  WriteMembers(f, p.colCl, p.kC, "COL-Cluster ", true, colOrder, true);
  if (s.fromPartition) WriteMatrix(ctx, order, colOrder, "Matrix reordered according to initial partition:");
}

// The image and the error of the given partition, before a run from it optimizes it.
void WriteInitialEvaluation(RunContext& ctx, const BlockmodelMatrix& m, const BlockmodelModel& used,
                            const BlockPartition& p, const RunShape& s) {
  BlockmodelEvaluator E(m, used);
  E.Set(p);
  std::vector<BlockCellResult> cellResults;
  const double initial = E.FinalEvaluation(cellResults);
  WriteCells(ctx, cellResults, s.kR, s.kC, "Initial Image Matrix: ", 0);
  WriteCells(ctx, cellResults, s.kR, s.kC, "Initial Error Matrix: ", 1);
  ctx.file.Line("Initial error = " + RealStr(initial, 0, 3));
  ctx.file.Line();
}

// The restarts: the repetitions from random starts (one from the given partition), each
// optimized, its error reported when it is among the best so far and its solution offered
// to the top ten; a solution without error is listed among the equivalences. The watch may
// stop the run between and within repetitions. The number of repetitions done.
int32_t RunRepetitions(RunContext& ctx, const BlockmodelRunArgs& a, const RunShape& s, const BlockmodelMatrix& m,
                       const BlockmodelModel& used, const BlockPartition& given, BlockmodelTopTen& top) {
  RunFile& f = ctx.file;
  const int32_t repetitions = s.fromPartition ? 1 : std::max(1, a.repetitions);
  bool equivalences = false;
  BlockmodelSearchParams params;
  params.searchReduction = a.searchReduction;
  params.random = &ProgramRandom();
  if (a.trace) params.events.trace = [](const std::string& line) { ReportLine(line); };
  RepetitionWatch watch(repetitions);
  int32_t done = 0, current = 0;
  params.events.goOn = [&] { return watch.Within(current, [] { return std::string("the search goes on"); }); };
  for (int32_t rep = 1; rep <= repetitions; ++rep) {
    if (!s.fromPartition && !watch.Before(rep)) break;
    current = rep;
    BlockPartition p = s.fromPartition ? given : BlockmodelRandomStart(m, s.kR, s.kC, rep, ProgramRandom());
    if ((s.fromPartition || s.two) && !ctx.shortReport) WriteInitialPartition(ctx, p, rep, s);
    if (s.fromPartition) WriteInitialEvaluation(ctx, m, used, p, s);
    const BlockmodelRepetition res = BlockmodelOptimize(m, used, p, params);
    if (top.Empty() || res.error <= top.BestError())
      ReportLine("   Repetition: " + IntStrW(rep, 5) + ",        Error=" + RealStr(res.error, 10, 3));
    top.Offer(rep, res.error, res.best);
    done = rep;
    if (res.error < 1e-6) {
      if (!equivalences) {
        f.Line();
        f.Line(" Equivalences");
        f.Line();
        equivalences = true;
      }
      f.Line(IntStrW(rep, 6) + ":" + SlotSets(res.best, s.two));
    }
    if (res.stopped) break;
  }
  if (watch.Stopped()) ReportLine(watch.StoppedLine(done));
  return done;
}

// The top ten (in the long report), the members of the best solution's clusters, the
// matrix in their order and the final image and error. The best solutions that differ
// after renumbering, which become the new partitions.
std::vector<const TopTenSlot*> WriteFinalReport(RunContext& ctx, const BlockmodelTopTen& top, const RunShape& s,
                                                const BlockmodelMatrix& m, const BlockmodelModel& used) {
  RunFile& f = ctx.file;
  if (!ctx.shortReport) {
    f.Line();
    f.Line(" Top Ten");
    f.Line();
  }
  std::vector<std::vector<int32_t>> made;
  std::vector<const TopTenSlot*> madeSlots;
  const double best = top.BestError();
  for (const TopTenSlot& slot : top.Slots()) {
    if (!ctx.shortReport)
      f.Line(IntStrW(slot.repetition, 6) + ":" + SlotSets(slot.partition, s.two) + "Error = " +
             RealStr(slot.error, 10, 3));
    if (slot.error != best) continue;
    std::vector<int32_t> canon = CanonicalBlockPartition(slot.partition, s.two);
    if (std::find(made.begin(), made.end(), canon) != made.end()) continue;
    made.push_back(std::move(canon));
    madeSlots.push_back(&slot);
  }
  if (!ctx.shortReport) f.Line();
  const BlockPartition& final = top.Slots().front().partition;
  std::vector<int32_t> rowOrder, colOrder;
  WriteMembers(f, final.rowCl, final.kR, s.two ? "ROW-Cluster " : "Cluster ", !ctx.shortReport, rowOrder, false);
  if (s.two) WriteMembers(f, final.colCl, final.kC, "COL-Cluster ", !ctx.shortReport, colOrder, false);
  if (!ctx.shortReport) WriteMatrix(ctx, rowOrder, s.two ? colOrder : rowOrder, "Reordered Matrix:");
  BlockmodelEvaluator E(m, used);
  E.Set(final);
  std::vector<BlockCellResult> cellResults;
  const double finalError = E.FinalEvaluation(cellResults);
  const bool several = madeSlots.size() > 1;
  WriteCells(ctx, cellResults, s.kR, s.kC,
             several ? "Final Image Matrix (for the first obtained solution): " : "Final Image Matrix: ", 0);
  WriteCells(ctx, cellResults, s.kR, s.kC,
             several ? "Final Error Matrix (for the first obtained solution): " : "Final Error Matrix: ", 1);
  if (used.ValuesMode == 1) WriteCells(ctx, cellResults, s.kR, s.kC, "", 2);
  f.Line("Final error = " + RealStr(finalError, 0, 3) +
         (several ? " (" + IntStr(static_cast<int32_t>(madeSlots.size())) + " solutions)" : ""));
  if (s.two && used.IgnoreDiagonal) f.Line("Diagonal ignored.");
  return madeSlots;
}

// The new partitions of the solutions, in the order of the top ten; in 2-mode the column
// clusters follow the row clusters.
std::vector<clu1*> MakeRunPartitions(const std::vector<const TopTenSlot*>& slots, const RunShape& s,
                                     const net1& N, const std::string& modelName, const clu1* startPartition) {
  std::vector<clu1*> madeObjects;
  for (const TopTenSlot* slot : slots) {
    clu1* P = NewPartition(PartitionList, CurrentPartition, s.n, true);
    for (int32_t v = 1; v <= s.R; ++v) P->p[static_cast<size_t>(v)] = slot->partition.rowCl[static_cast<size_t>(v)];
    if (s.two)
      for (int32_t j = 1; j <= s.C; ++j)
        P->p[static_cast<size_t>(s.R + j)] = slot->partition.colCl[static_cast<size_t>(j)] + slot->partition.kR;
    const std::string ordinal = IntStr(static_cast<int32_t>(madeObjects.size()) + 1);
    const std::string kind = s.two ? "2-Mode BlockModel [" : "BlockModel [";
    P->vsebina = IntStr(P->oznaka_tabele) + (s.fromPartition ? ". Optimized " : ". ") + kind + modelName +
                 "] of N" + IntStr(N.oznaka_tabele) +
                 (s.fromPartition && startPartition ? " using C" + IntStr(startPartition->oznaka_tabele) : "") +
                 " [" + ordinal + "] (" + IntStr(s.n) + ")";
    madeObjects.push_back(P);
  }
  return madeObjects;
}

// The log line of the run, which replays to the same result: the repetitions as asked (a
// count below 1 runs once), or those that ran when the run was stopped, and the seed.
void LogRun(const BlockmodelRunArgs& a, const BlockmodelModel& model, const RunShape& s, const net1& N,
            const clu1* result, int32_t done, uint32_t seed) {
  auto fill = [&](auto& log) {
    log.result = result->oznaka_tabele;
    log.network = N.oznaka_tabele;
    log.dimension = s.n;
    log.full = true;
    log.repetitions = s.fromPartition ? 0 : done < std::max(1, a.repetitions) ? done : a.repetitions;
    log.kR = s.fromPartition ? 0 : s.kR;
    log.kC = s.fromPartition ? 0 : s.kC;
    log.searchReduction = a.searchReduction;
    log.seed = seed;
    log.model = BlockmodelModelText(model, s.kR, s.kC);
    log.modelName = a.modelName;
    WriteSessionLog(log.Format());
  };
  if (s.two) {
    BlockmodelLog<true> log;
    fill(log);
  } else {
    BlockmodelLog<false> log;
    fill(log);
  }
}

}  // namespace

bool RunBlockmodel(const BlockmodelRunArgs& a, const BlockmodelModel& model) {
  BlockPartition given;
  if (const std::string refusal = RunRefusal(a, given); !refusal.empty()) {
    return WarnAndFail(refusal);
  }
  const net1* N = CurrentNetwork;
  const RunShape s = ShapeOf(a, *N, given);
  const clu1* startPartition = CurrentPartition;
  const std::string path = ScratchPath();
  if (const WriteResult probed = WriteRunFile({}, path); !probed) {
    // Counted as a file not written, so that a batch run whose run could not report ends
    // with 1, though the replayed line goes on.
    return WarnAndFail(CountNotWritten(WithReason("Cannot open file " + path, probed), probed));
  }
  // The seed of the run: drawn from the clock, or the recorded one in replay.
  if (a.seeded) {
    SetRandomSeed(a.seed);
  } else {
    Randomize();
  }
  const uint32_t seed = RandomSeed();

  int64_t inside = 0;
  const BlockmodelMatrix m = RunMatrix(*N, s, inside);
  RunContext ctx;
  ctx.N = N;
  ctx.m = &m;
  ctx.twoMode = s.two;
  ctx.shortReport = CommandMemory().Checked("ShortReport1");
  std::vector<std::string> constraintTexts, skipped;
  BlockmodelModel used = model;
  used.twoMode = s.two;
  used.constraints = UsableConstraints(model, s.two, s.n, s.R, s.kR, s.kC, constraintTexts, skipped);
  ctx.model = &used;
  WriteRunHead(ctx, a.modelName, s, CommandMemory().Checked("Simple1"), constraintTexts);

  BeginReport(RunTitle(a));
  if (inside > 0) ReportLine(" " + Int64StrW(inside, 0) + " lines inside one mode not used.");
  for (const std::string& text : skipped) ReportLine(" Constraint skipped:" + text);
  BlockmodelTopTen top;
  const int32_t done = RunRepetitions(ctx, a, s, m, used, given, top);
  ReportLine(" ");
  EndReport();

  // The new partitions are made once the report has been written.
  const std::vector<const TopTenSlot*> madeSlots = WriteFinalReport(ctx, top, s, m, used);
  if (const WriteResult written = WriteRunFile(ctx.file.lines, path); !written) {
    return WarnNotWritten(path, written);
  }
  const std::vector<clu1*> madeObjects = MakeRunPartitions(madeSlots, s, *N, a.modelName, startPartition);
  CurrentPartition = madeObjects.front();
  RefreshAllSelectors();
  AppendTempFileToReport(std::string(s.two ? "2-mode Blockmodeling using network: " : "Blockmodeling using network: ") +
                         N->vsebina);
  LogRun(a, model, s, *N, madeObjects.front(), done, seed);
  return true;
}

// ---------------------------------------------------------------- replay and menu
namespace {

template <bool TwoMode>
bool ReplayBlockmodel(const BlockmodelLog<TwoMode>& l, MacroLine& line) {
  // Whatever the line holds, a refusal shows its warning with the line, and the run goes
  // on: the line's result is true after the run was tried.
  BlockmodelWindowState& w = BlockmodelWindow(TwoMode);
  if (!l.full) {
    // The line names the network only: the window's model and settings run.
    BlockmodelRunArgs a;
    a.twoMode = TwoMode;
    a.searchReduction = w.SearchReduction;
    a.repetitions = w.repetitions;
    a.kR = w.randomStart ? (TwoMode ? w.kR : w.RandomStartClusters) : 0;
    a.kC = w.kC;
    a.trace = w.trace;
    a.modelName = w.ModelName;
    RunBlockmodel(a, w.model);
    return true;
  }
  if (!l.readable) {
    RefuseLineValue(line, "The model of the log line cannot be read.");
    return true;
  }
  BlockmodelRunArgs a;
  a.twoMode = TwoMode;
  a.searchReduction = l.searchReduction;
  a.repetitions = l.repetitions;
  a.kR = l.kR;
  a.kC = TwoMode ? l.kC : l.kR;
  a.seeded = true;
  a.seed = l.seed;
  a.modelName = l.modelName;
  // The counts are checked before the model's cells are read: those of a run from a
  // partition are the partition's. A setting of the line is refused with the line; a
  // network or partition that cannot start the run is named as the menu names it.
  BlockPartition given;
  bool ofLine = false;
  if (const std::string refusal = RunRefusal(a, given, &ofLine); !refusal.empty()) {
    if (ofLine)
      RefuseLineValue(line, refusal);
    else
      ShowWarning(refusal);
    return true;
  }
  const int32_t kR = a.kR == 0 ? given.kR : a.kR;
  const int32_t kC = a.kR == 0 ? given.kC : a.kC;
  BlockmodelModel model = w.model;
  if (std::string refusal; !ParseBlockmodelModelText(l.model, model, kR, kC, &refusal)) {
    RefuseLineValue(line, refusal);
    return true;
  }
  return RunBlockmodel(a, model);
}

// Network > Create Partition > Blockmodeling*: the window of the current network's mode.
bool OpenFromMenu(CommandRun& run) {
  const net1* N = CurrentNetwork;
  const bool random = run.item == "Random3";
  if (N == nullptr) return false;
  const bool two = N->dimen2 > 0 && N->dimen2 < N->dimen;
  if (two ? (N->dimen2 > 1000 || N->dimen - N->dimen2 > 1000) : N->dimen > 1000) {
    return WarnAndFail(two ? "Number of vertices in both modes must be lower than 1000."
                           : "Number of vertices must be lower than 1000.");
  }
  if (!random) {
    const clu1* C = CurrentPartition;
    if (C == nullptr || C->dimen != N->dimen) {
      return WarnAndFail("Network and Partition of equal size needed.");
    }
    for (int32_t v = 1; v <= N->dimen; ++v)
      if (C->p[static_cast<size_t>(v)] == 0) {
        return WarnAndFail("Value 0 in partition not allowed.");
      }
  }
  BlockmodelWindow(!two).visible = false;
  OpenBlockmodelWindow(two, random, 0);
  if (Shell().showBlockmodelWindow) Shell().showBlockmodelWindow(two);
  return true;
}

constexpr std::string_view kOpenItems[] = {"Random3", "Partition5"};

const CommandRecord kRecords[] = {
    {.keyword = BlockmodelLog<false>::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<BlockmodelLog<false>, ReplayBlockmodel<false>>,
     .logCheck = LogArgsCheck<BlockmodelLog<false>>},
    {.keyword = BlockmodelLog<true>::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<BlockmodelLog<true>, ReplayBlockmodel<true>>,
     .logCheck = LogArgsCheck<BlockmodelLog<true>>},
    {.items = kOpenItems, .ask = OpenFromMenu},
};

}  // namespace

std::span<const CommandRecord> BlockmodelCommands() { return kRecords; }

}  // namespace omrex
