#include "model/files/hierarchy_files.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "model/files/object_disposal.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/hierarchy_walks.h"
#include "model/session/options.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/files/object_file_frame.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"

namespace omrex {

namespace {

const char* const kReadTitle = "Reading Hierarchy   ---    ";
const char* const kWriteTitle = "Saving hierarchy to file   ---    ";

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The text between two copies of a character it does not contain, so the reader's
// NextField gets it back whole.
std::string QuoteField(const std::string& text) {
  static constexpr std::string_view kQuotes = "\"'|`#$!~^@:;=?<>{}\\%&*_,./()[]+-";
  for (char q : kQuotes)
    if (text.find(q) == std::string::npos) return q + text + q;
  return Quoted(text);
}

enum class ReadResult { Ok, Malformed };

// Reads the node and vertex lines into H until a line that ends the block (given in
// endLine) or the end of the file. path[d] is the last node at depth d: the node a line of
// depth d + 1 belongs to. badLine receives the line that broke the structure.
ReadResult ReadNodes(TextFileReader& in, hier* H, std::string& badLine, std::string& endLine) {
  const bool decode = !in.hasBom();
  endLine.clear();
  kaza root = H->k;
  int32_t max = 0;
  int32_t count = 0;
  bool rootRead = false;
  bool recount = false;
  std::vector<kaza> path;
  std::string_view line;
  std::string name, description;
  std::string_view token;
  while (in.getLine(line)) {
    if (ReportFileComment(line, decode)) continue;
    if (IsBlockEnd(line)) {
      endLine.assign(line);
      break;
    }
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;  // blanks only
    // Depth of a node line; for a vertex line the depth of its node plus 1.
    const auto level = static_cast<int64_t>((first + 1) / 2);
    const auto deepest = static_cast<int64_t>(path.size()) - 1;
    size_t pos = first + 2;  // 1-based position after the first character
    if (line[first] != '+') {
      if (!rootRead || level < 2 || level - 1 > deepest) {
        badLine = EchoedLine(line);
        return ReadResult::Malformed;
      }
      NextTokenPunct(line, pos, token);
      const int32_t v = ValInt(token);
      if (v > max) max = v;
      AppendMember(path[level - 1]->cluster, v);
      continue;
    }
    ++count;
    NextField(line, pos, name);
    NextTokenPunct(line, pos, token);
    const auto type = static_cast<uint8_t>(ValInt(token));
    NextTokenPunctKeepMinus(line, pos, token);
    const double height = ValDouble(token);
    NextTokenPunct(line, pos, token);
    const int32_t num = ValInt(token);
    NextField(line, pos, description);
    // In the code page the writer turns what falls outside it into character references.
    if (decode) description = EntityUnescape(description);
    if (!rootRead) {
      root->ime = EntityUnescape(name);
      root->nivo = height;
      root->tip = type;
      root->vrstica = 1;
      root->id = count;
      root->num = num;
      root->imepov = description;
      recount = num == 0;
      rootRead = true;
      path.assign({nullptr, root});
      continue;
    }
    if (level < 2 || level - 1 > deepest) {
      badLine = EchoedLine(line);
      return ReadResult::Malformed;
    }
    kaza node = AddHierNode(path[level - 1], {name, description, count, height, type,
                                              static_cast<int32_t>(level)});
    node->num = num;
    path.resize(static_cast<size_t>(level));
    path.push_back(node);
  }
  if (recount) AddSubtreeVertexCounts(root);
  H->dimen = max;
  return ReadResult::Ok;
}

// The body shared by both modes; the file is open. On failure the block is closed and the
// hierarchy discarded (a standalone file is closed as well).
bool ReadHierarchyBody(kazhi& head, TextFileReader& in, const std::string& labelName,
                       kazhi& current, bool standalone, std::string& endLine) {
  kazhi previous = current;
  hier* H = NewHierarchy(head, current);
  std::string badLine;
  std::string failure;
  try {
    if (ReadNodes(in, H, badLine, endLine) == ReadResult::Malformed) failure = "Error reading file!";
  } catch (const std::bad_alloc&) {
    failure = "Not enough memory!";
  } catch (const TextFileReadError& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    bool ok = true;
    if (standalone)
      FailReadWithWarning(failure, ok, in);
    else
      FailWithWarning(failure, ok);
    if (!badLine.empty()) ShowMessage("Error in line: " + badLine);
    DisposeHierarchy(head, H, DisposeReport::No, GiveBack::Yes);
    current = previous;
    return false;
  }
  H->fromFile = true;
  H->vsebina = ObjectLabel(H->oznaka_tabele, labelName, H->dimen);
  return true;
}

}  // namespace

ObjectFileRead ReadHierarchy(const std::string& fileName) {
  return ReadObjectStandalone(kReadTitle, fileName, ".hie", [&](TextFileReader& in) {
    std::string endLine;
    return ReadHierarchyBody(HierarchyList, in, fileName, CurrentHierarchy, true, endLine);
  });
}

SectionRead ReadHierarchySection(TextFileReader& in, const std::string& title) {
  SectionRead read;
  read.ok = ReadObjectSection(kReadTitle, title, [&] {
    return ReadHierarchyBody(HierarchyList, in, title, CurrentHierarchy, false, read.endLine);
  });
  return read;
}

namespace {

// The heights of siblings made together are often equal: the text of the last is kept.
struct HeightText {
  double last = 0.0;
  std::string text = RealStr(0.0, 0, 3);
  const std::string& of(double height) {
    if (height != last) {
      last = height;
      text = RealStr(height, 0, 3);
    }
    return text;
  }
};

// The line of node x at depth.
void NodeLine(std::string& line, kaza x, int32_t depth, bool escape, HeightText& height) {
  line.assign(static_cast<size_t>(2 * depth - 1), ' ');
  line += '+';
  line += QuoteField(escape ? EntityEscape(x->ime) : x->ime);
  line += ' ';
  line += IntStr(x->tip);
  line += ' ';
  line += height.of(x->nivo);
  line += ' ';
  line += IntStr(x->num);
  line += ' ';
  line += QuoteField(x->imepov);
}

// Asks before a file larger than HierarchyFileAskBytes() is written; false (with a
// warning) when the answer is No, as it is in a batch run.
bool ConfirmFileSize(const hier& H, bool escape) {
  const int64_t bytes = HierarchyFileBytes(H.k, escape);
  if (bytes <= HierarchyFileAskBytes()) return true;
  const double b = static_cast<double>(bytes);
  const std::string size = b >= 1e9 ? RealStr(b / 1e9, 0, 1) + " GB" : RealStr(b / 1e6, 0, 1) + " MB";
  if (AskYesNo("The hierarchy file will take about " + size +
               ", since every node is indented by its depth. Write it?"))
    return true;
  CountFileNotWritten();
  return WarnAndFail("Hierarchy " + H.vsebina + " was not written (about " + size + ").");
}

}  // namespace

int64_t& HierarchyFileAskBytes() {
  static int64_t limit = 1000000000;
  return limit;
}

namespace {

// The lines of the file in order: node(x, depth) for each node line, vertex(v, depth) for
// each vertex line. The root's pending children come after its other children, before its
// own vertices, as they will once they are nodes.
template <class Node, class Vertex>
void VisitFileLines(const HierarchyRoot& root, Node&& node, Vertex&& vertex) {
  const kaza top = root.bare();
  const PendingChildren* pending = root.pending();
  vozel child;
  WalkHierarchy(
      top,
      [&](kaza x, int32_t depth) {
        node(x, depth);
        return true;
      },
      [&](kaza x, int32_t depth) {
        if (x == top && pending) {
          for (int64_t k = 0; k < pending->sets.size(); ++k) {
            DescribePendingChild(*pending, k, child);
            node(&child, depth + 1);
            pending->sets.forEach(k, [&](int32_t v) { vertex(v, depth + 1); });
          }
        }
        ForEachMember(x->cluster, [&](int32_t v) { vertex(v, depth); });
      });
}

}  // namespace

int64_t HierarchyFileBytes(const HierarchyRoot& root, bool escape) {
  int64_t bytes = 0;
  std::string line;
  HeightText height;
  VisitFileLines(
      root,
      [&](kaza x, int32_t depth) {
        NodeLine(line, x, depth, escape, height);
        bytes += static_cast<int64_t>(line.size()) + 1;
      },
      [&](int32_t v, int32_t depth) {
        const auto number = static_cast<int64_t>(IntStr(v).size());
        bytes += 2 * int64_t{depth} + 3 + std::max<int64_t>(number, NumberWidth);
      });
  return bytes;
}

void WriteHierarchyNodes(TextFileWriter& out, const HierarchyRoot& root) {
  const bool escape = out.encoding() == WriteEncoding::CodePage;
  std::string line;
  HeightText height;
  VisitFileLines(
      root,
      [&](kaza x, int32_t depth) {
        NodeLine(line, x, depth, escape, height);
        out.writeLine(line);
      },
      [&](int32_t v, int32_t depth) {
        line.assign(static_cast<size_t>(2 * depth + 1), ' ');
        line += '*';
        line += IntStrW(v, NumberWidth);
        out.writeLine(line);
      });
}

bool WriteHierarchyFile(kazhi H, const std::string& fileName) {
  if (!H || !ConfirmFileSize(*H, ChosenWriteEncoding() == WriteEncoding::CodePage)) return false;
  return WriteObjectStandalone(kWriteTitle, fileName, ".hie", 'H', kHierarchyKeywords.write, H,
                               [&](TextFileWriter& out) { WriteHierarchyNodes(out, H->k); });
}

bool WriteHierarchyFile(kazhi H, TextFileWriter& out) {
  if (!H || !ConfirmFileSize(*H, out.encoding() == WriteEncoding::CodePage)) return false;
  return WriteObjectSection(kWriteTitle, "*Hierarchy ", H, out,
                            [&](TextFileWriter& o) { WriteHierarchyNodes(o, H->k); });
}

}  // namespace omrex
