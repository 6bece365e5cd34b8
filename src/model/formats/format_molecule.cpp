#include "model/formats/format_molecule.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/formats/format_vega.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

const char* const kDimensionMismatch = "Error: Dimension does not match!";


// True when the upper-cased line contains word (given in upper case).
bool ContainsUpper(std::string_view line, std::string_view word) {
  if (word.empty()) return true;
  for (size_t k = 0; k + word.size() <= line.size(); ++k) {
    size_t m = 0;
    while (m < word.size() && UpperAscii(line[k + m]) == word[m]) ++m;
    if (m == word.size()) return true;
  }
  return false;
}

inline bool IsDigit1To9(char c) { return c >= '1' && c <= '9'; }

// ---------------------------------------------------------------- molecule lists

// The atom being read of the current molecule (reads run one at a time).
int32_t moleculeAtom = 0;

// Detection has read lines 1 to n - 1 of a molfile; reads up to the counts line (line 4)
// and takes the number of atoms from its first three characters.
void ScanMdlCounts(NetworkReadState& st, int linesToCountsLine) {
  std::string_view line;
  for (int k = 0; k < linesToCountsLine; ++k) {
    if (!st.File->getLine(line)) {
      st.Dimension = 0;
      return;
    }
  }
  st.HeaderLine = std::string(line);
  st.Dimension = ValInt(line.substr(0, 3));
  st.FirstModeSize = 0;
}

void ScanMoleculeList(NetworkReadState& st) {
  moleculeAtom = 0;
  std::string_view line;
  if (!st.File->getLine(line)) {
    st.Dimension = 0;
    return;
  }
  int32_t atoms = 0;
  if (TryValInt(line, atoms)) {
    st.HeaderLine = std::string(line);
    st.Dimension = atoms;
    st.FirstModeSize = 0;
    return;
  }
  // No count line: the name line began a molfile whose line 2 has just been read.
  st.Kind = NetworkInputKind::MdlMolfile;
  ScanMdlCounts(st, 2);
}

void ReadMoleculeLine(NetworkReadState& st, std::string_view line) {
  const int32_t v = ++moleculeAtom;
  if (v > st.Dimension) {
    st.EndOfNetwork = true;
    return;
  }
  size_t pos = 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  datav* d = st.Network->vd[static_cast<size_t>(v)];
  d->id = std::string(token);
  SkipRestOfWord(line, pos);
  ReadVertexCoordinates(line, pos, *d);
  int32_t j = 0;
  while (NextNeighbour(st, line, pos, j))
    if (j > v)
      AddLine(st.Network,
              LineSpec{.from = v, .to = j, .mark = 1, .relation = 1, .value = 1.0, .edge = true});
  if (v == st.Dimension) st.EndOfNetwork = true;
}

// ---------------------------------------------------------------- MDL molfiles

void ReadMdlMol(NetworkReadState& st) {
  const int32_t n = st.Dimension;
  kaz N = st.Network;
  // The count goes on from 5 after the four header lines; every atom and bond line read
  // (and the closing "M  END") adds one.
  st.LineCount = 5;
  for (int32_t v = 1; v <= n; ++v) {
    if (!ReadNetworkLine(st)) {
      FailNetworkRead(st, kDimensionMismatch);
      return;
    }
    const std::string_view line = st.Line;
    size_t pos = 1;
    datav* d = N->vd[static_cast<size_t>(v)];
    ReadVertexCoordinates(line, pos, *d);
    std::string_view symbol;
    NextFieldNum(line, pos, symbol);
    d->id = std::string(symbol);
  }
  while (ReadNetworkLine(st)) {
    const std::string_view line = st.Line;
    if (line == "M  END") break;
    int32_t a = 0, b = 0;
    if (line.size() < 6 || !TryValInt(line.substr(0, 3), a) || !TryValInt(line.substr(3, 3), b))
      continue;
    if (a < 1 || a > n || b < 1 || b > n) continue;
    AddLine(N, LineSpec{.from = a, .to = b, .mark = 1, .relation = 1, .value = 1.0, .edge = true});
  }
  st.EndOfNetwork = true;
}

// ---------------------------------------------------------------- ball-and-stick files

void ScanBallAndStick(NetworkReadState& st) {
  st.Dimension = 0;
  st.FirstModeSize = 0;
  std::string_view line;
  for (int k = 2; k <= 6; ++k)
    if (!st.File->getLine(line)) return;
  bool have = true;
  while (have && line.find('=') != std::string_view::npos) have = st.File->getLine(line);
  int32_t atoms = 0;
  while (have && !ContainsUpper(line, ";BONDS")) {
    if (atoms < MissingValue) ++atoms;
    have = st.File->getLine(line);
  }
  st.Dimension = atoms;
}

// The description of an atom type from the type definitions: after the type's first
// occurrence, the token after the next "=" is the size factor, and the three tokens after
// the next "(" are red, green and blue. Empty when the definitions do not name the type.
std::string AtomTypeDescription(const std::string& definitions, const std::string& type) {
  const size_t at = definitions.find(type);
  if (at == std::string::npos) return {};
  const size_t eq = definitions.find('=', at);
  if (eq == std::string::npos) return {};
  size_t pos = eq + 2;
  std::string size;
  NextTokenPunct(definitions, pos, size);
  const size_t paren = definitions.find('(', pos - 1);
  if (paren == std::string::npos) return {};
  pos = paren + 2;
  std::string r, g, b;
  NextTokenPunct(definitions, pos, r);
  NextTokenPunct(definitions, pos, g);
  NextTokenPunct(definitions, pos, b);
  return " x_fact " + size + " y_fact " + size + " ic RGB(" + r + "," + g + "," + b + ")";
}

