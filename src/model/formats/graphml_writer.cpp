/*
 * Writes a network as a GraphML document, in a simple form or a complete one with coordinates and
 * drawing attributes. WriteGraphml first counts arcs, edges and the range of relations, because
 * the key declarations and the graph's default direction depend on them, and then writes keys,
 * nodes and edges in that order. Data lines refer to keys by id, so the key tables, KeyDefault and
 * the two keyword maps have to agree on those ids. Text taken from the network passes through
 * XmlEscape, or through XmlCommentText inside a comment.
 */
#include "model/formats/graphml_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "model/session/export_defaults.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {


// Code points that XML 1.0 allows in a document.
bool XmlAllows(char32_t c) {
  // Left out are the control characters other than tab, line feed and carriage return, the
  // surrogates D800 to DFFF, and FFFE and FFFF. Callers put a substitute in their place.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// KeyLine escapes name and desc but writes id, domain and type as they are, so those three must
// hold no markup characters.
struct KeyRow {
  const char* id;
  const char* domain;  // the value of "for"
  const char* name;
  const char* type;
  const char* desc;
};

// The node keys a2 .. a22 and the edge keys b3 .. b21 of the complete form, in file order.
constexpr KeyRow kNodeKeys[] = {
    {"a2", "node", "x coordinate", "double", "x coordinate of the node"},
    {"a3", "node", "y coordinate", "double", "y coordinate of the node"},
    {"a4", "node", "z coordinate", "double", "z coordinate of the node"},
    {"a5", "node", "shape", "string", "Shape of the node: ellipse, box, triangle, diamond"},
    {"a6", "node", "x factor", "double", "Size of the node in horizontal direction"},
    {"a7", "node", "y factor", "double", "Size of the node in vertical direction"},
    {"a8", "node", "Interior color", "string", "Interior color of the node"},
    {"a9", "node", "Border color", "string", "Border color of the node"},
    {"a10", "node", "Border width", "double", "Border width of the node"},
    {"a11", "node", "Label color", "string", "Color of label of the node"},
    {"a12", "node", "Label angle", "double", "Agle of label of the node (in degrees)"},
    {"a13", "node", "Label radius", "double",
     "First polar parameter: distance of beginning of node label from node center"},
    {"a14", "node", "Label phi", "double", "Second polar parameter: position of label in degrees"},
    {"a15", "node", "Shape phi", "double", "Rotation of the node in degrees"},
    {"a16", "node", "Font type", "string",
     "Type of font for node label (e.g. Roman, Helvetica...)"},
    {"a17", "node", "Font size", "double", "Size of font for node label"},
    {"a18", "node", "Roundangle", "double", "Different boxes: rectangle (0), roundangle (>0)"},
    {"a19", "node", "Diamond ratio", "double", "Different diamonds"},
    {"a20", "node", "Url", "string", "URL connected with the node"},
    {"a21", "node", "Time", "string", "Activity (time) intervals for the node"},
    {"a22", "node", "Symbol size", "double", "Symbol size of the node"},
};
// A row added here also needs a case in KeyDefault, or its default is empty, and an entry in
// EdgeKeyOf if a line label can set it. b1 and b2 are missing because WriteGraphml declares them
// itself, b1 in both forms.
constexpr KeyRow kEdgeKeys[] = {
    {"b3", "edge", "Width", "double", "Width of the edge"},
    {"b4", "edge", "Color", "string", "Color of the edge"},
    {"b5", "edge", "Pattern", "string", "Pattern of the edge (Solid or Dots)"},
    {"b6", "edge", "Arrow type", "string", "Type of the arrow for directed edge (A or B)"},
    {"b7", "edge", "Arrow syze", "double", "Size of the arrow for directed edge"},
    {"b8", "edge", "Angle initial", "double", "Angle at initial node (Bezier parameter)"},
    {"b9", "edge", "Velocity initial", "double", "Velocity at initial node (Bezier parameter)"},
    {"b10", "edge", "Angle terminal", "double", "Angle at terminal node (Bezier parameter)"},
    {"b11", "edge", "Velocity terminal", "double", "Velocity at terminal node (Bezier parameter)"},
    {"b12", "edge", "Arrow position", "double",
     "Arrow position [0..1] (relative distance from terminal node)"},
    {"b13", "edge", "Label", "string", "Label of the edge"},
    {"b14", "edge", "Label position", "double",
     "Position of edge label [0..1] (relative distance from terminal node)"},
    {"b15", "edge", "Label radius", "double",
     "First polar parameter: distance of beginning of edge label from position defined by Label "
     "position"},
    {"b16", "edge", "Label phi", "double", "Second polar parameter: position of label in degrees"},
    {"b17", "edge", "Label color", "string", "Color of edge label"},
    {"b18", "edge", "Label angle", "double", "Angle in degrees of edge label"},
    {"b19", "edge", "Font type", "string",
     "Type of font for edge label (e.g. Roman, Helvetica...)"},
    {"b20", "edge", "Font size", "double", "Size of font for edge label"},
    {"b21", "node", "Time", "string", "Activity (time) intervals for the edge"},
};

std::string KeyLine(const KeyRow& k, std::string_view defaultText) {
  std::string s = "  <key id=\"";
  s += k.id;
  s += "\" for=\"";
  s += k.domain;
  s += "\" attr.name=\"";
  s += XmlEscape(k.name);
  s += "\" attr.type=\"";
  s += k.type;
  s += "\"> <desc>";
  s += XmlEscape(k.desc);
  // The id is wrapped in a string_view so that its text is compared and not its address. Only the
  // blanks between tags differ for b9 and a1, never the content.
  s += std::string_view(k.id) == "b9" ? "</desc><default>" : "</desc> <default>";
  s += XmlEscape(defaultText);
  s += std::string_view(k.id) == "a1" ? "</default></key>" : "</default> </key>";
  return s;
}

// The default of a complete-form key from the export defaults.
std::string KeyDefault(std::string_view id) {
  const ExportDefaultsModel& e = ExportDefaults();
  static const char* const kShapes[] = {"ellipse", "box", "diamond", "triangle"};
  if (id == "a2" || id == "a3" || id == "a4") return "0.5";
  // Shape 1 is box, 2 diamond and 3 triangle; 0 and anything out of range fall back to ellipse,
  // which keeps the index inside the array.
  if (id == "a5") return kShapes[e.Shape >= 1 && e.Shape <= 3 ? e.Shape : 0];
  // The horizontal size is the ratio xy times the vertical size: xy "2" and Edit11 "1.5" give
  // "3.00" here and "1.50" for a7.
  if (id == "a6") return RealStr(ValDouble(e.xy) * ValDouble(e.Edit11), 0, 2);
  if (id == "a7") return RealStr(ValDouble(e.Edit11), 0, 2);
  if (id == "a8") return e.ic;
  if (id == "a9") return e.bc;
  if (id == "a10") return e.bw;
  if (id == "a11") return e.lc;
  if (id == "a12") return e.la;
  if (id == "a13") return e.lr;
  if (id == "a14") return e.lphi;
  if (id == "a15" || id == "a18") return "0";
  if (id == "a16" || id == "b19") return "Helvetica";
  if (id == "a17") return e.fos;
  if (id == "a19") return "0.001";
  if (id == "a20") return ProductWebAddress;
  if (id == "a21" || id == "b21") return "[]";
  if (id == "a22") return e.SymbolSize;
  if (id == "b3") return e.linw;
  if (id == "b4") return e.linc;
  if (id == "b5") return e.Pattern != 0 ? "Dots" : "Solid";
  if (id == "b6") return "A";
  if (id == "b7") return e.ars;
  if (id == "b8") return e.a1;
  if (id == "b9") return e.k1;
  if (id == "b10") return e.a2;
  if (id == "b11") return e.k2;
  if (id == "b12") return e.ap;
  if (id == "b13") return "NoLabel";
  if (id == "b14") return e.lp;
  if (id == "b15") return e.llr;
  if (id == "b16") return e.llphi;
  if (id == "b17") return e.llc;
  if (id == "b18") return e.lla;
  if (id == "b20") return e.lfos;
  return {};
}

// The value of a line: without decimals when it lies less than 1e-7 above its integer
// part (in absolute value), otherwise with 7 decimals.
std::string ValueText(double v) {
  // Working on the absolute value treats both signs alike: 3 gives "3" and -2.5 gives
  // "-2.5000000". A value just below an integer does not count as whole: 2.99999999 has the
  // fraction 0.99999999 and is written with 7 decimals, as "3.0000000".
  const double a = std::fabs(v);
  return a - std::trunc(a) < 1e-7 ? RealStr(v, 0, 0) : RealStr(v, 0, 7);
}

// The key is written unescaped, so it must be one of the fixed ids; the value may be any text.
std::string DataLine(std::string_view key, std::string_view value) {
  std::string s = "      <data key=\"";
  s += key;
  s += "\">";
  s += XmlEscape(value);
  s += "</data>";
  return s;
}

// The keyword must already be in upper case. Null means that no key exists for it, and the caller
// then drops the pair. Shapes are not listed because they stand as a bare word without a keyword.
const char* NodeKeyOf(const std::string& keyword) {
  static const std::map<std::string, const char*, std::less<>> kKeys = {
      {"X_FACT", "a6"}, {"Y_FACT", "a7"}, {"IC", "a8"},  {"BC", "a9"},    {"BW", "a10"},
      {"LC", "a11"},    {"LA", "a12"},    {"LR", "a13"}, {"LPHI", "a14"}, {"PHI", "a15"},
      {"FONT", "a16"},  {"FOS", "a17"},   {"R", "a18"},  {"Q", "a19"},    {"URL", "a20"}};
  auto it = kKeys.find(keyword);
  return it == kKeys.end() ? nullptr : it->second;
}

// Kept apart from the vertex map because the same keyword can mean different keys: "LR" is a13 for
// a vertex and b15 for a line.
const char* EdgeKeyOf(const std::string& keyword) {
  static const std::map<std::string, const char*, std::less<>> kKeys = {
      {"W", "b3"},   {"C", "b4"},     {"P", "b5"},   {"A", "b6"},     {"S", "b7"},
      {"A1", "b8"},  {"K1", "b9"},    {"A2", "b10"}, {"K2", "b11"},   {"AP", "b12"},
      {"L", "b13"},  {"LP", "b14"},   {"LR", "b15"}, {"LPHI", "b16"}, {"LC", "b17"},
      {"LA", "b18"}, {"FONT", "b19"}, {"FOS", "b20"}};
  auto it = kKeys.find(keyword);
  return it == kKeys.end() ? nullptr : it->second;
}

// The data lines of a vertex description or a line label: keyword and value pairs (the
// value a word or a quoted text), an optional shape word first (vertices), and the text
// from the first "[" to the next "]" as the time intervals.
void WriteDescriptionData(TextFileWriter& out, std::string_view text, bool vertex) {
  // For a vertex, "box x_fact 2 ic Red [1-5]" gives a5 = box, a6 = 2 and a8 = Red. The loop then
  // meets "[1-5]" as a keyword without a key and writes nothing for it; the search after the loop
  // turns it into a21.
  size_t pos = 1;
  std::string keyword, value;
  NextToken(text, pos, keyword);
  if (vertex &&
      (keyword == "ellipse" || keyword == "box" || keyword == "triangle" || keyword == "diamond")) {
    out.writeLine(DataLine("a5", keyword));
    NextToken(text, pos, keyword);
  }
  while (!keyword.empty()) {
    // The value is taken before the keyword is looked up, so an unknown keyword still uses up its
    // value and the following pairs stay aligned.
    NextFieldNum(text, pos, value);
    const std::string upper = UpperAscii(keyword);
    if (const char* key = vertex ? NodeKeyOf(upper) : EdgeKeyOf(upper))
      out.writeLine(DataLine(key, value));
    NextToken(text, pos, keyword);
  }
  // The search runs over the whole text again, independent of pos. The brackets are part of the
  // value written, and an opening bracket without a closing one gives no line.
  const size_t open = text.find('[');
  if (open == std::string_view::npos) return;
  const size_t close = text.find(']', open);
  if (close == std::string_view::npos) return;
  out.writeLine(DataLine(vertex ? "a21" : "b21", text.substr(open, close - open + 1)));
}

}  // namespace

