#include "netops/time_events.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "netops/temporal.h"

namespace omrex {
namespace {

// The last of the given characters in text, '\0' when none occurs.
char LastOf(const std::string& text, std::string_view chars) {
  const size_t at = text.find_last_of(chars);
  return at == std::string::npos ? '\0' : text[at];
}

// Closes a vertex record at the end of the file: "-*" when its last interval is open, then
// "]" unless it ends with one.
void CloseVertexRecord(std::string& text) {
  if (LastOf(text, ",-[") != '-') text += "-*";
  if (text.empty() || text.back() != ']') text += "]";
}
void CloseLineRecord(std::string& text) {
  const char last = LastOf(text, ",-[]");
  if (last != '-' && last != ']') text += "-*";
  if (text.empty() || text.back() != ']') text += "]";
}

class TimeEventsReader {
 public:
  TimeEventsReader(kaz N, bool unescape, int32_t files, double threshold, int64_t lineBudget)
      : N_(N), unescape_(unescape), threshold_(threshold), lineBudget_(lineBudget) {
    map_.resize(static_cast<size_t>(files) + 1);
    for (int32_t i = 0; i <= files; ++i) map_[i] = i;
    version_ = files;
  }

  int64_t Skipped() const { return skipped_; }
  int64_t NotAdded() const { return notAdded_; }
  int64_t NeverAdded() const { return neverAdded_; }
  // The read stopped: a time out of range (badLine) or lines past the budget (linesAsked).
  bool Failed() const { return failed_; }
  const std::string& BadLine() const { return badLine_; }
  int64_t LinesAsked() const { return linesAsked_; }

  void Line(std::string_view line) {
    if (line.size() < 2) return;
    const char c0 = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    const char c1 = static_cast<char>(std::toupper(static_cast<unsigned char>(line[1])));
    line_ = line;
    pos_ = 4;  // positions count from 1: numbers start at the fourth character
    relation_ = 1;
    const std::string code{c0, c1};
    auto lineEvent = [&] {
      if (line.size() > 2 && line[2] == ':') relation_ = Int();
    };
    if (code == "TI" || code == "TE") {
      std::string_view token;
      NextTokenPunct(line_, pos_, token);
      time_ = ValInt64(token);
      after_ = code == "TE" ? 1 : 0;
      // Both ends an event may write, the opening and the closing time, must be times.
      if (std::abs(Closing()) > kLargestTimePoint || std::abs(Opening()) > kLargestTimePoint) {
        failed_ = true;
        badLine_ = std::string(line);
      }
    } else if (code == "AV") {
      AddVertex();
    } else if (code == "HV" || code == "DV" || code == "SV") {
      const int32_t v = Mapped(Int());
      if (v == 0) return;
      // A vertex not added yet has no interval to hide, show or end.
      if (!Added(v)) {
        ++notAdded_;
        return;
      }
      std::string& d = Description(v);
      if (code == "SV")
        d += "," + Int64Str(Opening());
      else
        d += "-" + Int64Str(Closing()) + (code == "DV" ? "]" : "");
    } else if (code == "CV") {
      ChangeVertex();
    } else if (code == "AE" || code == "AA" || code == "AP") {
      lineEvent();
      AddLines(code[1]);
    } else if (code == "HE" || code == "HA" || code == "DE" || code == "DA" || code == "SE" ||
               code == "SA") {
      lineEvent();
      int32_t i = 0, j = 0;
      if (!Ends(i, j)) return;
      const linesp l = Open(i, j, code[1] == 'E');
      if (!l) return;
      if (code[0] == 'S')
        Label(l) += "," + Int64Str(Opening());
      else
        Label(l) += "-" + Int64Str(Closing()) + (code[0] == 'D' ? "]" : "");
    } else if (code == "CE" || code == "CA") {
      lineEvent();
      ChangeLine(code[1] == 'E');
    } else if (code == "CT") {
      lineEvent();
      ChangeType();
    } else if (code == "CD") {
      lineEvent();
      ChangeDirection();
    } else if (code == "DP" || code == "PE") {
      lineEvent();
      PairEvent(code == "PE");
    } else if (code == "EP") {
      lineEvent();
      EdgeToPair();
    }
  }

