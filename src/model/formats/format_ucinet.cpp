#include "model/formats/format_ucinet.h"

#include <string>

#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/core/object_label.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {


bool StartsWith(std::string_view s, std::string_view word) {
  return s.size() >= word.size() && s.substr(0, word.size()) == word;
}

// The NextTokenPunct token after the first occurrence of key in the upper-cased line;
// empty when the key does not occur.
std::string_view TokenAfter(std::string_view line, const std::string& upper, std::string_view key,
                            bool& found) {
  // An offset found in upper is used in line, so both must be the same text apart from case.
  // Offsets count from 0 but pos from 1, hence the + 1: in "N=5 NM=2" the key "NM=" is at 4, so
  // pos becomes 4 + 3 + 1 = 8, the digit 2.
  const size_t at = upper.find(key);
  found = at != std::string::npos;
  if (!found) return {};
  size_t pos = at + key.size() + 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  return token;
}

int32_t RelationsOnLine(std::string_view line, const std::string& upper) {
  bool found = false;
  const std::string_view token = TokenAfter(line, upper, "NM=", found);
  return found ? ValInt(token) : 1;
}

// A label line: taken whole, unescaped unless the file has the mark, without the enclosing
// double quotes.
std::string DlLabel(const NetworkReadState& st, std::string_view line) {
  std::string text = FileText(st, line);
  // The length test keeps a lone quote character as text; without it, size - 2 would wrap around.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

// Reads count label lines into the labels of vertices first, first + 1, ...
void ReadVertexLabels(NetworkReadState& st, int32_t first, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    // The line is consumed even when its label is not stored, so that the caller goes on at the
    // next section.
    if (!ReadNetworkLine(st)) return;
    const int32_t v = first + k;
    if (Options().SaveVertexLabels && v >= 1 && v <= st.Network->dimen && st.Network->vd[v])
      st.Network->vd[v]->id = DlLabel(st, st.Line);
  }
}

// Line 2 gives the sizes. A file that ends after "DL", or whose line 2 gives no number of
// vertices, is refused with a message: the user opened it as a DL file.
void ScanDl(NetworkReadState& st) {
  std::string_view line;
  st.Dimension = 0;
  st.FirstModeSize = 0;
  if (st.File->getLine(line)) {
    st.HeaderLine = std::string(line);
    const DlHeader h = ParseDlHeader(line);
    st.Dimension = h.dimension;
    st.FirstModeSize = h.firstModeSize;
  }
  if (st.Dimension <= 0) FailNetworkRead(st, "I do not understand that format!");
}

void ReadUcinetDl(NetworkReadState& st) {
  kaz N = st.Network;
  const int32_t n = st.Dimension, m = st.FirstModeSize;
  N->vsebina = ObjectLabel(N->oznaka_tabele, st.FileName + (m > 0 ? " [2-Mode]" : ""), N->dimen);
  ++st.LineCount;  // line 2
  const int32_t relations = ParseDlHeader(st.HeaderLine).relations;
  while (st.Ok && ReadNetworkLine(st)) {
    if (st.LineCount % 3000 == 0) ReportReadProgress(st);
    // Sixteen characters cover the longest keyword, "COLUMN LABELS:" with 14.
    const std::string upper = UpperAscii(st.Line.substr(0, 16));
    // "LABELS 3" has to be tested before the plain "LABELS" below, which would match it too.
    if (StartsWith(upper, "LEVEL LABELS:") || StartsWith(upper, "LABELS 3")) {
      for (int32_t k = 1; k <= relations; ++k) {
        if (!ReadNetworkLine(st)) break;
        AddRelationLabelEntry(N, k, DlLabel(st, st.Line));
      }
    } else if (StartsWith(upper, "ROW LABELS:")) {
      // With m = 0 nothing is read here: the row labels of a 1-mode file are passed over as
      // unknown lines, and the column section fills 1 to n. With n = 5 and m = 2, rows fill 1 and
      // 2, columns 3 to 5.
      ReadVertexLabels(st, 1, m);
    } else if (StartsWith(upper, "COLUMN LABELS:") || StartsWith(upper, "LABELS")) {
      ReadVertexLabels(st, m + 1, n - m);
    } else if (StartsWith(upper, "DATA:")) {
      for (int32_t k = 1; k <= relations && st.Ok; ++k) {
        ReadNetworkLine(st);  // at the end of the file the matrix reports its error
        ReadMatrixRows(st, k, "");
      }
    }
  }
  st.EndOfNetwork = true;
}