// The result is pure ASCII whatever the input: the five markup characters become named entities
// and everything from 0x80 up a decimal reference, so U+00E9 is written as reference 233. Code
// points that XML forbids become 65533, the replacement character U+FFFD.
std::string XmlEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      switch (b) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        default:
          if (XmlAllows(b))
            out += static_cast<char>(b);
          else
            out += "&#65533;";
      }
      continue;
    }
    // DecodeUtf8At has to move i past the character it decodes; nothing else advances the loop on
    // this path.
    const char32_t c = DecodeUtf8At(s, i);
    out += "&#";
    out += std::to_string(static_cast<uint32_t>(XmlAllows(c) ? c : 0xFFFD));
    out += ';';
  }
  return out;
}

// XML forbids two hyphens in a row inside a comment, so a blank is put between them: "a--b"
// becomes "a- -b" and three hyphens "- - -". A final hyphen stays, so the caller must write a
// blank before the end of the comment. Ampersands and angle brackets are left alone because they
// have no meaning there.
std::string XmlCommentText(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      if (b == '-' && !out.empty() && out.back() == '-') out += ' ';
      out += XmlAllows(b) ? static_cast<char>(b) : '?';
      continue;
    }
    const char32_t c = DecodeUtf8At(s, i);
    out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
  }
  return out;
}