  // Cuts the versions no CV line made and closes every record still open; a vertex no AV
  // line added gets the empty record.
  void Finish() {
    DropUnmadeVersions();
    for (int32_t v = 1; v <= N_->dimen; ++v) {
      std::string& record = Description(v);
      if (record.empty()) {
        record = " []";
        ++neverAdded_;
      } else {
        CloseVertexRecord(record);
      }
    }
    ForEachLine(N_, [&](linesp l) { CloseLineRecord(Label(l)); });
  }

 private:
  int64_t Opening() const { return time_ + after_; }
  int64_t Closing() const { return time_ + after_ - 1; }

  // The vertices after the last version made have no lines: the CV lines counted for them
  // named vertices outside the file.
  void DropUnmadeVersions() {
    const int32_t made = version_;
    if (made >= N_->dimen) return;
    for (int32_t v = made + 1; v <= N_->dimen; ++v) ReleaseVertexData(N_->vd[v]);
    N_->vd.resize(static_cast<size_t>(made) + 1);
    N_->vl.resize(static_cast<size_t>(made) + 1);
    N_->dimen = made;
    NetworkChanged(N_);
  }
  // Counts lines about to be made; false (the read stops) past the budget.
  bool Budget(int64_t more) {
    made_ += more;
    if (lineBudget_ < 0 || made_ <= lineBudget_) return true;
    failed_ = true;
    linesAsked_ = made_;
    return false;
  }

  int32_t Int() {
    std::string_view token;
    NextTokenPunct(line_, pos_, token);
    return ValIntB(token);
  }
  // A file vertex as the network vertex that stands for it now; 0 (the event is skipped)
  // outside the file's vertices.
  int32_t Mapped(int32_t i) {
    if (i < 1 || static_cast<size_t>(i) >= map_.size()) {
      ++skipped_;
      return 0;
    }
    return map_[i];
  }
  bool Ends(int32_t& i, int32_t& j) {
    i = Mapped(Int());
    if (i == 0) return false;
    j = Mapped(Int());
    return j != 0;
  }
  // The rest of the line from the blank that ended the last item.
  std::string Rest() const {
    if (pos_ > line_.size()) return {};
    return Text(line_.substr(pos_ - 1));
  }
  std::string Text(std::string_view s) const {
    return unescape_ ? EntityUnescape(s) : std::string(s);
  }
  // A value word, when one follows and converts; otherwise the position stays.
  bool Value(double& v) {
    const size_t keep = pos_;
    std::string_view word;
    NextFieldNum(line_, pos_, word);
    long double x = 0;
    if (!word.empty() && TryValExt(word, x)) {
      v = static_cast<double>(x);
      return true;
    }
    pos_ = keep;
    return false;
  }
  bool AboveThreshold(double v) const { return std::abs(v) > threshold_; }

  // A vertex has a time record once an AV or CV line made one; until then its description
  // stays empty.
  bool Added(int32_t v) const {
    const datav* d = N_->vd[v];
    return d->opis && !d->opis->empty();
  }
  std::string& Description(int32_t v) {
    datav* d = N_->vd[v];
    if (!d->opis) d->opis = std::make_shared<std::string>();
    return *d->opis;
  }
  static std::string& Label(linesp l) {
    if (!l->opis) l->opis = InternLineLabel("", false);
    return l->opis->op;
  }
  linesp NewLine(int32_t from, int32_t to, bool edge, double v, const std::string& label) {
    if (!Budget(1)) return nullptr;
    return AddLine(N_, LineSpec{.from = from,
                                .to = to,
                                .mark = -1,
                                .relation = relation_,
                                .value = v,
                                .edge = edge,
                                .labelRecord = InternLineLabel(label, false)});
  }
  // The open edge i-j or arc i->j of the event's relation.
  linesp Open(int32_t i, int32_t j, bool edge) const {
    return FindLineByRelationPlain(N_, LineKey{.u = i, .v = j, .forward = true, .edge = edge},
                                   relation_);
  }

  // Coordinates (when a digit follows the label) and the description of an AV or CV line.
  void VertexCoordinates(int32_t v, double defaultZ) {
    datav* d = N_->vd[v];
    size_t at = pos_ - 1;
    while (at < line_.size() && (line_[at] == ' ' || line_[at] == '\t')) ++at;
    if (at < line_.size() && std::isdigit(static_cast<unsigned char>(line_[at]))) {
      std::string_view word;
      NextFieldNum(line_, pos_, word);
      d->x = ValExt(word);
      NextFieldNum(line_, pos_, word);
      d->y = ValExt(word);
      d->z = defaultZ;
      double z = 0;
      if (Value(z)) d->z = z;
    }
    const std::string_view rest = pos_ > line_.size() ? std::string_view() : line_.substr(pos_ - 1);
    d->opis = std::make_shared<std::string>(std::string(rest) + " [" + Int64Str(Opening()));
  }