void ReadBallAndStick(NetworkReadState& st) {
  kaz N = st.Network;
  const int32_t n = st.Dimension;
  st.LineCount = 0;
  auto next = [&st]() { return ReadNetworkLine(st); };

  // Lines 1 to 3; line 3 holds the bond colour after its first token.
  std::string bondColour;
  for (int k = 1; k <= 3; ++k)
    if (!next()) return;
  {
    size_t pos = 1;
    std::string t, r, g, b;
    NextTokenPunct(st.Line, pos, t);
    NextTokenPunct(st.Line, pos, r);
    NextTokenPunct(st.Line, pos, g);
    NextTokenPunct(st.Line, pos, b);
    bondColour = " c " + r + " " + g + " " + b;
  }
  for (int k = 4; k <= 6; ++k)
    if (!next()) return;

  // Atom type definitions; "C=..." is read as "C =...", so that a one-letter type followed
  // by a blank finds it.
  std::string definitions;
  bool have = true;
  while (have && st.Line.find('=') != std::string_view::npos) {
    std::string line(st.Line);
    if (line.find('=') == 1) line.insert(1, 1, ' ');
    definitions += line;
    definitions += ' ';
    have = next();
  }

  // Atom lines "label: x y z".
  std::unordered_map<std::string, ostalop> descriptions;
  std::unordered_map<std::string, int32_t> firstWithLabel;
  int32_t atom = 0;
  while (have && !ContainsUpper(st.Line, ";BONDS") && atom < n) {
    const std::string_view line = st.Line;
    ++atom;
    std::string type;
    if (line.size() >= 2 && IsDigit1To9(line[1]))
      type = std::string(1, line[0]) + " ";
    else
      type = std::string(line.substr(0, 2));
    const size_t colon = line.find(':');
    datav* d = N->vd[static_cast<size_t>(atom)];
    d->id = std::string(line.substr(0, colon));
    if (colon != std::string_view::npos) {
      size_t pos = colon + 2;
      ReadVertexCoordinates(line, pos, *d);
    }
    std::string text = AtomTypeDescription(definitions, type);
    if (!text.empty()) {
      auto [it, added] = descriptions.try_emplace(text);
      if (added) it->second = std::make_shared<std::string>(text);
      d->opis = it->second;
    }
    firstWithLabel.try_emplace(d->id, atom);
    have = next();
  }

  // Bond lines "label label"; a label no atom has names the last atom.
  auto vertexOf = [&](std::string_view label) {
    auto it = firstWithLabel.find(std::string(label));
    return it == firstWithLabel.end() ? n : it->second;
  };
  bool first = true;
  while (next()) {
    if (st.LineCount % 3000 == 0) ReportReadProgress(st);
    size_t pos = 1;
    std::string_view a, b;
    NextTokenPunct(st.Line, pos, a);
    NextTokenPunct(st.Line, pos, b);
    if (a.empty() || b.empty()) continue;  // a blank line names no bond
    AddLine(N, LineSpec{.from = vertexOf(a),
                        .to = vertexOf(b),
                        .mark = 1,
                        .relation = 1,
                        .value = 1.0,
                        .edge = true,
                        .labelText = first ? std::string_view(bondColour) : std::string_view()});
    first = false;
  }

  // "C12" becomes "C": labels end before their first digit 1 to 9.
  for (int32_t v = 1; v <= n; ++v) {
    std::string& id = N->vd[static_cast<size_t>(v)]->id;
    const size_t cut = id.find_first_of("123456789");
    if (cut != std::string::npos) id.resize(cut);
  }
  st.EndOfNetwork = true;
}

}  // namespace

NetworkFormatReader MoleculeListFormatReader() {
  NetworkFormatReader r;
  r.scan = ScanMoleculeList;
  r.readLine = ReadMoleculeLine;
  return r;
}

NetworkFormatReader MdlMolfileFormatReader() {
  NetworkFormatReader r;
  r.scan = [](NetworkReadState& st) { ScanMdlCounts(st, 3); };
  r.readBody = ReadMdlMol;
  return r;
}

NetworkFormatReader BallAndStickFormatReader() {
  NetworkFormatReader r;
  r.scan = ScanBallAndStick;
  r.reopenAfterScan = true;
  r.readBody = ReadBallAndStick;
  return r;
}

bool WriteBallAndStickNetwork(const NetworkWriteContext& c) {
  const net1& N = *c.Network;
  const size_t slash = c.FileName.find_last_of("/\\");
  c.Out->writeLine(slash == std::string::npos ? c.FileName : c.FileName.substr(slash + 1));
  c.Out->writeLine(IntStr(N.dimen));
  const int32_t n = std::min<int32_t>(N.dimen, static_cast<int32_t>(N.vd.size()) - 1);
  std::string s;
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = N.vd[static_cast<size_t>(v)];
    // The label stays one word, so that what follows it reads as coordinates.
    s = d && !d->id.empty() ? d->id : IntStrW(v, 10);
    std::replace(s.begin(), s.end(), ' ', '_');
    std::replace(s.begin(), s.end(), '\t', '_');
    AppendCoordinatesAndNeighbours(s, N, v, d);
    c.Out->writeLine(s);
    if (!c.Out->ok()) break;  // the failed write is reported at the close
  }
  return true;
}

}  // namespace omrex