bool WriteGraphml(const NetworkWriteContext& c) {
  const net1& N = *c.Network;
  TextFileWriter& out = *c.Out;
  const bool complete = c.Code == NetworkSaveFormat::GraphmlComplete;

  int64_t arcs = 0, edges = 0;
  // The range starts inverted so that the first line met sets both ends.
  int32_t minRelation = MissingValue, maxRelation = -MissingValue;
  ForEachLine(&N, [&](linesp p) {
    ++(p->edge ? edges : arcs);
    minRelation = std::min(minRelation, p->nnum);
    maxRelation = std::max(maxRelation, p->nnum);
  });
  // The more frequent kind becomes the default and a tie counts as directed. With 3 arcs and 1
  // edge only the edge carries its own direction attribute; with 2 of each the arcs carry one as
  // well, which merely repeats the default.
  const bool directed = arcs >= edges;

  out.writeLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.writeLine("<!-- Title: " + XmlCommentText(N.vsebina) + " -->");
  out.writeLine(std::string("<!-- Creator: Omrex: ") + ProductWebAddress + " -->");
  out.writeLine("<!-- CreationDate: " + CreationDateText() + " -->");
  out.writeLine("<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"");
  out.writeLine("      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  out.writeLine(
      "      xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
      "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">");

  out.writeLine(KeyLine({"a1", "node", "Label", "string", "Label of the node"}, "NoLabel"));
  if (complete)
    for (const KeyRow& k : kNodeKeys) out.writeLine(KeyLine(k, KeyDefault(k.id)));
  out.writeLine(KeyLine({"b1", "edge", "Weight", "double", "Weight (value) of the edge"}, "1"));
  // Any line outside relation 1 moves one end of the range away from 1, so b2 is declared whenever
  // an edge below refers to it.
  if (minRelation != 1 || maxRelation != 1) {
    out.writeLine("  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" attr.type=\"int\">");
    out.writeLine("    <desc>Relation number in multirelational network:");
    // Only labels within the range in use are listed, and empty ones are skipped.
    for (auto it = N.mulnet.lower_bound(minRelation);
         it != N.mulnet.end() && it->first <= maxRelation; ++it)
      if (!it->second.empty())
        out.writeLine(IntStrW(it->first, 8) + " - " + XmlEscape(it->second));
    out.writeLine("    </desc>");
    out.writeLine("    <default>1</default>");
    out.writeLine("  </key>");
  }
  if (complete)
    for (const KeyRow& k : kEdgeKeys) out.writeLine(KeyLine(k, KeyDefault(k.id)));

  // When N.l is null the document holds only the key declarations and no graph element.
  if (N.l) {
    out.writeLine(std::string(directed ? "  <graph id=\"G\" edgedefault=\"directed\""
                                       : "  <graph id=\"G\" edgedefault=\"undirected\"") +
                  " parse.nodes=\"" + IntStr(N.dimen) + "\" parse.edges=\"" +
                  Int64Str(arcs + edges) + "\">");
    std::string s;
    // A failed write ends this loop early; the function still returns true.
    for (int32_t v = 1; v <= N.dimen && out.ok(); ++v) {
      const datav* d =
          static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
      // A label equal to the node id, such as "v3" for vertex 3, is not written. In the simple
      // form such a node is a single empty element, as is a vertex without a record.
      const bool labelled = d && d->id != "v" + IntStr(v);
      s = "    <node id=\"v" + IntStr(v) + "\"";
      if (!complete && !labelled) {
        out.writeLine(s + "/>");
        continue;
      }
      s += '>';
      if (labelled) s += " <data key=\"a1\">" + XmlEscape(d->id) + "</data>";
      if (!complete) {
        out.writeLine(s + " </node>");
        continue;
      }
      out.writeLine(s);
      // A default record stands in for a missing one, so that the complete form gives every node
      // its three coordinates.
      const datav none;
      const datav& data = d ? *d : none;
      out.writeLine(DataLine("a2", RealStr(data.x, 0, 7)));
      out.writeLine(DataLine("a3", RealStr(data.y, 0, 7)));
      out.writeLine(DataLine("a4", RealStr(data.z, 0, 7)));
      if (data.opis && !data.opis->empty()) WriteDescriptionData(out, *data.opis, true);
      out.writeLine("    </node>");
    }

    ForEachLine(&N, [&](linesp p) {
      s = "    <edge ";
      if (p->edge && directed) s += "directed=\"false\" ";
      if (!p->edge && edges >= arcs) s += "directed=\"true\" ";
      // When smer is false the line runs from j to i, so the ends are swapped before they are
      // written.
      int32_t source = p->i, target = p->j;
      if (!p->smer) std::swap(source, target);
      s += "source=\"v" + IntStr(source) + "\" target=\"v" + IntStr(target) + "\"";
      // Value 1 and relation 1 are the defaults declared for b1 and b2, so they are left out. An
      // edge with neither and no label data to write is a single empty element; in the simple form
      // a line's label alone does not count.
      const bool value = p->val != 1.0, relation = p->nnum != 1;
      const bool labelData = complete && p->opis;
      if (!value && !relation && !labelData) {
        out.writeLine(s + "/>");
        return;
      }
      s += '>';
      if (value) s += " <data key=\"b1\">" + ValueText(p->val) + "</data>";
      if (relation) s += " <data key=\"b2\">" + IntStr(p->nnum) + "</data>";
      if (labelData) {
        out.writeLine(s);
        WriteDescriptionData(out, p->opis->op, false);
        out.writeLine("    </edge>");
        return;
      }
      out.writeLine(s + " </edge>");
    });
    out.writeLine("  </graph>");
  }
  out.writeLine("</graphml>");
  return true;
}

}  // namespace omrex
