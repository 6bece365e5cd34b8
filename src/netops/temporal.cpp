/*
 * Reads the time intervals written in brackets in vertex descriptions and line labels, adds such
 * records to a network, and counts the vertices and lines active at each time point. The texts are
 * parsed into interval lists, held by vertex number for vertices and in ForEachLine order for
 * lines. ForEachTemporalCount matches lists to lines by that order alone, so the network's lines
 * must not change in between. An upper end equal to MissingValue is not taken as a time point.
 */
#include "netops/temporal.h"

#include <algorithm>
#include <unordered_map>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The accessors return references, so an absent text needs a string that outlives the call.
const std::string kNoText;

// A record without items (" []", what a vertex that was never added keeps) holds no time
// point; the list parser would read its empty item as the time point 0.
bool EmptyRecord(const std::string& text) {
  const size_t open = text.find('[');
  if (open == std::string::npos) return false;
  const size_t items = text.find_first_not_of(" \t", open + 1);
  return items == std::string::npos || text[items] == ']';
}

// The result is never null; ForEachTemporalCount dereferences the lists without a test.
std::unique_ptr<IntervalList> ParsedRecord(const std::string& text) {
  if (EmptyRecord(text)) return std::make_unique<IntervalList>();
  return std::make_unique<IntervalList>(text);
}

}  // namespace

const std::string& LineLabelText(const lines* l) { return l->opis ? l->opis->op : kNoText; }

const std::string& VertexDescriptionText(const net1& N, int32_t v) {
  // vd may be shorter than v or hold a null entry; both count as no text.
  const datav* d = static_cast<size_t>(v) < N.vd.size() ? N.vd[v] : nullptr;
  return d && d->opis ? *d->opis : kNoText;
}

std::string TextBeforeTimeRecord(std::string_view text) {
  const size_t bracket = text.find('[');
  if (bracket == std::string_view::npos) return std::string(text);
  size_t end = bracket;
  // Drops the one space that AddTimeIntervals puts before the bracket: "Ann [3-5]" gives "Ann".
  // Further spaces stay.
  if (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

TimeIntervalLists VertexTimeIntervalLists(const net1& N) {
  TimeIntervalLists lists(static_cast<size_t>(N.dimen) + 1);
  // Slot 0 belongs to no vertex; it is filled so that index and vertex number agree without a null
  // entry.
  lists[0] = std::make_unique<IntervalList>();
  for (int32_t v = 1; v <= N.dimen; ++v) lists[v] = ParsedRecord(VertexDescriptionText(N, v));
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

// Only ever raises last, so the caller must seed it. An interval from 3 to MissingValue counts as
// 3.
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

TimeRecordFault FindMissingTimeRecord(const net1& N) {
  TimeRecordFault f;
  // Only the presence of both brackets is tested, not what they hold, so " []" passes.
  auto valid = [](const std::string& text) {
    return text.find('[') != std::string::npos && text.find(']') != std::string::npos;
  };
  for (int32_t v = 1; v <= N.dimen; ++v) {
    if (!valid(VertexDescriptionText(N, v))) {
      f.vertex = v;
      return f;
    }
  }
  ForEachLine(&N, [&](const lines* l) {
    if (!f.line && !valid(LineLabelText(l))) f.line = l;
  });
  return f;
}

// ---------------------------------------------------------------- adding time intervals

void AddTimeIntervals(kaz N, std::span<const int32_t> first, std::span<const int32_t> second,
                      const TimeLabelSharing& share, const std::function<void(double)>& progress) {
  const int32_t n = N->dimen;
  // The first vertex that has a text, for the sharing of equal descriptions.
  std::unordered_map<std::string, int32_t> firstWith;
  for (int32_t v = 1; v <= n; ++v) {
    if (v % 10000 == 0) progress(100.0 * v / (2.0 * n));
    datav* d = N->vd[v];
    if (!d) continue;
    std::string text = VertexDescriptionText(*N, v) + " [" + IntStr(first[v]) + "-" +
                       IntStr(second[v]) + "]";
    if (share.vertices) {
      // The key includes the interval, so only vertices equal in description and times share a
      // string. The text is copied into the map because it is still moved from below.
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
    int64_t k = 0;
    ForEachLine(N, [&](linesp l) {
      ++k;
      if (k % 10000 == 0) progress(50 + 100.0 * static_cast<double>(k) / (2.0 * m));
      l->opis = InternLineLabel(LineLabelText(l) + " [1-*]", share.lines);
    });
    NetworkChanged(N);
  }
}

// ---------------------------------------------------------------- activity in time

bool ForEachTemporalCount(const net1& N, const TimeIntervalLists& vertexLists,
                          const TimeIntervalLists& lineLists, int32_t first, int32_t last,
                          int32_t minimum, const std::function<bool(const TemporalCount&)>& row) {
  // The counts change only where an interval starts or ends: compute them there and repeat
  // the row in between.
  std::vector<int32_t> changes;
  auto collect = [&](const TimeIntervalLists& lists) {
    for (const auto& l : lists)
      for (const IntervalNode* q = l ? l->Head() : nullptr; q; q = q->next) {
        changes.push_back(q->lo);
        // The count falls at the first point after the interval: 3-5 yields changes at 3 and 6.
        if (q->hi != MissingValue && q->hi < MissingValue - 1) changes.push_back(q->hi + 1);
      }
  };
  collect(vertexLists);
  collect(lineLists);
  std::sort(changes.begin(), changes.end());
  std::vector<bool> active(static_cast<size_t>(N.dimen) + 1, false);
  TemporalCount c;
  auto count = [&](int32_t t) {
    c.vertices = c.arcs = c.edges = 0;
    for (int32_t v = 1; v <= N.dimen; ++v) {
      active[v] = vertexLists[v]->Contains(t);
      if (active[v]) ++c.vertices;
    }
    size_t k = 0;
    ForEachLine(&N, [&](const lines* l) {
      // k must advance for every line, also one with an inactive end, or later lines would be
      // tested against the wrong lists.
      const IntervalList& list = *lineLists[k++];
      if (active[l->i] && active[l->j] && list.Contains(t)) ++(l->edge ? c.edges : c.arcs);
    });
  };
  size_t nextChange = 0;
  bool counted = false;
  // 64 bits let the loop end even when last is the largest int32_t.
  for (int64_t t = first; t <= last; ++t) {
    bool due = !counted;
    // Takes equal changes, and those before first, in one go, so one recount serves them all.
    while (nextChange < changes.size() && changes[nextChange] <= t) {
      due = true;
      ++nextChange;
    }
    if (due) {
      count(static_cast<int32_t>(t));
      counted = true;
    }
    if (c.vertices < minimum) {  // nothing to show before the counts change again
      if (nextChange >= changes.size()) break;
      // The loop's ++t then lands on the change: at t = 2 with the next change at 9, t becomes 8,
      // then 9.
      t = std::max<int64_t>(t, changes[nextChange] - 1);
      continue;
    }
    c.time = static_cast<int32_t>(t);
    if (!row(c)) return false;
  }
  return true;
}

}  // namespace omrex
