#include "netops/temporal.h"

#include <algorithm>
#include <unordered_map>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

const std::string kNoText;

std::unique_ptr<IntervalList> ParsedRecord(const std::string& text) {
  return std::make_unique<IntervalList>(text);
}

}  // namespace

const std::string& LineLabelText(const lines* l) { return l->opis ? l->opis->op : kNoText; }

const std::string& VertexDescription(const net1& N, int32_t v) {
  const datav* d = static_cast<size_t>(v) < N.vd.size() ? N.vd[v] : nullptr;
  return d && d->opis ? *d->opis : kNoText;
}

std::string TextBeforeTimeRecord(std::string_view text) {
  const size_t bracket = text.find('[');
  if (bracket == std::string_view::npos) return std::string(text);
  size_t end = bracket;
  if (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

TimeIntervalLists VertexTimeIntervalLists(const net1& N) {
  TimeIntervalLists lists(static_cast<size_t>(N.dimen) + 1);
  lists[0] = std::make_unique<IntervalList>();
  for (int32_t v = 1; v <= N.dimen; ++v) lists[v] = ParsedRecord(VertexDescription(N, v));
  return lists;
}

TimeIntervalLists LineTimeIntervalLists(const net1& N) {
  TimeIntervalLists lists;
  lists.reserve(static_cast<size_t>(CountLines(&N)));
  ForEachLine(&N, [&](linesp l) { lists.push_back(ParsedRecord(LineLabelText(l))); });
  return lists;
}

const IntervalNode* IntervalStartingAt(int32_t t, const IntervalNode* list) {
  for (; list; list = list->next)
    if (list->lo == t) return list;
  return nullptr;
}

const IntervalNode* IntervalEndingAt(int32_t t, const IntervalNode* list) {
  for (; list; list = list->next)
    if (list->hi == t) return list;
  return nullptr;
}

void ExtendLastTimePoint(const TimeIntervalLists& lists, int32_t& last) {
  for (const auto& l : lists)
    for (const IntervalNode* p = l ? l->Head() : nullptr; p; p = p->next) {
      last = std::max(last, p->lo);
      if (p->hi != MissingValue) last = std::max(last, p->hi);
    }
}

void ExtendTimeRange(const TimeIntervalLists& lists, int32_t& first, int32_t& last) {
  for (const auto& l : lists)
    for (const IntervalNode* p = l ? l->Head() : nullptr; p; p = p->next) {
      first = std::min(first, p->lo);
      last = std::max(last, p->lo);
      if (p->hi != MissingValue) {
        first = std::min(first, p->hi);
        last = std::max(last, p->hi);
      }
    }
}

bool CheckTimeRecords() {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || N->vd.size() <= 1 || !N->vd[1]) return false;
  auto valid = [](const std::string& text) {
    return text.find('[') != std::string::npos && text.find(']') != std::string::npos;
  };
  for (int32_t v = 1; v <= N->dimen; ++v) {
    if (!valid(VertexDescription(*N, v))) {
      ShowWarning("Vertex " + IntStr(v) + " does not have valid time record!");
      return false;
    }
  }
  bool ok = true;
  ForEachLine(N, [&](linesp l) {
    if (ok && !valid(LineLabelText(l))) {
      ShowWarning("Line connecting vertices " + IntStr(l->i) + " and " + IntStr(l->j) +
                  " does not have valid time record!");
      ok = false;
    }
  });
  return ok;
}

// ---------------------------------------------------------------- adding time intervals

bool AddTimeIntervalsByPartitions(kazclu second) {
  kaz N = CurrentNetwork;
  const clu1* first = CurrentPartition;
  if (!N || !first || !second || first->dimen != N->dimen || second->dimen != N->dimen ||
      N->vd.size() <= static_cast<size_t>(N->dimen)) {
    ShowWarning("Select Network and two Partitions of same dimensions first.");
    return false;
  }
  const int32_t n = N->dimen;
  BeginReport("Adding time intervals determined by the two Partitions");
  const double start = NowSeconds();
  auto progress = [&](double percent) {
    ReportLine(RealStr(percent, 6, 2) + "% finished. Time spent: " +
               ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  };
  // The first vertex that has a text, for the sharing of equal descriptions.
  std::unordered_map<std::string, int32_t> firstWith;
  const bool shareVertices = Options().EqualVertexLabelsCheck;
  for (int32_t v = 1; v <= n; ++v) {
    if (v % 10000 == 0) progress(100.0 * v / (2.0 * n));
    datav* d = N->vd[v];
    if (!d) continue;
    std::string text = VertexDescription(*N, v) + " [" + IntStr(first->p[v]) + "-" +
                       IntStr(second->p[v]) + "]";
    if (shareVertices) {
      auto [it, fresh] = firstWith.emplace(text, v);
      if (!fresh) {
        d->opis = N->vd[it->second]->opis;
        continue;
      }
    }
    d->opis = std::make_shared<std::string>(std::move(text));
  }
  const int64_t m = CountLines(N);
  if (m > 0) {
    const bool shareLines = Options().EqualLineLabelsCheck;
    int64_t k = 0;
    ForEachLine(N, [&](linesp l) {
      ++k;
      if (k % 10000 == 0) progress(50 + 100.0 * static_cast<double>(k) / (2.0 * m));
      l->opis = InternLineLabel(LineLabelText(l) + " [1-*]", shareLines);
    });
    NetworkChanged(N);
  }
  const std::string num = IntStr(N->oznaka_tabele);
  N->vsebina = num + ". Time intervals determined by C" + IntStr(first->oznaka_tabele) +
               " and C" + IntStr(second->oznaka_tabele) + " added to N" + num + " (" + IntStr(n) +
               ")";
  WriteSessionLog("N " + num + " ADDTIMEINT " + num + " " + IntStr(first->oznaka_tabele) + " " +
                  IntStr(second->oznaka_tabele) + " (" + IntStr(n) + ")");
  EndReport();
  return true;
}

// ---------------------------------------------------------------- networks in time

namespace {

class TimeSlicer {
 public:
  TimeSlicer(kaz source, const NetworksInTimeParams& p, kazclu partition, kazvec vector)
      : N_(source),
        p_(p),
        partition_(partition),
        vector_(vector),
        vertexLists_(VertexTimeIntervalLists(*source)),
        lineLists_(LineTimeIntervalLists(*source)),
        number_(static_cast<size_t>(source->dimen) + 1, 0) {}

  bool ActiveAt(const IntervalList& l, int32_t t) const {
    return !p_.interval ? l.Contains(t) : ActiveIn(l);
  }
  // Active at some time point of first..last.
  bool ActiveIn(const IntervalList& l) const {
    const int32_t lo = std::min(p_.first, p_.last), hi = std::max(p_.first, p_.last);
    for (const IntervalNode* q = l.Head(); q; q = q->next)
      if (q->lo <= q->hi && q->lo <= hi && q->hi >= lo) return true;
    return false;
  }

  bool VertexActivityChanged(int32_t t) const {
    for (int32_t v = 1; v <= N_->dimen; ++v)
      if (vertexLists_[v]->Contains(t) != (number_[v] > 0)) return true;
    return false;
  }

  bool LineActivityChanged(int32_t t, int32_t previous) const {
    size_t k = 0;
    bool changed = false;
    ForEachLine(N_, [&](linesp l) {
      const IntervalList& list = *lineLists_[k++];
      if (!changed && number_[l->i] > 0 && number_[l->j] > 0 &&
          list.Contains(t) != list.Contains(previous))
        changed = true;
    });
    return changed;
  }

  void NumberVertices(int32_t t) {
    std::fill(number_.begin(), number_.end(), 0);
    count_ = firstMode_ = 0;
    for (int32_t v = 1; v <= N_->dimen; ++v) {
      if (!ActiveAt(*vertexLists_[v], t)) continue;
      number_[v] = ++count_;
      if (N_->dimen2 > 0 && v <= N_->dimen2) ++firstMode_;
    }
  }

  kaz MakeNetwork(int32_t t) {
    kaz R = nullptr;
    NewNetwork(R, count_, firstMode_);
    ClearNetworkArrays(R);
    R->mulnet = N_->mulnet;
    for (int32_t v = 1; v <= N_->dimen; ++v)
      if (number_[v] > 0) SetVertexData(R, number_[v], N_->vd[v]);
    const std::string num = IntStr(R->oznaka_tabele);
    const std::string src = IntStr(N_->oznaka_tabele);
    if (p_.interval)
      R->vsebina = num + ". Network N" + src + " in time interval [" + IntStr(p_.first) + "-" +
                   IntStr(p_.last) + "] (" + IntStr(count_) + ")";
    else
      R->vsebina = num + ". Network N" + src + " in time " + IntStr(t) + " (" + IntStr(count_) + ")";
    size_t k = 0;
    ForEachLine(N_, [&](linesp l) {
      const IntervalList& list = *lineLists_[k++];
      if (number_[l->i] == 0 || number_[l->j] == 0 || !ActiveAt(list, t)) return;
      int32_t tail = 0, head = 0;
      ArcEnds(l, tail, head);
      AddLine(R, LineSpec{.from = number_[tail],
                          .to = number_[head],
                          .mark = -static_cast<int32_t>(l->k),
                          .relation = l->nnum,
                          .value = l->val,
                          .edge = static_cast<bool>(l->edge),
                          .labelRecord = l->opis});
    });
    CurrentNetwork = R;
    last_ = R;
    if (partition_) {
      clu1* C = NewPartition(PartitionList, CurrentPartition, count_, true);
      for (int32_t v = 1; v <= N_->dimen; ++v)
        if (number_[v] > 0) C->p[number_[v]] = partition_->p[v];
      C->vsebina = IntStr(C->oznaka_tabele) + ". Partition C" + IntStr(partition_->oznaka_tabele) +
                   " in time " + IntStr(t) + " (" + IntStr(count_) + ")";
    }
    if (vector_) {
      vec* V = NewVector(VectorList, CurrentVector, count_);
      for (int32_t v = 1; v <= N_->dimen; ++v)
        if (number_[v] > 0) V->p[number_[v]] = vector_->p[v];
      V->vsebina = IntStr(V->oznaka_tabele) + ". Vector V" + IntStr(vector_->oznaka_tabele) +
                   " in time " + IntStr(t) + " (" + IntStr(count_) + ")";
    }
    return R;
  }

  kaz Last() const { return last_; }

 private:
  kaz N_;
  NetworksInTimeParams p_;
  kazclu partition_;
  kazvec vector_;
  TimeIntervalLists vertexLists_, lineLists_;
  std::vector<int32_t> number_;
  int32_t count_ = 0, firstMode_ = 0;
  kaz last_ = nullptr;
};

}  // namespace

bool GenerateNetworksInTime(const NetworksInTimeParams& p) {
  kaz N = CurrentNetwork;
  if (!N || N->vd.size() <= static_cast<size_t>(N->dimen)) return false;
  kazclu partition = p.withPartition ? CurrentPartition : nullptr;
  kazvec vector = p.withVector ? CurrentVector : nullptr;
  if ((p.withPartition && (!partition || partition->dimen != N->dimen)) ||
      (p.withVector && (!vector || vector->dimen != N->dimen))) {
    ShowWarning("Network, Partition and Vector must be of the same dimension.");
    return false;
  }
  if (p.step <= 0 && !p.interval) {
    ShowWarning("Input Step (integer larger than 0).");
    return false;
  }
  BeginReport(p.interval ? "Generating networks in time interval"
                         : "Generating networks in time points");
  TimeSlicer slicer(N, p, partition, vector);
  int32_t t = p.first;
  int32_t previous = 0;
  bool changed = true, linesChanged = true;
  const int32_t lo = std::min(p.first, p.last), hi = std::max(p.first, p.last);
  while (t >= lo && t <= hi) {
    if (p.onlyDifferent && t != p.first) {
      changed = slicer.VertexActivityChanged(t);
      if (!changed) linesChanged = slicer.LineActivityChanged(t, previous);
    }
    if (changed) slicer.NumberVertices(t);
    if (changed || linesChanged) slicer.MakeNetwork(p.interval ? p.first : t);
    if (p.interval) break;
    previous = t;
    const int64_t next = p.first < p.last ? int64_t{t} + p.step : int64_t{t} - p.step;
    if (next < lo || next > hi) break;
    t = static_cast<int32_t>(next);
  }
  const kaz made = slicer.Last();
  std::string keyword = p.interval ? "TIMEINT" : p.onlyDifferent ? "TIMEDIF" : "TIMEALL";
  keyword += p.withPartition ? "PAR" : "XXX";
  keyword += p.withVector ? "VEC" : "XXX";
  std::string line = "N " + IntStr(made ? made->oznaka_tabele : N->oznaka_tabele) + " " + keyword +
                     " " + IntStr(N->oznaka_tabele);
  if (partition) line += " " + IntStr(partition->oznaka_tabele);
  if (vector) line += " " + IntStr(vector->oznaka_tabele);
  line += " [" + IntStr(p.first) + "," + IntStr(p.last) + "," + IntStr(p.step) + "] (" +
          IntStr(made ? made->dimen : 0) + ")";
  WriteSessionLog(line);
  EndReport();
  return true;
}

bool AskGenerateNetworksInTime(NetworksInTimeParams p) {
  std::vector<std::string> prompts = {"First Time Point", "Last Time Point"};
  std::vector<std::string> values = {"1", "1"};
  if (!p.interval) {
    prompts.push_back("Step");
    values.push_back("1");
  }
  if (!AskCheckedFields(
          p.interval ? "Generate Network within Interval" : "Generate Networks in Time Points",
          prompts, values, [&](const std::vector<std::string>& v) -> std::string {
            if (!TryValInt(v[0], p.first) || p.first < 0) return "Input First Time Point.";
            if (!TryValInt(v[1], p.last) || p.last < 0 || p.last < p.first)
              return "Input Last Time Point (larger than First Time Point).";
            p.step = 1;
            if (!p.interval && (!TryValInt(v[2], p.step) || p.step <= 0))
              return "Input Step (integer larger than 0).";
            return {};
          }))
    return false;
  return GenerateNetworksInTime(p);
}

// ---------------------------------------------------------------- info

bool InfoTemporalNetwork(int32_t minimum) {
  const net1* N = CurrentNetwork;
  if (!N || CountLines(N) == 0) return false;
  const TimeIntervalLists vertexLists = VertexTimeIntervalLists(*N);
  const TimeIntervalLists lineLists = LineTimeIntervalLists(*N);
  int32_t first = MissingValue, last = 0;
  ExtendTimeRange(vertexLists, first, last);
  ExtendTimeRange(lineLists, first, last);
  if (minimum < 0) {
    std::vector<std::string> values = {IntStr(first), IntStr(last), "1"};
    if (!AskCheckedFields(
            "Info on Temporal Network",
            {"First Time Point", "Last Time Point",
             "Minimum number of vertices in time point to display"},
            values, [&](const std::vector<std::string>& v) -> std::string {
              if (!TryValInt(v[0], first) || first < 0) return "Input First Time Point.";
              if (!TryValInt(v[1], last) || last < 0 || last < first)
                return "Last Time Point must be larger than (or equal to) First Time Point.";
              if (!TryValInt(v[2], minimum) || minimum < 0)
                return "Input minimum number of vertices in time point to display.";
              return {};
            }))
      return false;
  }
  BeginInfoReport("Info on Temporal Network " + N->vsebina);
  ReportLine("      Time     Vertices         Arcs        Edges          Total");
  const std::string rule(64, '-');
  ReportLine(rule);
  // The counts change only where an interval starts or ends: compute them there and repeat
  // the row in between.
  std::vector<int32_t> changes;
  auto collect = [&](const TimeIntervalLists& lists) {
    for (const auto& l : lists)
      for (const IntervalNode* q = l ? l->Head() : nullptr; q; q = q->next) {
        changes.push_back(q->lo);
        if (q->hi != MissingValue && q->hi < MissingValue - 1) changes.push_back(q->hi + 1);
      }
  };
  collect(vertexLists);
  collect(lineLists);
  std::sort(changes.begin(), changes.end());
  std::vector<bool> active(static_cast<size_t>(N->dimen) + 1, false);
  int32_t vertices = 0, arcs = 0, edges = 0;
  auto count = [&](int32_t t) {
    vertices = arcs = edges = 0;
    for (int32_t v = 1; v <= N->dimen; ++v) {
      active[v] = vertexLists[v]->Contains(t);
      if (active[v]) ++vertices;
    }
    size_t k = 0;
    ForEachLine(N, [&](linesp l) {
      const IntervalList& list = *lineLists[k++];
      if (active[l->i] && active[l->j] && list.Contains(t)) ++(l->edge ? edges : arcs);
    });
  };
  int64_t rows = 0;
  size_t nextChange = 0;
  bool counted = false;
  for (int64_t t = first; t <= last; ++t) {
    bool due = !counted;
    while (nextChange < changes.size() && changes[nextChange] <= t) {
      due = true;
      ++nextChange;
    }
    if (due) {
      count(static_cast<int32_t>(t));
      counted = true;
    }
    if (vertices < minimum) {  // nothing to show before the counts change again
      if (nextChange >= changes.size()) break;
      t = std::max<int64_t>(t, changes[nextChange] - 1);
      continue;
    }
    ReportLine(IntStrW(static_cast<int32_t>(t), 10) + IntStrW(vertices, 13) + IntStrW(arcs, 13) +
               IntStrW(edges, 13) + IntStrW(arcs + edges, 15));
    ++rows;
    if ((rows == 100 || rows == 1000 || rows == 10000) && !AskYesNo("Still want to continue?"))
      break;
  }
  ReportLine(rule);
  WriteSessionLog("N " + IntStr(N->oznaka_tabele) + " INFOTEMPNET " + IntStr(N->oznaka_tabele) +
                  " " + IntStr(minimum) + " (" + IntStr(N->dimen) + ")");
  EndInfoReport();
  return true;
}

}  // namespace omrex