std::string QuotedLabel(const NetworkWriteContext& c, std::string_view text) {
  const bool escape = c.Out->encoding() == WriteEncoding::CodePage;
  return "\"" + WithoutNul(escape ? EntityEscape(text) : text) + "\"";
}

}  // namespace

DlHeader ParseDlHeader(std::string_view line) {
  DlHeader h;
  const std::string upper = UpperAscii(line);
  bool found = false;
  if (StartsWith(upper, "N=")) {
    h.dimension = ValInt(TokenAfter(line, upper, "N=", found));
    h.relations = RelationsOnLine(line, upper);
  } else if (StartsWith(upper, "NR=")) {
    int64_t rows = 0, columns = 0;
    // Once the rows are readable, found tells whether "NC=" occurs. The sum is formed in 64 bits
    // so that it meets the limit before it is narrowed.
    const bool readable = TryValInt64(TokenAfter(line, upper, "NR=", found), rows) &&
                          TryValInt64(TokenAfter(line, upper, "NC=", found), columns);
    if (found && readable && rows + columns <= MissingValue) {
      h.firstModeSize = static_cast<int32_t>(rows);
      h.dimension = static_cast<int32_t>(rows + columns);
    }
    h.relations = RelationsOnLine(line, upper);
  } else if (StartsWith(upper, "DIM")) {
    // "DIM" fills positions 1 to 3. "DIM 5 5 2" gives 5 vertices and 2 relations; the two sizes
    // are compared as text.
    size_t pos = 4;
    std::string_view first, second, third;
    NextTokenPunct(line, pos, first);
    NextTokenPunct(line, pos, second);
    NextTokenPunct(line, pos, third);
    if (first == second) h.dimension = ValInt(first);
    h.relations = third.empty() ? 1 : ValInt(third);
  }
  return h;
}

NetworkFormatReader UcinetDlFormatReader() {
  NetworkFormatReader r;
  r.scan = ScanDl;
  r.readBody = ReadUcinetDl;
  return r;
}

bool WriteUcinetDlHeader(const NetworkWriteContext& c) {
  const net1& N = *c.Network;
  const int32_t n = N.dimen, m = c.FirstModeSize;
  TextFileWriter& out = *c.Out;
  out.writeLine("DL");
  if (m > 0)
    out.writeLine("NR=" + IntStr(m) + " NC=" + IntStr(n - m));
  else
    out.writeLine("N=" + IntStr(n) + " NM=" + Int64Str(c.Relations.count()));
  out.writeLine("FORMAT = FULLMATRIX DIAGONAL PRESENT");
  auto labels = [&](int32_t from, int32_t to) {
    for (int32_t v = from; v <= to; ++v) {
      const datav* d =
          static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
      out.writeLine(QuotedLabel(c, d ? d->id : "v" + IntStr(v)));
    }
  };
  out.writeLine("ROW LABELS:");
  labels(1, m > 0 ? m : n);
  out.writeLine("COLUMN LABELS:");
  labels(m > 0 ? m + 1 : 1, n);
  out.writeLine("LEVEL LABELS:");
  // The 64-bit k can step past the largest int32_t. These lines carry no relation number; the
  // reader counts them from 1.
  for (int64_t k = c.Relations.min; k <= c.Relations.max; ++k) {
    const std::string label = RelationLabel(static_cast<int32_t>(k), N.mulnet);
    if (label.empty())
      out.writeLine("\"Network\"");
    else
      out.writeLine(QuotedLabel(c, std::string_view(label).substr(1, label.size() - 2)));
  }
  out.writeLine("DATA:");
  return true;
}

}  // namespace omrex
