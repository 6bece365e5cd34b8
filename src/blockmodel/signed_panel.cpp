#include "blockmodel/signed_panel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

SignedGridShape& Shape() {
  static SignedGridShape shape;
  return shape;
}

std::string& CellAt(int32_t col, int32_t row) {
  return *Options().StringGrid1.Cell(col, row);
}

constexpr int32_t kGridCells = PrespecificationGrid::Size - 1;
constexpr const char* kFilter = "Signed model (*.sml)|*.sml";

}  // namespace

SignedGridShape LayoutSignedGrid() {
  SignedGridShape s;
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  if (N != nullptr && C != nullptr && C->dimen == N->dimen && N->dimen >= 1 &&
      C->p.size() > static_cast<size_t>(C->dimen)) {
    const int32_t n = N->dimen;
    if (N->dimen2 == 0 || N->dimen2 >= n) {
      int32_t k = 0;
      for (int32_t v = 1; v <= n; ++v) k = std::max(k, C->p[static_cast<size_t>(v)]);
      s.rows = s.columns = std::clamp(k, 1, kGridCells);
    } else {
      int32_t r = 0, x = 0;
      for (int32_t v = 1; v <= N->dimen2; ++v) r = std::max(r, C->p[static_cast<size_t>(v)]);
      for (int32_t v = N->dimen2 + 1; v <= n; ++v) x = std::max(x, C->p[static_cast<size_t>(v)]);
      s.rows = std::clamp(r, 1, kGridCells);
      s.columns = std::clamp(x - r, 1, kGridCells);
      s.firstColumn = r + 1;
    }
  }
  // Headers: the row clusters down column 0, the column clusters along row 0.
  const int width = s.rows > 9 ? 2 : 0;
  for (int32_t row = 1; row <= kGridCells; ++row)
    CellAt(0, row) = row <= s.rows ? IntStrW(row, width) : std::string();
  for (int32_t col = 1; col <= kGridCells; ++col)
    CellAt(col, 0) = col <= s.columns ? IntStr(s.firstColumn + col - 1) : std::string();
  Shape() = s;
  return s;
}

const SignedGridShape& SignedGrid() { return Shape(); }

void SetSignedCell(int32_t col, int32_t row, const std::string& text) {
  std::string* cell = Options().StringGrid1.Cell(col, row);
  if (cell == nullptr || col < 1 || row < 1) return;
  const char c = text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  *cell = (c == '0' || c == 'P' || c == 'N') ? std::string(1, c) : std::string();
}

bool FillSignedGrid() {
  std::string answer;
  if (!InputQuery1Single("Fill with", "Input P, N, 0, or Space", answer)) return false;
  std::string fill;
  if (!answer.empty() && answer[0] != ' ') {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    if (c != '0' && c != 'P' && c != 'N') {
      ShowMessage("Cells can be filled only with P, N, 0, or Space.");
      return false;
    }
    fill = std::string(1, c);
  }
  // The grid's shown cells; the cells beyond them stay empty for a later, larger grid.
  const SignedGridShape& shape = Shape();
  for (int32_t row = 1; row <= kGridCells; ++row)
    for (int32_t col = 1; col <= kGridCells; ++col)
      CellAt(col, row) = row <= shape.rows && col <= shape.columns ? fill : std::string();
  return true;
}

std::string SignedModelFileName(const std::string& name) {
  return WithDefaultExtension(name, ".sml", ExtensionRule::FourthLastNotDot);
}

bool LoadSignedModel(const std::string& given) {
  const std::string name = SignedModelFileName(given);
  TextFileReader in;
  // Line r fills grid row r and its character c cell (r, c): "." empties the cell, any other
  // character goes into it as it stands ("P", "N" and "0" prescribe a block, anything else,
  // a lower-case "p" included, leaves the block free). Only the grid's shown rows and
  // columns are filled; the rest of a longer or wider file is not used. The lines are read
  // before the grid is touched, so a file that cannot be read leaves the grid as it was.
  const int32_t rows = Shape().rows, columns = Shape().columns;
  std::vector<std::string> lines;
  std::string line;
  try {
    if (!in.open(name)) return FailWithWarning("Cannot open file " + name);
    while (static_cast<int32_t>(lines.size()) < rows && in.getLine(line))
      lines.push_back(CodePointPrefix(line, static_cast<size_t>(columns)));
  } catch (const std::bad_alloc&) {
    return FailWithWarning("Cannot open file " + name);
  } catch (const TextFileReadError& e) {
    return FailWithWarning(e.what());
  }
  for (int32_t row = 1; row <= kGridCells; ++row)
    for (int32_t col = 1; col <= kGridCells; ++col) CellAt(col, row).clear();
  for (size_t r = 0; r < lines.size(); ++r) {
    const std::string& text = lines[r];
    int32_t col = 0;
    for (size_t at = 0; at < text.size();) {
      size_t next = at + 1;  // the bytes of one character
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      ++col;
      if (text.compare(at, next - at, ".") != 0)
        CellAt(col, static_cast<int32_t>(r) + 1) = text.substr(at, next - at);
      at = next;
    }
  }
  return true;
}

bool SaveSignedModel(const std::string& given) {
  const std::string name = SignedModelFileName(given);
  const SignedGridShape& s = Shape();
  std::vector<std::string> lines;
  bool ascii = true;
  for (int32_t row = 1; row <= s.rows; ++row) {
    std::string text;
    for (int32_t col = 1; col <= s.columns; ++col) {
      const std::string& cell = CellAt(col, row);
      text += cell.empty() ? std::string(".") : cell;
    }
    for (char ch : text) ascii = ascii && static_cast<unsigned char>(ch) < 128;
    lines.push_back(std::move(text));
  }
  // A grid of ASCII is written as it is; one holding other characters (a loaded file may
  // put any into a cell) is written in UTF-8 with the mark, so that each comes back as the
  // one character it was, a leading U+FEFF included.
  TextFileWriter out;
  if (const WriteResult opened =
          out.open(name, ascii ? WriteEncoding::Utf8 : WriteEncoding::Utf8WithBom);
      !opened) {
    return WarnNotWritten(name, opened);
  }
  for (const std::string& line : lines) out.writeLine(line);
  if (const WriteResult closed = out.close(); !closed) return WarnNotWritten(name, closed);
  return true;
}

bool LoadSignedModelDialog() {
  const std::string name = UI().ChooseOpenFile("Load Model with Prespecifications", kFilter, NetDir);
  return !name.empty() && LoadSignedModel(name);
}

bool SaveSignedModelDialog() {
  const std::string name =
      UI().ChooseSaveFile("Save Model with Prespecifications", kFilter, NetDir, "sml");
  return !name.empty() && SaveSignedModel(name);
}

}  // namespace omrex