  void AddVertex() {
    const int32_t v = Int();
    if (v < 1 || v > N_->dimen) {
      ++skipped_;
      return;
    }
    std::string_view label;
    NextField(line_, pos_, label);
    datav* d = N_->vd[v];
    d->id = Text(label);
    d->koord.clear();
    VertexCoordinates(v, 0.5);
  }

  void ChangeVertex() {
    const int32_t i = Int();
    const int32_t l = Mapped(i);
    if (l == 0 || version_ >= N_->dimen) {
      if (l != 0) ++skipped_;
      return;
    }
    const int32_t k = ++version_;
    datav* d = N_->vd[k];
    const datav* old = N_->vd[l];
    d->id = N_->vd[i]->id;
    d->x = old->x;
    d->y = old->y;
    d->z = old->z;
    d->koord.clear();
    VertexCoordinates(k, old->z);
    std::vector<linesp> at;
    ForEachLineAt(N_, l, ModeAll, [&](linesp p) { at.push_back(p); });
    if (!Budget(static_cast<int64_t>(at.size()))) return;
    // The old version ends here, unless it never began.
    if (Added(l)) {
      std::string& record = Description(l);
      if (LastOf(record, ",-[") != '-') record += "-" + Int64Str(Closing());
    }
    for (linesp p : at) {
      std::string& label = Label(p);
      const char last = LastOf(label, ",-[]");
      if (last == '-') {
        label += "]";
      } else if (last == ',' || last == '[') {
        label += "-" + Int64Str(Closing()) + "]";
        int32_t tail = 0, head = 0;
        ArcEnds(p, tail, head);
        if (tail == l) tail = k;
        if (head == l) head = k;
        AddLine(N_, LineSpec{.from = tail,
                             .to = head,
                             .mark = -static_cast<int32_t>(p->k),
                             .relation = p->nnum,
                             .value = p->val,
                             .edge = static_cast<bool>(p->edge),
                             .labelRecord = InternLineLabel(
                                 TextBeforeTimeRecord(label) + " [" + Int64Str(Opening()), false)});
      }
    }
    NetworkChanged(N_);
    map_[i] = k;
  }

  void AddLines(char kind) {
    int32_t i = 0, j = 0;
    if (!Ends(i, j)) return;
    double v = 1.0;
    Value(v);
    if (!AboveThreshold(v)) return;
    const std::string label = Rest() + " [" + Int64Str(Opening());
    NewLine(i, j, kind == 'E', v, label);
    if (kind == 'P') NewLine(j, i, false, v, label);
  }

  void Close(linesp l) {
    Label(l) += "-" + Int64Str(Closing()) + "]";
    NetworkChanged(N_);
  }

  void ChangeLine(bool edge) {
    int32_t i = 0, j = 0;
    if (!Ends(i, j)) return;
    const linesp l = Open(i, j, edge);
    if (!l) return;
    Close(l);
    double v = 1.0;
    const size_t keep = pos_;
    std::string_view word;
    NextFieldNum(line_, pos_, word);
    if (!word.empty()) {
      long double x = 0;
      v = TryValExt(word, x) ? static_cast<double>(x) : l->val;
      if (!TryValExt(word, x)) pos_ = keep;
    } else {
      pos_ = keep;
    }
    if (AboveThreshold(v)) NewLine(i, j, edge, v, Rest() + " [" + Int64Str(Opening()));
  }

  void ChangeType() {
    int32_t fi = 0, fj = 0;
    const size_t keep = pos_;
    fi = Int();
    fj = Int();
    pos_ = keep;
    int32_t i = 0, j = 0;
    if (!Ends(i, j)) return;
    linesp l = Open(i, j, true);
    if (!l) l = Open(i, j, false);
    if (!l) return;
    const bool wasEdge = l->edge;
    Close(l);
    const std::string label = TextBeforeTimeRecord(LineLabelText(l)) + " [" + Int64Str(Opening());
    if (fi < fj)
      NewLine(i, j, !wasEdge, l->val, label);
    else
      NewLine(j, i, !wasEdge, l->val, label);
  }

