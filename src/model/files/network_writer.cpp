/*
 * Saves a network as text, either in the layouts built in here (arcs and edges, neighbour lists,
 * matrices) or through a writer registered for another format. SaveNetwork first settles the
 * first-mode size and the range of relation numbers, then picks the output: a file of its own or
 * one that is already open. For the built-in layouts it drives NetworkFileWriter in file order:
 * header, vertex lines, then the lines of the network split by relation. The methods of that class
 * build each text line in one shared buffer. The table of registered writers lasts for the whole
 * run, so a foreign format must be registered before a save asks for it.
 */
#include "model/files/network_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/core/program_state.h"
#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/object_file_logs.h"

namespace omrex {

namespace {

// Tested after a neighbour has been added, so a list line can run past this length by part of one
// entry.
constexpr size_t kListLineLimit = 240;
// Labels shorter than this are padded so that the coordinates line up; longer ones are kept whole
// and push the coordinates right.
constexpr int kLabelField = 35;
constexpr double kProgressSeconds = 10.0;

// ---------------------------------------------------------------- foreign writers

using WriterTable = std::array<std::optional<NetworkFormatWriter>, NetworkSaveFormatCount>;

// The table is built at the first call, so a writer can be registered even from the static
// initialisation of another source file.
WriterTable& Writers() {
  static WriterTable table;
  return table;
}

// Formats that need no registered writer. UcinetDl is not among them: its registered writer runs
// first, and the matrices are added afterwards in SaveNetwork.
bool IsOwnFormat(NetworkSaveFormat code) {
  switch (code) {
    case NetworkSaveFormat::ArcsEdges:
    case NetworkSaveFormat::Lists:
    case NetworkSaveFormat::ListsMinimal:
    case NetworkSaveFormat::ValuedMatrix:
    case NetworkSaveFormat::BinaryMatrix:
      return true;
    default:
      return false;
  }
}

// UcinetDl counts here because its cells also come from Matrices, so the size question applies to
// it too.
bool IsMatrixFormat(NetworkSaveFormat code) {
  return code == NetworkSaveFormat::ValuedMatrix || code == NetworkSaveFormat::BinaryMatrix ||
         code == NetworkSaveFormat::UcinetDl;
}

// Formats written in the code page whatever the Options say.
bool IsCodePageFormat(NetworkSaveFormat code) {
  switch (code) {
    case NetworkSaveFormat::Vega:
    case NetworkSaveFormat::BallAndStick:
    case NetworkSaveFormat::GraphmlMinimal:
    case NetworkSaveFormat::GraphmlComplete:
    case NetworkSaveFormat::OreGedcom:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- number fields

// A number field of width characters with decimals, preceded by a blank when it fills
// its field, so that it never fuses with the field before it.
void AppendNumberField(std::string& s, double x, int width, int decimals) {
  // With width 10 and 4 decimals, 12345.6789 takes all ten characters and gets an extra blank in
  // front, while 0.5 already starts with padding and gets none.
  const std::string t = RealStr(x, width, decimals);
  if (t.empty() || t[0] != ' ') s += ' ';
  s += t;
}

void AppendIntW(std::string& s, int32_t v, int width) { s += IntStrW(v, width); }

// Number of decimal digits of n >= 0.
int DecimalDigits(int64_t n) {
  // Starting at 1 makes zero one digit long; 9999 passes the loop three times and gives 4.
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// ---------------------------------------------------------------- grouping by relation

// Calls write(relation, visit) for the relations of the items, ascending, where visit(f)
// calls f(item) for the items of that relation in the order walk produced them.
// walk(emit) calls emit(relation, item) for every item. A network of one relation is
// streamed without storing the items (visit may then give no item at all); otherwise the
// items are bucketed once (two walks and one array of items).
template <class Item, class Walk, class Write>
void GroupByRelation(const RelationRange& range, Walk&& walk, Write&& write) {
  // The relation number passed to emit is ignored here, so the range must really cover the items
  // walked. As write is called even when no item follows, callers hold back their section header
  // until the first item arrives.
  if (range.min == range.max) {
    write(range.min, [&](auto&& f) { walk([&](int32_t, const Item& item) { f(item); }); });
    return;
  }
  // Count the items of each relation.
  std::unordered_map<int32_t, size_t> slot;
  std::vector<int32_t> relations;
  std::vector<size_t> counts;
  int32_t lastRelation = 0;
  size_t lastSlot = SIZE_MAX;
  // Gives the bucket number of a relation, adding a bucket at first sight. The last answer is
  // remembered, so a run of items of the same relation costs one hash lookup; SIZE_MAX marks that
  // nothing is remembered yet.
  auto slotOf = [&](int32_t r) -> size_t {
    if (lastSlot != SIZE_MAX && r == lastRelation) return lastSlot;
    auto [it, added] = slot.try_emplace(r, relations.size());
    if (added) {
      relations.push_back(r);
      counts.push_back(0);
    }
    lastRelation = r;
    lastSlot = it->second;
    return lastSlot;
  };
  walk([&](int32_t r, const Item&) { ++counts[slotOf(r)]; });
  if (relations.empty()) return;
  // Ascending relation order and the start of each relation's bucket.
  std::vector<size_t> order(relations.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return relations[a] < relations[b]; });
  // Both arrays are indexed by bucket number, not by rank. If relation 3 is met before relation 1,
  // with 2 and 4 items, relation 1 gets positions 0 to 3 and relation 3 gets 4 and 5.
  std::vector<size_t> start(relations.size() + 1, 0), next(relations.size());
  size_t total = 0;
  for (size_t k : order) {
    start[k] = total;
    next[k] = total;
    total += counts[k];
  }
  // Item needs a default constructor and assignment, since the array is made first and filled out
  // of order.
  std::vector<Item> items(total);
  lastSlot = SIZE_MAX;
  // This walk must produce the same items as the counting walk, otherwise a bucket would spill
  // into its neighbour. Moving next forward one place per item keeps the walk's order inside each
  // bucket.
  walk([&](int32_t r, const Item& item) { items[next[slotOf(r)]++] = item; });
  for (size_t k : order) {
    const size_t from = start[k], to = start[k] + counts[k];
    write(relations[k], [&](auto&& f) {
      for (size_t i = from; i < to; ++i) f(items[i]);
    });
  }
}

// ---------------------------------------------------------------- the writer

// Calls f(v, line) for every vertex v in increasing order and the lines of its ring, oldest
// first. The rings of a batch of consecutive vertices are walked side by side, so that their
// memory loads overlap (a plain walk waits for one line record after the other); the calls
// come in the order of a plain walk.
template <class F>
void ForEachRingLine(const net1& N, F&& f) {
  constexpr int kBatch = 16;
  // Vertices are numbered from 1 and entry 0 of vl is not used, so the last usable vertex is the
  // size less one; an empty vl gives -1 and no loop at all.
  const int32_t n = std::min<int32_t>(N.dimen, static_cast<int32_t>(N.vl.size()) - 1);
  std::array<linesp, kBatch> start{}, cursor{};
  std::array<std::vector<linesp>, kBatch> seen;
  for (int32_t first = 1; first <= n; first += kBatch) {
    const int count = static_cast<int>(std::min<int32_t>(kBatch, n - first + 1));
    int active = 0;
    for (int k = 0; k < count; ++k) {
      seen[k].clear();
      start[k] = N.vl[static_cast<size_t>(first + k)];
      // The vertex entry is the end of the walk, not its beginning: the link after it leads to the
      // oldest line. A null entry is a vertex without lines and never becomes active.
      cursor[k] = start[k] ? LinkAt(start[k], first + k) : nullptr;
      if (cursor[k]) ++active;
    }
    while (active > 0) {
      for (int k = 0; k < count; ++k) {
        const linesp p = cursor[k];
        if (!p) continue;
        seen[k].push_back(p);
        // The starting line is recorded before this test, so it comes last and exactly once, also
        // in a ring where it links to itself.
        if (p == start[k]) {
          cursor[k] = nullptr;
          --active;
        } else {
          cursor[k] = LinkAt(p, first + k);
        }
      }
    }
    // The pointers of a whole batch are gathered before f sees the first of them, so f must not
    // delete lines or rearrange rings.
    for (int k = 0; k < count; ++k)
      for (linesp p : seen[k]) f(first + k, p);
  }
}

struct LineKinds {
  bool arcs = false;
  bool edges = false;
};

// Whether the network has arcs and edges; one pass over the network's ring (its records
// lie in insertion order, so the pass is cheap next to a walk of the vertex rings).
LineKinds CountLineKinds(const net1& N) {
  LineKinds k;
  // The conditional yields a reference to one of the two flags, so a single assignment sets the
  // right one.
  ForEachLine(&N, [&](linesp p) { (p->edge ? k.edges : k.arcs) = true; });
  return k;
}

// One neighbour of vertex v. The zero defaults let GroupByRelation allocate entries before filling
// them.
struct ListEntry {
  int32_t v = 0;
  int32_t neighbour = 0;
};

// Writes the parts of one network to an open file. It keeps references to the network and the
// output, so both must outlive it, and it does not open or close the file.
class NetworkFileWriter {
 public:
  NetworkFileWriter(const net1& N, TextFileWriter& out, NetworkSaveFormat code,
                    int32_t firstModeSize, RelationRange relations)
      : N_(N), out_(out), code_(code), firstMode_(firstModeSize), relations_(relations) {
    escape_ = out.encoding() == WriteEncoding::CodePage;
    const bool coordinates = code != NetworkSaveFormat::ListsMinimal && Options().CheckBox12;
    // One more than the digits of the vertex count, so 250 vertices give width 4. Without
    // coordinates the width is 1, which adds no padding.
    numberWidth_ = coordinates ? DecimalDigits(std::max(N.dimen, 0)) + 1 : 1;
    // Line ends are padded up to 10000 vertices; beyond that the width 0 writes bare numbers.
    lineEndWidth_ = N.dimen <= 10000 ? numberWidth_ : 0;
    writeCoordinates_ = coordinates;
    line_.reserve(512);
  }

  void Header();
  void VertexLines();
  void ArcsAndEdges();
  void Lists();
  void Matrices(bool withHeaders, bool binary);

 private:
  // Label, description and relation-label texts as the file holds them.
  std::string FileText(std::string_view s) const {
    return escape_ ? EntityEscape(s) : std::string(s);
  }
  // The keyword line of a section of relation k.
  std::string SectionHeader(std::string_view keyword, int32_t k) const;
  // Leaves the text in line_, so whoever starts the next line has to clear or overwrite it first.
  void Flush() { out_.writeLine(line_); }

  const net1& N_;
  TextFileWriter& out_;
  NetworkSaveFormat code_;
  int32_t firstMode_;
  RelationRange relations_;
  bool escape_ = false;
  bool writeCoordinates_ = true;
  int numberWidth_ = 1;
  int lineEndWidth_ = 0;
  std::string line_;
};

// Relation 2 labelled likes gives *Arcs :2 "likes", while relation 1 without a label gives the
// bare keyword.
std::string NetworkFileWriter::SectionHeader(std::string_view keyword, int32_t k) const {
  std::string s(keyword);
  const std::string label = RelationLabel(k, N_.mulnet);
  if (k == 1 && label.empty()) return s;
  s += " :";
  s += IntStr(k);
  s += ' ';
  // RelationLabel gives the label between double quotes; a relation without one gets the
  // empty label, which the reader reads back as it reads any header's label.
  std::string_view text(label);
  // The outer quotes are removed because QuotedField may have to choose another quote character
  // after looking at the text. The length test keeps an empty label from being cut out of range.
  if (text.size() >= 2) text = text.substr(1, text.size() - 2);
  s += QuotedField(FileText(text));
  return s;
}

void NetworkFileWriter::Header() {
  line_ = "*Vertices ";
  AppendIntW(line_, N_.dimen, numberWidth_ - 1);
  // The second number appears for a two-mode network alone and tells how many of the vertices,
  // counted from 1, form the first mode.
  if (firstMode_ > 0) {
    line_ += ' ';
    AppendIntW(line_, firstMode_, numberWidth_ - 1);
  }
  Flush();
}

void NetworkFileWriter::VertexLines() {
  if (!Options().SaveVertexLabels) return;
  const double start = NowSeconds();
  LastProgressTime = start;
  const bool complete = Options().CheckBox17;
  // Points to the description of the preceding vertex, so that a repeated one can be left out;
  // null forces the next description to be considered afresh.
  const std::string* previous = nullptr;
  const int32_t n = std::min<int32_t>(N_.dimen, static_cast<int32_t>(N_.vd.size()) - 1);
  for (int32_t v = 1; v <= n; ++v) {
    // The clock is consulted once every 1024 vertices, which keeps the progress check cheap.
    if ((v & 1023) == 0 && ProgressDue(kProgressSeconds))
      ReportLine(" Saving... Time spent: " + ElapsedTimeText(NowSeconds() - start));
    const datav* d = N_.vd[static_cast<size_t>(v)];
    line_.clear();
    // A vertex without a record still gets a line, with its own number as label, so that the
    // numbering in the file has no gap.
    if (!d) {
      if (code_ == NetworkSaveFormat::ListsMinimal) {
        AppendIntW(line_, v, numberWidth_);
        line_ += ' ';
        AppendIntW(line_, v, numberWidth_);
      } else {
        AppendIntW(line_, v, 7);
        AppendIntW(line_, v, 7);
        line_ += " 0.0 0.0 ";
      }
      previous = nullptr;
      Flush();
      continue;
    }
    AppendIntW(line_, v, numberWidth_);
    line_ += ' ';
    const std::string label = FileText(d->id);
    line_ += QuotedField(label);
    if (writeCoordinates_) {
      // Counted in characters rather than bytes, after any entity escaping and without the quotes:
      // a label of 5 characters is followed by 30 blanks.
      const size_t length = CodePointCount(label);
      if (length < kLabelField) line_.append(kLabelField - length, ' ');
      AppendNumberField(line_, d->x, 10, 4);
      AppendNumberField(line_, d->y, 10, 4);
      AppendNumberField(line_, d->z, 10, 4);
      for (double c : d->koord) AppendNumberField(line_, c, 10, 4);
      // Must be static: previous may keep its address after this pass of the loop has ended.
      static const std::string kNone;
      const std::string& description = d->opis ? *d->opis : kNone;
      // Unless complete is set, descriptions A, A, B on successive vertices are written as A,
      // nothing, B.
      if (v == 1 || complete || !previous || description != *previous) {
        if (!description.empty() && description[0] != ' ' && description[0] != '\t')
          line_ += ' ';
        line_ += FileText(description);
      }
      previous = &description;
    }
    Flush();
  }
}

void NetworkFileWriter::ArcsAndEdges() {
  if (!N_.l) return;
  const LineKinds kinds = CountLineKinds(N_);
  for (const bool edges : {false, true}) {
    // Skips a full walk for a kind of line the network does not have.
    if (!(edges ? kinds.edges : kinds.arcs)) continue;
    auto walk = [&](auto&& emit) {
      ForEachLine(&N_, [&](linesp p) {
        if (p->edge == edges) emit(p->nnum, p);
      });
    };
    GroupByRelation<linesp>(relations_, walk, [&](int32_t relation, auto&& visit) {
      bool header = false;
      visit([&](linesp p) {
        // The header is held back until a line arrives, so no section is opened without content.
        if (!header) {
          out_.writeLine(SectionHeader(edges ? "*Edges" : "*Arcs", relation));
          header = true;
        }
        int32_t from = p->i, to = p->j;
        // An arc's direction is settled by ArcEnds; for an edge the stored order of the ends is
        // used as it is.
        if (!edges) ArcEnds(p, from, to);
        line_.clear();
        AppendIntW(line_, from, lineEndWidth_);
        line_ += ' ';
        AppendIntW(line_, to, lineEndWidth_);
        line_ += ' ';
        line_ += LineValueText(p->val);
        if (p->opis && !p->opis->op.empty()) {
          std::string_view text(p->opis->op);
          // The stored text begins with its separating blank.
          if (text[0] == ' ') text.remove_prefix(1);
          line_ += ' ';
          line_ += FileText(text);
        }
        Flush();
      });
    });
  }
}

// Writes neighbours alone: line values and line descriptions do not appear in the list layouts.
void NetworkFileWriter::Lists() {
  if (!N_.l) return;
  const int width = numberWidth_ - 1;
  const LineKinds kinds = CountLineKinds(N_);
  for (const bool edges : {false, true}) {
    if (!(edges ? kinds.edges : kinds.arcs)) continue;
    // Each vertex's lines oldest first: the arcs leaving it, or the edges at their smaller end.
    auto walk = [&](auto&& emit) {
      ForEachRingLine(N_, [&](int32_t v, linesp p) {
        if (p->edge != edges) return;
        const int32_t other = OtherEnd(p, v);
        // An edge is met from both of its ends, so 3-7 is kept at vertex 3 and dropped at 7. An
        // arc is kept just where it leaves the vertex.
        if (edges ? other < v : !LineFitsMode(p, v, ModeOut)) return;
        emit(p->nnum, ListEntry{v, other});
      });
    };
    GroupByRelation<ListEntry>(relations_, walk, [&](int32_t relation, auto&& visit) {
      bool header = false;
      int32_t current = 0;
      line_.clear();
      visit([&](const ListEntry& e) {
        if (!header) {
          out_.writeLine(SectionHeader(edges ? "*Edgeslist" : "*Arcslist", relation));
          header = true;
        }
        // Items arrive grouped by vertex, so a change of v ends the previous vertex's list. Zero
        // is no vertex number, hence the first item always counts as a change.
        if (e.v != current) {
          if (!line_.empty()) Flush();
          line_.clear();
          current = e.v;
        }
        // Also true after a long list was split, so each continuation line starts with the vertex
        // number again.
        if (line_.empty()) AppendIntW(line_, e.v, width);
        line_ += ' ';
        AppendIntW(line_, e.neighbour, width);
        if (line_.size() > kListLineLimit) {
          Flush();
          line_.clear();
        }
      });
      // Writes the list of the last vertex; the buffer is empty if that list was flushed just now
      // for its length.
      if (!line_.empty()) Flush();
      line_.clear();
    });
  }
}

// In a two-mode network the rows are the first mode and the columns the remaining vertices: with
// 10 vertices and a first mode of 4 there are 4 rows and 6 columns, and vertex 5 is column 1. In a
// one-mode network every vertex is both row and column.
void NetworkFileWriter::Matrices(bool withHeaders, bool binary) {
  const int32_t rows = firstMode_ > 0 ? firstMode_ : N_.dimen;
  const int32_t columns = N_.dimen - firstMode_;
  if (rows < 1 || columns < 1) return;
  // Rows past the end of vl are still written, filled with zeros, so each matrix keeps its full
  // number of rows.
  const int32_t lastRow = std::min<int32_t>(rows, static_cast<int32_t>(N_.vl.size()) - 1);
  std::vector<double> cells(static_cast<size_t>(columns) + 1, 0.0);
  auto rowText = [&]() {
    line_.clear();
    for (int32_t c = 1; c <= columns; ++c) {
      const double x = cells[static_cast<size_t>(c)];
      // The test is on the value, so a line of value 0 looks the same as no line.
      if (binary)
        line_ += x != 0.0 ? "1 " : "0 ";
      else
        AppendNumberField(line_, x, 15, 3);
    }
  };
  // Relations without lines: every row is the same row of zeros.
  const int64_t count = relations_.count();
  std::unordered_set<int32_t> usedRelations;
  ForEachLine(&N_, [&](linesp p) { usedRelations.insert(p->nnum); });
  std::string zeroRow;
  // Runs through consecutive relation numbers, so with lines in relations 1 and 4 alone, relations
  // 2 and 3 get matrices of zeros.
  for (int64_t k = 0; k < count; ++k) {
    const int32_t relation = static_cast<int32_t>(relations_.min + k);
    if (withHeaders) out_.writeLine(SectionHeader("*Matrix", relation));
    if (!usedRelations.count(relation)) {
      // Empty means not built yet: there is at least one column here, so a finished row always has
      // text.
      if (zeroRow.empty()) {
        std::fill(cells.begin(), cells.end(), 0.0);
        rowText();
        zeroRow = line_;
      }
      for (int32_t r = 1; r <= rows; ++r) out_.writeLine(zeroRow);
      // Stops after a matrix once the output has failed, instead of formatting all the others for
      // nothing.
      if (!out_.ok()) return;
      continue;
    }
    for (int32_t r = 1; r <= rows; ++r) {
      // The buffer is shared by all rows, so the values of the row before must be cleared.
      std::fill(cells.begin(), cells.end(), 0.0);
      if (r <= lastRow) {
        const linesp start = N_.vl[static_cast<size_t>(r)];
        // Oldest first, so the newest line of a cell wins.
        for (linesp p = FirstLineAtInOrder(start, r, ModeOut); p;
             p = NextLineAtInOrder(start, p, r, ModeOut)) {
          if (p->nnum != relation) continue;
          // Shifts the vertex number to a column number; a line whose other end lies outside the
          // columns is left out by the range test below.
          const int64_t c = int64_t(OtherEnd(p, r)) - firstMode_;
          if (c >= 1 && c <= columns) cells[static_cast<size_t>(c)] = p->val;
        }
      }
      rowText();
      Flush();
    }
    if (!out_.ok()) return;
  }
}

// The relations a matrix save writes: the range of the lines, or relation 1 alone for the
// DL format of a network without lines (so that its file holds one matrix).
RelationRange MatrixRelations(NetworkSaveFormat code, RelationRange range) {
  if (!range.any && code == NetworkSaveFormat::UcinetDl) return RelationRange{1, 1, false};
  return range;
}

// True when the matrices of a save may be written: few enough cells, or the user agrees.
bool ConfirmMatrixSize(const net1* N, NetworkSaveFormat code, RelationRange range,
                       int32_t firstMode) {
  if (!IsMatrixFormat(code)) return true;
  // Without lines these formats end after the vertex section, so there is no matrix to ask about.
  if (!range.any && code != NetworkSaveFormat::UcinetDl) return true;
  const RelationRange written = MatrixRelations(code, range);
  // The product is formed in double because relations times rows times columns can exceed the
  // integer range.
  const double rows = firstMode > 0 ? firstMode : N->dimen;
  const double columns = double(N->dimen) - firstMode;
  const double cells = double(written.count()) * rows * columns;
  if (cells <= MatrixCellsAskLimit) return true;
  return AskYesNo(Int64Str(written.count()) + " matrices of " + IntStr(int32_t(rows)) + " x " +
                  IntStr(int32_t(columns)) + " cells. Still want to continue?");
}

}  // namespace

// ---------------------------------------------------------------- public routines

std::string_view NetworkSaveExtension(NetworkSaveFormat code) {
  switch (code) {
    case NetworkSaveFormat::Vega:
      return ".vgr";
    case NetworkSaveFormat::ValuedMatrix:
    case NetworkSaveFormat::BinaryMatrix:
      return ".mat";
    case NetworkSaveFormat::BallAndStick:
      return ".bs";
    case NetworkSaveFormat::UcinetDl:
      return ".dat";
    case NetworkSaveFormat::GraphmlMinimal:
    case NetworkSaveFormat::GraphmlComplete:
      return ".xml";
    case NetworkSaveFormat::OreGedcom:
      return ".ged";
    default:
      return ".net";
  }
}

std::string NetworkSaveFileName(const std::string& name, NetworkSaveFormat code) {
  return WithDefaultExtension(name, NetworkSaveExtension(code), ExtensionRule::NoShortExtension);
}

RelationRange NetworkRelationRange(const net1* N) {
  RelationRange r;
  if (!N) return r;
  ForEachLine(N, [&](linesp p) {
    // The first line sets both bounds, so the defaults never widen the range. A network without
    // lines keeps any false, which callers test before relying on the bounds.
    if (!r.any) {
      r.min = r.max = p->nnum;
      r.any = true;
    } else {
      r.min = std::min(r.min, p->nnum);
      r.max = std::max(r.max, p->nnum);
    }
  });
  return r;
}

// Zero means the network is saved as one-mode. The stored size counts just when it lies strictly
// between 0 and the vertex count and the lines really are two-mode.
int32_t SavedFirstModeSize(const net1* N) {
  if (!N || N->dimen2 <= 0 || N->dimen2 >= N->dimen) return 0;
  return IsTwoModeLines(N) ? N->dimen2 : 0;
}

// Takes the first quote character that does not occur in the text, so 5" pipe is put between
// single quotes and stays unchanged. If all of them occur, double quotes are used and those inside
// become single quotes, which alters the text.
std::string QuotedField(std::string_view text) {
  static constexpr std::string_view kQuotes = "\"'|~^!$%*+:;=?@`_#&<>{}";
  for (char q : kQuotes)
    if (text.find(q) == std::string_view::npos) {
      std::string s;
      s.reserve(text.size() + 2);
      s += q;
      s += text;
      s += q;
      return s;
    }
  std::string s = "\"";
  for (char c : text) s += c == '"' ? '\'' : c;
  s += '"';
  return s;
}

std::string LineValueText(double v) {
  const double a = std::fabs(v);
  // Small and huge values go to exponent form, as nine decimals would lose most digits of
  // 0.0000012. Zero is excluded and is written as a whole number below.
  if ((a > 0 && a < 0.001) || a > 1e15) return ExponentText(v, 14, 1);
  // Whole values are written without decimals, so 2.0 becomes 2; the tolerance also accepts values
  // a rounding error above a whole number.
  if (std::fabs(v - std::trunc(v)) < 1e-14) return RealStr(v, 0, 0);
  return RealStr(v, 0, 9);
}

void RegisterNetworkSaveFormat(NetworkSaveFormat code, NetworkFormatWriter writer) {
  const size_t slot = static_cast<size_t>(code);
  // A code out of range or a built-in format is ignored without notice; registering a foreign
  // format again replaces its writer.
  if (slot >= Writers().size() || IsOwnFormat(code)) return;
  Writers()[slot] = std::move(writer);
}

void UnregisterNetworkSaveFormat(NetworkSaveFormat code) {
  const size_t slot = static_cast<size_t>(code);
  if (slot < Writers().size()) Writers()[slot].reset();
}

// With Standalone the save opens, closes and logs a file of its own, and sectionFile is not used.
// Otherwise it adds a section to sectionFile, or to the common output if that is null; that file
// must already be open and stays open for the caller.
bool SaveNetwork(const net1* Network, const std::string& FileName, NetworkSaveFormat Code,
                 bool Standalone, TextFileWriter* sectionFile) {
  if (!Network) return false;
  const size_t slot = static_cast<size_t>(Code);
  // The range test has to come first, since the slot indexes the table right after it.
  if (slot >= Writers().size() || (!IsOwnFormat(Code) && !Writers()[slot])) {
    return WarnAndFail("I do not understand that format!");
  }
  const net1& N = *Network;
  const int32_t firstMode = SavedFirstModeSize(Network);
  const RelationRange range = NetworkRelationRange(Network);
  // Asked before a file is opened, so a refusal leaves existing files untouched.
  if (!ConfirmMatrixSize(Network, Code, range, firstMode)) return false;

  std::string name = FileName;
  TextFileWriter standaloneFile;
  TextFileWriter* out = sectionFile ? sectionFile : &OutputWriter();
  bool ok = true;
  if (Standalone) {
    name = NetworkSaveFileName(FileName, Code);
    const WriteEncoding encoding =
        IsCodePageFormat(Code) ? WriteEncoding::CodePage : ChosenWriteEncoding();
    UnicodeFile = encoding != WriteEncoding::CodePage;
    const WriteResult opened = OpenRetried(standaloneFile, name, encoding);
    if (!opened) return FailNotWritten(name, opened);
    BeginReport("Saving network to file   ---    " + name);
    out = &standaloneFile;
  } else {
    if (!out->isOpen()) return false;
    name = out->fileName();
    const std::string title = ListEntryTitle(N.vsebina);
    out->writeLine("*Network " +
                   (out->encoding() == WriteEncoding::CodePage ? EntityEscape(title) : title));
  }

  if (IsOwnFormat(Code)) {
    // Built after the output has been opened, because the constructor takes the escaping rule from
    // its encoding.
    NetworkFileWriter w(N, *out, Code, firstMode, range);
    w.Header();
    w.VertexLines();
    switch (Code) {
      case NetworkSaveFormat::ArcsEdges:
        w.ArcsAndEdges();
        break;
      case NetworkSaveFormat::Lists:
      case NetworkSaveFormat::ListsMinimal:
        w.Lists();
        break;
      default:
        if (range.any) w.Matrices(true, Code == NetworkSaveFormat::BinaryMatrix);
        break;
    }
  } else {
    NetworkWriteContext context;
    context.Network = Network;
    context.Out = out;
    context.FileName = name;
    context.Code = Code;
    context.Standalone = Standalone;
    context.FirstModeSize = firstMode;
    // The same range is used for the matrices below, so what the registered writer announces can
    // agree with what follows.
    context.Relations = MatrixRelations(Code, range);
    ok = (*Writers()[slot])(context);
    // The registered writer has written its part by now; the valued matrices follow it without a
    // header line between them.
    if (ok && Code == NetworkSaveFormat::UcinetDl) {
      NetworkFileWriter w(N, *out, Code, firstMode, context.Relations);
      w.Matrices(false, false);
    }
  }

  if (!Standalone) return ok && out->ok();
  if (!ok) {
    standaloneFile.discard();  // the old file stays
    EndInfoReport();
    return false;
  }
  // Closing comes before the log entry, so a save that fails at this last step is reported as not
  // written and is not logged.
  const WriteResult closed = standaloneFile.close();
  if (!closed) return FailNotWritten(name, closed);
  WriteSessionLog(
      NetworkWriteLog{N.oznaka_tabele, name, static_cast<int32_t>(Code), N.dimen}.Format());
  EndReport();
  return true;
}

}  // namespace omrex
