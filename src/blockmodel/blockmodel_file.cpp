// Reading and writing of blockmodel model files, and the texts of constraints.
#include "blockmodel/blockmodel_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace omrex {
namespace {

// A cursor over the file's characters in the reader's terms: numbers in free format
// (blanks and line ends before them skipped), single characters, the rest of a line.
class ModelText {
 public:
  explicit ModelText(std::string_view t) : t_(t) {}
  bool End() const { return pos_ >= t_.size(); }
  char Peek() const { return End() ? '\0' : t_[pos_]; }
  char Get() { return End() ? '\0' : t_[pos_++]; }
  bool AtLineEnd() const { return End() || t_[pos_] == '\n' || t_[pos_] == '\r'; }
  void SkipLine() {
    while (!End() && t_[pos_] != '\n' && t_[pos_] != '\r') ++pos_;
    if (End()) return;
    if (t_[pos_++] == '\r' && !End() && t_[pos_] == '\n') ++pos_;
  }
  // The next whole number; false (with the line it stands on) when the token is not one.
  // At the end of the text the number reads as 0 (a file of its first line only has size 0).
  bool Int(int32_t& value, std::string& badLine) {
    while (!End() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
      ++pos_;
    if (End()) {
      value = 0;
      return true;
    }
    const size_t start = pos_;
    while (!End() && t_[pos_] != ' ' && t_[pos_] != '\t' && t_[pos_] != '\n' && t_[pos_] != '\r')
      ++pos_;
    const char* b = t_.data() + start;
    const char* e = t_.data() + pos_;
    if (b != e && *b == '+') ++b;
    const auto [p, ec] = std::from_chars(b, e, value);
    if (start != pos_ && ec == std::errc() && p == e) return true;
    badLine = LineOf(start);
    return false;
  }
  size_t Pos() const { return pos_; }
  // The whole line that holds position at.
  std::string LineOf(size_t at) const {
    size_t ls = std::min(at, t_.size());
    while (ls > 0 && t_[ls - 1] != '\n' && t_[ls - 1] != '\r') --ls;
    size_t le = ls;
    while (le < t_.size() && t_[le] != '\n' && t_[le] != '\r') ++le;
    return std::string(t_.substr(ls, le - ls));
  }
  // The number of the line that holds position at.
  int32_t LineAt(size_t at) const {
    int32_t n = 1;
    for (size_t i = 0; i < at && i < t_.size(); ++i)
      if (t_[i] == '\n' || (t_[i] == '\r' && (i + 1 >= t_.size() || t_[i + 1] != '\n'))) ++n;
    return n;
  }

 private:
  std::string_view t_;
  size_t pos_ = 0;
};

}  // namespace

BlockmodelFileRead ReadBlockmodelFile(std::string_view text, bool twoMode, BlockmodelModel& model) {
  BlockmodelFileRead r;
  ModelText f(text);
  if (f.End()) {
    r.empty = true;
    model.FillImage(kRegularSet, 1);
    return r;
  }
  // A model file is ASCII text: the first line holding anything else is refused whole.
  for (size_t i = 0, start = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() || text[i] == '\n' || text[i] == '\r';
    if (end) {
      start = i + 1;
      continue;
    }
    const auto ch = static_cast<unsigned char>(text[i]);
    if ((ch < 0x20 && ch != '\t') || ch >= 0x7f) {
      size_t stop = i;
      while (stop < text.size() && text[stop] != '\n' && text[stop] != '\r') ++stop;
      r.errorLine = std::string(text.substr(start, stop - start));
      return r;
    }
  }
  f.SkipLine();
  if (!f.Int(r.k, r.errorLine)) return r;
  if (twoMode && !f.Int(r.kC, r.errorLine)) return r;
  r.sizeRead = true;
  f.SkipLine();
  r.modelSize = r.k >= 2 && r.k <= kImageCapacity ? r.k : kImageCapacity;
  const int32_t family = twoMode ? kImageCapacity : r.modelSize;
  for (int32_t a = 1; a <= family; ++a)
    for (int32_t b = 1; b <= family; ++b) {
      model.ImageAllowed[BlockmodelModel::Cell(a, b)] = 1u << kBlockNull;
      model.ImagePenalty[BlockmodelModel::Cell(a, b)] = 1;
    }
  // Cell lines begin with a blank, or with the row's first digit (row 100).
  char ended = '\0';
  while (!f.End()) {
    const char first = f.Peek();
    if (first == ' ') f.Get();
    else if (!(first >= '0' && first <= '9')) {
      ended = f.Get();
      break;
    }
    const size_t at = f.Pos();
    int32_t row = 0, col = 0, penalty = 0;
    if (!f.Int(row, r.errorLine) || !f.Int(col, r.errorLine) || !f.Int(penalty, r.errorLine)) return r;
    // A penalty the Penalty question refuses stops the reading at its line.
    if (penalty < kLeastCellPenalty || penalty > kMostCellPenalty) {
      r.errorLine = f.LineOf(at);
      return r;
    }
    uint16_t set = 0;
    while (!f.AtLineEnd()) {
      int32_t t = 0;
      if (!f.Int(t, r.errorLine)) return r;
      if (t >= 0 && t <= 15) set = static_cast<uint16_t>(set | (1u << t));
    }
    f.SkipLine();
    auto put = [&](int32_t a, int32_t b) {
      model.ImageAllowed[BlockmodelModel::Cell(a, b)] = set;
      model.ImagePenalty[BlockmodelModel::Cell(a, b)] = penalty;
    };
    if (row >= 1) {
      if (row <= kImageCapacity && col >= 1 && col <= kImageCapacity) put(row, col);
      else r.skippedCells.push_back(f.LineAt(at));
    } else if (row == 0 && col >= 0 && col <= 3) {
      for (int32_t a = 1; a <= family; ++a)
        for (int32_t b = 1; b <= family; ++b)
          if ((col == 0 && a == b) || (col == 1 && b > a) || (col == 2 && b < a) || col == 3) put(a, b);
    } else {
      r.skippedCells.push_back(f.LineAt(at));
    }
  }
  // The cells end at a line beginning with "*" or at an empty line; anything else is no
  // part of a model.
  auto stopAtLine = [&](size_t at) {
    size_t ls = at, le = at;
    while (le < text.size() && text[le] != '\n' && text[le] != '\r') ++le;
    r.errorLine = std::string(text.substr(ls, le - ls));
  };
  if (ended != '\0' && ended != '*' && ended != '\n' && ended != '\r') {
    stopAtLine(f.Pos() - 1);
    return r;
  }
  if (ended != '*' || f.End()) return r;
  const char c = f.Get();
  if (c != 'C' && c != 'c') return r;
  r.constraintSection = true;
  f.SkipLine();
  while (!f.End()) {
    const char first = f.Get();
    if (first != ' ') {
      if (first != '*' && first != '\n' && first != '\r') stopAtLine(f.Pos() - 1);
      break;
    }
    if (r.constraints.size() >= static_cast<size_t>(kMaxBlockConstraints)) {
      r.constraintsCut = true;
      break;
    }
    BlockConstraint k;
    const size_t at = f.Pos();
    if (!f.Int(k.Kind, r.errorLine) || !f.Int(k.Penalty, r.errorLine) || !f.Int(k.First, r.errorLine) ||
        !f.Int(k.Second, r.errorLine))
      return r;
    if (k.Penalty < 0) {
      r.errorLine = f.LineOf(at);
      return r;
    }
    f.SkipLine();
    r.constraints.push_back(k);
  }
  return r;
}

std::string BlockmodelFileText(const BlockmodelModel& model, int32_t kR, int32_t kC) {
  std::string s = "*MODEL UserDefined\r\n";
  s += " " + std::to_string(kR);
  if (model.twoMode) s += " " + std::to_string(kC);
  s += "\r\n";
  // The row in 3 characters, the column in 3 and the penalty in 10, each number after
  // the first with at least one blank before it, however wide it is (a column of 100, a
  // penalty of ten characters), so that the fields stay apart.
  auto field = [&s](int64_t v, size_t width) {
    const std::string digits = std::to_string(v);
    s += std::string(std::max(width, digits.size() + 1) - digits.size(), ' ') + digits;
  };
  char b[48];
  for (int32_t r = 1; r <= kR; ++r)
    for (int32_t c = 1; c <= kC; ++c) {
      std::snprintf(b, sizeof b, "%3d", r);
      s += b;
      field(c, 3);
      field(model.Penalty(r, c), 10);
      const uint16_t set = model.Allowed(r, c);
      for (int32_t t = 0; t < 16; ++t)
        if ((set >> t) & 1u) s += " " + std::to_string(t);
      s += "\r\n";
    }
  if (!model.constraints.empty()) {
    s += "*CONSTRAINTS\r\n";
    for (const BlockConstraint& k : model.constraints)
      s += " " + std::to_string(k.Kind) + " " + std::to_string(k.Penalty) + " " +
           std::to_string(k.First) + " " + std::to_string(k.Second) + " \r\n";
  }
  s += "*EOM\r\n";
  return s;
}

std::string FormatBlockConstraint(const BlockConstraint& c, bool twoMode, int32_t R, int32_t kR) {
  char b[16];
  std::snprintf(b, sizeof b, "%6d", c.Penalty);
  std::string s = b;
  const std::string f = std::to_string(c.First), sec = std::to_string(c.Second);
  if (!twoMode) {
    switch (c.Kind) {
      case 1: return s + ": Vertex " + f + " belongs to Cluster " + sec + ".";
      case 2: return s + ": Vertex " + f + " does not belong to Cluster " + sec + ".";
      case 3: return s + ": Vertices " + f + " and " + sec + " belong to the same cluster.";
      case 4: return s + ": Vertices " + f + " and " + sec + " belong to different clusters.";
      case 5: return s + ": Cluster " + sec + " contains at least " + f + " vertices";
      case 6: return s + ": Cluster " + sec + " contains at most " + f + " vertices.";
      default: return s + ": ?";
    }
  }
  const bool row = c.First <= R;
  switch (c.Kind) {
    case 1:
    case 2: {
      const std::string verb = c.Kind == 1 ? " belongs to " : " does not belong to ";
      if (row) return s + ": ROW vertex " + f + verb + "ROW Cluster " + sec + ".";
      return s + ": COL vertex " + f + verb + "COL Cluster " + sec + " (Omrex cluster " +
             std::to_string(int64_t{c.Second} + kR) + ").";
    }
    case 3:
    case 4: {
      const bool rows = c.First <= R && c.Second <= R;
      const bool cols = c.First > R && c.Second > R;
      const std::string m = rows ? "ROW" : cols ? "COL" : "";
      return s + ": " + m + " vertex " + f + " and " + m + " vertex " + sec +
             (c.Kind == 3 ? " belong to the same " + m + " cluster." : " belong to different " + m + " clusters.");
    }
    case 5:
    case 6: {
      const std::string bound = c.Kind == 5 ? " contains at least " : " contains at most ";
      if (c.Second <= kR) return s + ": ROW cluster " + sec + bound + f + " vertices.";
      return s + ": COL cluster " + std::to_string(int64_t{c.Second} - kR) + " (Omrex cluster " + sec + ")" +
             bound + f + " vertices.";
    }
    default: return s + ": ?";
  }
}

}  // namespace omrex