  void ChangeDirection() {
    int32_t i = 0, j = 0;
    if (!Ends(i, j)) return;
    const linesp l = Open(i, j, false);
    if (!l) return;
    Close(l);
    NewLine(j, i, false, l->val,
            TextBeforeTimeRecord(LineLabelText(l)) + " [" + Int64Str(Opening()));
  }

  // The label of a line made by PE or EP: the rest of the line when longer than two
  // characters, else the old line's text.
  std::string PairLabel(const linesp old) const {
    std::string rest = Rest();
    if (rest.size() <= 2) rest = TextBeforeTimeRecord(LineLabelText(old));
    return rest + " [" + Int64Str(Opening());
  }

  void PairEvent(bool toEdge) {
    int32_t i = 0, j = 0;
    if (!Ends(i, j)) return;
    const linesp a = Open(i, j, false);
    const linesp b = Open(j, i, false);
    if (!a || !b || a == b) return;
    Close(a);
    Close(b);
    if (!toEdge) return;
    double v = a->val;
    Value(v);
    if (AboveThreshold(v)) NewLine(i, j, true, v, PairLabel(a));
  }

  void EdgeToPair() {
    int32_t i = 0, j = 0;
    if (!Ends(i, j)) return;
    const linesp e = Open(i, j, true);
    if (!e) return;
    Close(e);
    double v = e->val;
    Value(v);
    if (!AboveThreshold(v)) return;
    const std::string label = PairLabel(e);
    NewLine(i, j, false, v, label);
    NewLine(j, i, false, v, label);
  }

  kaz N_;
  bool unescape_;
  double threshold_;
  std::vector<int32_t> map_;
  int32_t version_ = 0;
  int64_t time_ = 1, after_ = 0;
  int64_t lineBudget_;
  int64_t made_ = 0;  // lines made or about to be
  int64_t neverAdded_ = 0;
  bool failed_ = false;
  std::string badLine_;
  int64_t linesAsked_ = 0;
  int32_t relation_ = 1;
  std::string_view line_;
  size_t pos_ = 1;
  int64_t skipped_ = 0;
  int64_t notAdded_ = 0;
};

// A line of the file as UTF-8.
std::string_view Decoded(TextFileReader& in, std::string_view raw, std::string& buffer) {
  if (in.hasBom() || in.encoding() == TextEncoding::Utf8) return raw;
  buffer = Cp1252ToUtf8(raw);
  return buffer;
}

}  // namespace

TimeEventsHeader ScanTimeEvents(TextFileReader& in) {
  // The number of the file's vertices and of the versions CV lines make.
  TimeEventsHeader h;
  std::string buffer;
  std::string_view raw;
  while (in.getLine(raw)) {
    const std::string_view line = Decoded(in, raw, buffer);
    if (line.size() >= 9) {
      std::string head(line.substr(0, 9));
      for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (head == "*VERTICES") {
        size_t pos = 10;  // after "*Vertices" (positions count from 1)
        std::string_view token;
        NextTokenPunct(line, pos, token);
        h.files = ValIntB(token);
        continue;
      }
    }
    if (line.size() >= 2 && std::toupper(static_cast<unsigned char>(line[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(line[1])) == 'V')
      ++h.versions;
  }
  return h;
}

TimeEventsRead ReadTimeEvents(TextFileReader& in, kaz N, int32_t files, double threshold,
                              const std::function<void(int64_t lines)>& progress,
                              int64_t lineBudget) {
  TimeEventsRead r;
  TimeEventsReader reader(N, !in.hasBom(), files, threshold, lineBudget);
  in.rewind();
  std::string buffer;
  std::string_view raw;
  while (in.getLine(raw)) {
    ++r.lines;
    if (r.lines % 3000 == 0 && progress) progress(r.lines);
    reader.Line(Decoded(in, raw, buffer));
    if (reader.Failed()) {
      r.failed = true;
      r.badLine = reader.BadLine();
      r.linesAsked = reader.LinesAsked();
      return r;
    }
  }
  reader.Finish();
  NetworkChanged(N);
  r.skipped = reader.Skipped();
  r.notAdded = reader.NotAdded();
  r.neverAdded = reader.NeverAdded();
  return r;
}

namespace {

// One event of the writer: at time point t, in the start (0) or end (1) pass, of a vertex
// (group 0) or a line (group 1) with its index in vertex or ring order.
struct TimeEvent {
  int32_t t;
  uint8_t pass;
  uint8_t group;
  bool first;  // the object's first interval (AV, AE, AA rather than SV, SE, SA)
  int64_t index;
  auto Key() const { return std::tuple(t, pass, group, index); }
};

void CollectEvents(const TimeIntervalLists& lists, uint8_t group, size_t from, int32_t last,
                   std::vector<TimeEvent>& out) {
  for (size_t k = from; k < lists.size(); ++k) {
    const IntervalNode* head = lists[k]->Head();
    for (const IntervalNode* q = head; q; q = q->next) {
      if (q->lo >= 1 && q->lo <= last && IntervalStartingAt(q->lo, head) == q)
        out.push_back({q->lo, 0, group, q == head, static_cast<int64_t>(k)});
      if (q->hi != MissingValue && q->hi >= 1 && q->hi <= last && IntervalEndingAt(q->hi, head) == q)
        out.push_back({q->hi, 1, group, false, static_cast<int64_t>(k)});
    }
  }
}

// A padded number field, with a blank in front when it fills its width.
std::string Field(double x) {
  std::string s = RealStr(x, 10, 4);
  if (!s.empty() && s[0] != ' ') s.insert(s.begin(), ' ');
  return s;
}

}  // namespace

void WriteTimeEvents(const net1& N, bool escape, const std::function<void(const std::string&)>& line) {
  line("*Vertices " + IntStr(N.dimen));
  line("*Events");
  const TimeIntervalLists vertexLists = VertexTimeIntervalLists(N);
  const TimeIntervalLists lineLists = LineTimeIntervalLists(N);
  int32_t last = 0;
  ExtendLastTimePoint(vertexLists, last);
  ExtendLastTimePoint(lineLists, last);
  // Only the time points where something starts or ends are visited, in the order of the
  // passes: starts then ends, vertices then lines, each in vertex or ring order.
  std::vector<TimeEvent> events;
  CollectEvents(vertexLists, 0, 1, last, events);
  CollectEvents(lineLists, 1, 0, last, events);
  std::sort(events.begin(), events.end(),
            [](const TimeEvent& a, const TimeEvent& b) { return a.Key() < b.Key(); });
  std::vector<const lines*> ring;
  ring.reserve(lineLists.size());
  ForEachLine(&N, [&](const lines* l) { ring.push_back(l); });
  auto lineEnds = [](const lines* l) {
    int32_t first = l->i, second = l->j;
    if (!l->edge) ArcEnds(l, first, second);
    const std::string relation = l->nnum == 1 ? " " : ":" + IntStr(l->nnum) + " ";
    return relation + IntStr(first) + " " + IntStr(second);
  };
  auto text = [&](std::string_view s) { return escape ? EntityEscape(s) : std::string(s); };
  int32_t openT = -1;
  int openPass = -1;
  for (const TimeEvent& e : events) {
    if (e.t != openT || e.pass != openPass) {
      line((e.pass == 0 ? "TI " : "TE ") + IntStr(e.t));
      openT = e.t;
      openPass = e.pass;
    }
    if (e.group == 0) {
      const auto v = static_cast<int32_t>(e.index);
      const datav* d = N.vd[v];
      if (e.pass == 1) {
        line("HV " + IntStr(v));
      } else if (!e.first) {
        line("SV " + IntStr(v));
      } else {
        std::string description = TextBeforeTimeRecord(VertexDescriptionText(N, v));
        if (!description.empty() && description[0] != ' ') description.insert(description.begin(), ' ');
        line("AV " + IntStr(v) + " \"" + text(d->id) + "\" " + Field(d->x) + Field(d->y) +
                      Field(d->z) + description);
      }
    } else {
      const lines* l = ring[static_cast<size_t>(e.index)];
      const char kind = l->edge ? 'E' : 'A';
      if (e.pass == 1) {
        line(std::string("H") + kind + lineEnds(l));
      } else if (!e.first) {
        line(std::string("S") + kind + lineEnds(l));
      } else {
        // A label that does not begin with a blank would run into the value.
        std::string label = text(TextBeforeTimeRecord(LineLabelText(l)));
        if (!label.empty() && label[0] != ' ') label.insert(label.begin(), ' ');
        line(std::string("A") + kind + lineEnds(l) + " " + RealStr(l->val, 0, 4) + label);
      }
    }
  }
}

}  // namespace omrex
