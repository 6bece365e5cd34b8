#include "model/core/network.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "model/core/object_lists.h"
#include "model/core/parallel.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace omrex {

// ---------------------------------------------------------------- label pool

namespace {

struct LabelPool {
  linelab* newestEntry = nullptr;  // the entries, newest first, linked by nasl
  // Text -> newest entry holding it.
  std::unordered_map<std::string, linelab*> newest;
};

LabelPool& Labels() {
  static LabelPool pool;
  return pool;
}

// Inserts l into the ring of v right after the ring's newest line and makes it the newest.
inline void InsertIntoRing(net1* N, lines* l, int32_t v) {
  lines* newest = N->vl[v];
  if (!newest) {
    SetLinkAt(l, v, l);
  } else {
    SetLinkAt(l, v, LinkAt(newest, v));
    SetLinkAt(newest, v, l);
  }
  N->vl[v] = l;
}

// Unlinks l from the ring of v; O(degree of v).
void UnlinkFromRing(net1* N, lines* l, int32_t v) {
  lines* newest = N->vl[v];
  if (!newest) return;
  lines* prev = newest;
  lines* p = LinkAt(newest, v);
  while (p != l) {
    prev = p;
    p = LinkAt(p, v);
    if (prev == newest && p != l) return;  // not in this ring
  }
  if (prev == l) {
    N->vl[v] = nullptr;  // l was the only line
    return;
  }
  SetLinkAt(prev, v, LinkAt(l, v));
  if (newest == l) N->vl[v] = prev;
}

// Unlinks l from the network ring; O(lines).
void UnlinkFromNetworkRing(net1* N, lines* l) {
  lines* last = N->l;
  if (!last) return;
  lines* prev = last;
  lines* p = last->nextl;
  while (p != l) {
    prev = p;
    p = p->nextl;
    if (prev == last) return;
  }
  if (prev == l) {
    N->l = nullptr;
    return;
  }
  prev->nextl = l->nextl;
  if (last == l) N->l = prev;
}

// Values are compared as written with 5 decimals, as a file would hold them.
std::string ValueKey(double x, RealForm form) { return FormatReal(form, 0, 5, 8, x, 0.00001); }

bool EndsFit(const lines* l, const LineKey& k) {
  if (l->edge != k.edge) return false;
  if (k.edge) return (l->i == k.u && l->j == k.v) || (l->i == k.v && l->j == k.u);
  int32_t tail, head;
  ArcEnds(l, tail, head);
  return k.forward ? (tail == k.u && head == k.v) : (tail == k.v && head == k.u);
}

template <class Pred>
linesp FindLineWhere(kaz N, const LineKey& key, Pred pred) {
  if (!N || key.u < 1 || key.u > N->dimen) return nullptr;
  lines* start = N->vl[key.u];
  if (!start) return nullptr;
  lines* p = start;
  do {
    if (EndsFit(p, key) && pred(p)) return p;
    p = LinkAt(p, key.u);
  } while (p != start);
  return nullptr;
}

}  // namespace

linelab* InternLineLabel(std::string_view text, bool search) {
  LabelPool& pool = Labels();
  if (search) {
    auto it = pool.newest.find(std::string(text));
    if (it != pool.newest.end()) return it->second;
  }
  auto* e = new linelab{std::string(text), pool.newestEntry};
  pool.newestEntry = e;
  pool.newest[e->op] = e;
  return e;
}

void FreeLineLabels() {
  LabelPool& pool = Labels();
  while (pool.newestEntry) {
    linelab* n = pool.newestEntry->nasl;
    delete pool.newestEntry;
    pool.newestEntry = n;
  }
  pool.newest.clear();
}

const linelab* NewestLineLabel() { return Labels().newestEntry; }

// ---------------------------------------------------------------- construction

void NewNetworkIn(NetworkRoll roll, kaz& N, int32_t n, int32_t dimen2) {
  // The record is owned here until its arrays are allocated (a failure frees it).
  auto owned = std::make_unique<net1>();
  net1* net = owned.get();
  net->vd.assign(static_cast<size_t>(std::max(n, 0)) + 1, nullptr);
  // Adding a line reads and writes the ring heads of its ends, anywhere in vl.
  AssignWithHugePages(net->vl, static_cast<size_t>(std::max(n, 0)) + 1, nullptr);
  owned.release();
  net->oznaka_tabele = roll.next++;
  net->vsebina = std::string(12, ' ');
  net->dimen = n;
  net->dimen2 = dimen2;
  AppendToList(roll.list, net);
  N = net;
}

void ClearNetworkArrays(kaz N) {
  for (size_t v = 1; v < N->vd.size(); ++v) {
    ReleaseVertexData(N->vd[v]);
    N->vd[v] = nullptr;
  }
  std::fill(N->vl.begin(), N->vl.end(), nullptr);
  NetworkChanged(N);
}

void SetVertexData(kaz N, int32_t v, datav* d) {
  RetainVertexData(d);
  ReleaseVertexData(N->vd[v]);
  N->vd[v] = d;
}

namespace {
template <class Label>
void MakeVertexData(kaz N, const std::string& description, Label label) {
  auto desc = std::make_shared<std::string>(description);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    datav* d = NewVertexData();
    label(d->id, v);
    d->opis = desc;
    SetVertexData(N, v, d);
  }
}
}  // namespace

void InitVertexData(kaz N, const std::string& description) {
  MakeVertexData(N, description, [](std::string& id, int32_t v) { id = "v" + std::to_string(v); });
}

void InitVertexData(kaz N, const std::string& description, const std::string& label) {
  MakeVertexData(N, description, [&](std::string& id, int32_t) { id = label; });
}

void CreateNetworkIn(NetworkRoll roll, kaz& N, int32_t n, int32_t dimen2) {
  NewNetworkIn(roll, N, n, dimen2);
  ClearNetworkArrays(N);
  InitVertexData(N, "");
}

LineSpec LineLike(const lines* l, int32_t from, int32_t to) {
  return LineSpec{.from = from,
                  .to = to,
                  .mark = l->k,
                  .relation = l->nnum,
                  .value = l->val,
                  .edge = l->edge,
                  .labelRecord = l->opis};
}

linesp AddLine(kaz N, const LineSpec& s) {
  lines* l = NewUnlinkedLine(N, s);
  InsertIntoRing(N, l, s.from);
  if (s.from != s.to) InsertIntoRing(N, l, s.to);
  return l;
}

linesp NewUnlinkedLine(kaz N, const LineSpec& s) {
  NetworkChanged(N);
  lines* l = N->pool.alloc();
  SetLineData(l, s.from, s.to, s.mark, s.relation, s.value, s.edge);
  AppendToNetworkRing(N, l, l);
  if (s.labelText.empty())
    l->opis = s.labelRecord;
  else
    l->opis = InternLineLabel(s.labelText, s.mark > 0);
  return l;
}

void AppendToNetworkRing(kaz N, lines* first, lines* last) {
  lines* const oldest = N->l ? N->l->nextl : first;
  if (N->l) N->l->nextl = first;
  last->nextl = oldest;
  N->l = last;
}

uint32_t LineSlotPasses::chunkSlots = uint32_t{1} << 15;
int64_t LineSlotPasses::threadedFrom = int64_t{2} * LineSlotPasses::chunkSlots;

namespace {

// The records of a pool and those of a pool given its slot layout (LinePool::cloneLayout):
// finds the counterpart and the slot of a record handed out by the first.
class SlotCounterparts {
 public:
  struct Run {
    const lines* from;  // the slots handed out of one segment of the source
    const lines* to;
    uint32_t firstId;
    lines* copy;  // its counterpart in the copy
  };

  SlotCounterparts(const LinePool& source, LinePool& copy) {
    source.forEachSegment([&](uint32_t firstId, const lines* records, uint32_t count) {
      runs_.push_back(Run{records, records + count, firstId, copy.at(firstId)});
    });
    byAddress_ = runs_;
    std::sort(byAddress_.begin(), byAddress_.end(),
              [](const Run& a, const Run& b) { return a.from < b.from; });
  }
  // The segments in id order.
  const std::vector<Run>& runs() const { return runs_; }

  // The counterpart of l, a record of the source, and its slot; home is the run tried first.
  lines* across(const Run& home, const lines* l, uint32_t& id) const {
    const Run& r = (l >= home.from && l < home.to) ? home : find(l);
    const auto offset = static_cast<uint32_t>(l - r.from);
    id = r.firstId + offset;
    return r.copy + offset;
  }

 private:
  const Run& find(const lines* l) const {
    auto it = std::upper_bound(byAddress_.begin(), byAddress_.end(), l,
                               [](const lines* a, const Run& r) { return a < r.from; });
    return *(it - 1);
  }
  std::vector<Run> runs_;
  std::vector<Run> byAddress_;
};

// Faults in the fresh pages of records about to be written in one call, which costs less
// than taking the faults one page at a time. An older kernel has no such call: the pages
// are then faulted in as they are written.
void PrepareRecords(lines* records, uint32_t count) {
  static const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(records) & ~(page - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(records + count);
  ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

// The passes are bound by the memory they write, fresh pages mostly, and gain from every
// thread the hardware has.
constexpr int kMostThreads = 8;

// Consecutive slots handed out of one segment of a pool (its segment counted in id order).
struct SlotChunk {
  uint32_t segment;
  uint32_t offset;  // of the first slot in the segment
  uint32_t firstId;
  uint32_t count;
};

// The slots handed out of a pool (live or freed), cut into chunks for threads to take in
// turn; threads is how many are worth using.
std::vector<SlotChunk> SlotChunks(const LinePool& pool, int& threads) {
  const uint32_t chunkSlots = std::max<uint32_t>(LineSlotPasses::chunkSlots, 1);
  std::vector<SlotChunk> chunks;
  int64_t slots = 0;
  uint32_t segment = 0;
  pool.forEachSegment([&](uint32_t firstId, const lines*, uint32_t count) {
    slots += count;
    for (uint32_t k = 0; k < count; k += chunkSlots)
      chunks.push_back(SlotChunk{segment, k, firstId + k, std::min(chunkSlots, count - k)});
    ++segment;
  });
  threads = slots < LineSlotPasses::threadedFrom
                ? 1
                : static_cast<int>(std::clamp<int64_t>(slots / chunkSlots, 1, WorkerThreads(kMostThreads)));
  return chunks;
}

// Calls f(t, chunk) for every chunk on `threads` threads, t the thread's number.
template <class F>
void OnSlotChunks(const std::vector<SlotChunk>& chunks, int threads, F&& f) {
  std::atomic<size_t> next{0};
  OnThreads(threads, [&](int t) {
    for (size_t c = next++; c < chunks.size(); c = next++) f(t, chunks[c]);
  });
}

// Target (empty of lines) receives the lines of source with their ends shifted, slot by slot:
// every record goes to the same slot of a pool of the same layout, its ring links led to the
// counterparts of their lines, so the network ring is the source's and so are the free
// slots. The result must be what adding the lines one by one in network-ring order gives.
// When the slots order the lines as the network ring does and every vertex ring as well
// (as after a read, or after removals, but not once a freed slot was taken again or the
// rings were sorted), the copied rings are those; otherwise the vertex rings are built
// anew from the network ring.
void CopyLineSlots(kaz source, kaz target, int32_t shift) {
  NetworkChanged(target);
  target->pool.cloneLayout(source->pool);
  const SlotCounterparts map(source->pool, target->pool);

  int threads = 1;
  const std::vector<SlotChunk> chunks = SlotChunks(source->pool, threads);
  // A link that leads to a line not after the one it leaves, by slot. A ring whose lines
  // follow the slots has exactly one: from its newest line to its oldest. Each thread
  // counts those of the vertex rings and of the network ring, and notes one that leaves
  // a line other than its ring's newest.
  std::vector<int64_t> ringBacks(static_cast<size_t>(threads), 0);
  std::vector<int64_t> networkBackCounts(static_cast<size_t>(threads), 0);
  std::vector<uint8_t> strayBacks(static_cast<size_t>(threads), 0);
  const int32_t n = std::min<int32_t>(source->dimen, static_cast<int32_t>(source->vl.size()) - 1);
  OnSlotChunks(chunks, threads, [&](int t, const SlotChunk& chunk) {
    const SlotCounterparts::Run& home = map.runs()[chunk.segment];
    const lines* from = home.from + chunk.offset;
    lines* to = home.copy + chunk.offset;
    PrepareRecords(to, chunk.count);
    int64_t rings = 0, network = 0;
    bool stray = false;
    // A link back at v must leave the newest line of v's ring.
    auto backAt = [&](int32_t v, const lines* l) {
      stray = stray || v < 1 || v > n || source->vl[static_cast<size_t>(v)] != l;
      return 1;
    };
    for (uint32_t k = 0; k < chunk.count; ++k) {
      const lines& s = from[k];
      const uint32_t id = chunk.firstId + k;
      lines d;
      uint32_t linkId = 0;
      if (s.i == 0) {  // a freed record: only its free-list link counts
        d.i = 0;
        d.nextl = s.nextl ? map.across(home, s.nextl, linkId) : nullptr;
        to[k] = d;
        continue;
      }
      // As adding the line from tail to head makes it: ends in order, mark without sign.
      int32_t tail, head;
      ArcEnds(&s, tail, head);
      const bool swapped = s.i > s.j;
      d.i = shift + (swapped ? s.j : s.i);
      d.j = shift + (swapped ? s.i : s.j);
      d.nexti = map.across(home, swapped ? s.nextj : s.nexti, linkId);
      if (linkId <= id) rings += backAt(d.i - shift, &s);
      if (s.i != s.j) {
        d.nextj = map.across(home, swapped ? s.nexti : s.nextj, linkId);
        if (linkId <= id) rings += backAt(d.j - shift, &s);
      } else {
        d.nextj = d.nexti;
      }
      d.nextl = map.across(home, s.nextl, linkId);
      network += linkId <= id;
      d.val = s.val;
      d.opis = s.opis;
      d.nnum = s.nnum;
      d.k = static_cast<int16_t>(s.k < 0 ? -static_cast<int32_t>(s.k) : s.k);
      d.edge = s.edge;
      d.smer = s.edge || tail <= head;
      to[k] = d;
    }
    ringBacks[static_cast<size_t>(t)] += rings;
    networkBackCounts[static_cast<size_t>(t)] += network;
    if (stray) strayBacks[static_cast<size_t>(t)] = 1;
  });

  if (!source->l) return;  // freed records alone

  // Ring heads, counted.
  const int vertexThreads = n >= LineSlotPasses::threadedFrom ? threads : 1;
  std::vector<int64_t> ringCounts(static_cast<size_t>(vertexThreads), 0);
  OnThreads(vertexThreads, [&](int t) {
    const SlotCounterparts::Run& home = map.runs().back();
    int64_t count = 0;
    for (int32_t v = RangeFrom(n, vertexThreads, t); v < RangeFrom(n, vertexThreads, t + 1); ++v) {
      const lines* newest = source->vl[static_cast<size_t>(v)];
      if (!newest) continue;
      uint32_t id = 0;
      target->vl[static_cast<size_t>(shift + v)] = map.across(home, newest, id);
      ++count;
    }
    ringCounts[static_cast<size_t>(t)] = count;
  });
  uint32_t newestId = 0, oldestId = 0;
  target->l = map.across(map.runs().back(), source->l, newestId);
  map.across(map.runs().back(), source->l->nextl, oldestId);

  // Each ring has a link back; as many as rings, each leaving its ring's newest line, means
  // one a ring: the slots order the lines as the network ring does, and every vertex ring.
  int64_t rings = 0, backs = 0, networkBacks = 0;
  bool backsAtNewest = oldestId <= newestId;
  for (int t = 0; t < threads; ++t) {
    backs += ringBacks[static_cast<size_t>(t)];
    networkBacks += networkBackCounts[static_cast<size_t>(t)];
    backsAtNewest = backsAtNewest && !strayBacks[static_cast<size_t>(t)];
  }
  for (int t = 0; t < vertexThreads; ++t) rings += ringCounts[static_cast<size_t>(t)];
  if (backsAtNewest && networkBacks == 1 && backs == rings) return;

  for (int32_t v = 1; v <= n; ++v) target->vl[static_cast<size_t>(shift + v)] = nullptr;
  ForEachLine(target, [&](linesp l) {
    InsertIntoRing(target, l, l->i);
    if (l->j != l->i) InsertIntoRing(target, l, l->j);
  });
}

// Vertex v of source lends its record to vertex shift + v of target (SetVertexData), on
// several threads for many vertices: a record may stand at several vertices, so its count
// changes atomically, and the thread that gives up the last hold on a record frees it.
void ShareVertexData(kaz source, kaz target, int32_t shift) {
  const int32_t n = source->dimen;
  const int threads = n >= LineSlotPasses::threadedFrom ? WorkerThreads(kMostThreads) : 1;
  OnThreads(threads, [&](int t) {
    for (int32_t v = RangeFrom(n, threads, t); v < RangeFrom(n, threads, t + 1); ++v) {
      datav* d = source->vd[static_cast<size_t>(v)];
      datav*& at = target->vd[static_cast<size_t>(shift + v)];
      if (d) std::atomic_ref<uint32_t>(d->refs).fetch_add(1, std::memory_order_relaxed);
      if (at && std::atomic_ref<uint32_t>(at->refs).fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete at;
      at = d;
    }
  });
}

}  // namespace

void CopyLinesShifted(kaz source, kaz target, int32_t shift, bool copyLines) {
  if (copyLines && source != target && !target->l && target->pool.empty()) {
    CopyLineSlots(source, target, shift);
  } else if (copyLines) {
    ForEachLine(source, [&](linesp p) {
      int32_t tail, head;
      ArcEnds(p, tail, head);
      AddLine(target, LineLike(p, shift + tail, shift + head));
    });
  }
  target->mulnet = source->mulnet;
  ShareVertexData(source, target, shift);
}

void ExtendNetworkIn(NetworkRoll roll, kaz& N, int32_t n, bool copyLines) {
  kaz source = N;
  // Callers bound the size they ask for; one beyond any network is refused as a size
  // beyond what a container can hold.
  if (const int64_t total = int64_t{source->dimen} + n; total > MissingValue - 2)
    throw std::length_error("network of " + std::to_string(total) + " vertices");
  kaz created = nullptr;
  NewNetworkIn(roll, created, source->dimen + n, source->dimen2);
  ClearNetworkArrays(created);
  CopyLinesShifted(source, created, 0, copyLines);
  size_t c = (source->dimen >= 1 && source->vd[1]) ? source->vd[1]->koord.size() : 0;
  for (int32_t v = source->dimen + 1; v <= source->dimen + n; ++v) {
    datav* d = NewVertexData();
    d->koord.assign(c, 0.0);
    d->id = "v" + std::to_string(v);
    d->opis = std::make_shared<std::string>(" ");
    SetVertexData(created, v, d);
  }
  N = created;
}

// ---------------------------------------------------------------- iteration

linesp FirstLineAt(linesp start, int32_t v, uint8_t mode) {
  if (!start) return nullptr;
  if (LineFitsMode(start, v, mode)) return start;
  return NextLineAt(start, start, v, mode);
}

linesp NextLineAt(linesp start, linesp current, int32_t v, uint8_t mode) {
  for (linesp p = LinkAt(current, v); p != start; p = LinkAt(p, v))
    if (LineFitsMode(p, v, mode)) return p;
  return nullptr;
}

namespace {
// The first line from p on in v's ring that fits mode, up to start (included).
linesp FirstFitUpToStart(linesp start, linesp p, int32_t v, uint8_t mode) {
  while (true) {
    if (LineFitsMode(p, v, mode)) return p;
    if (p == start) return nullptr;
    p = LinkAt(p, v);
  }
}
}  // namespace

linesp FirstLineAtInOrder(linesp start, int32_t v, uint8_t mode) {
  if (!start) return nullptr;
  return FirstFitUpToStart(start, LinkAt(start, v), v, mode);
}

linesp NextLineAtInOrder(linesp start, linesp current, int32_t v, uint8_t mode) {
  if (!start || current == start) return nullptr;
  return FirstFitUpToStart(start, LinkAt(current, v), v, mode);
}

namespace {
inline bool ActiveFits(const lines* l, int32_t v, uint8_t mode) {
  return l->k > 0 && LineFitsMode(l, v, mode);
}
}  // namespace

linesp FirstActiveLineAt(const net1* N, int32_t v, uint8_t mode) {
  if (!N || v < 1 || v > N->dimen) return nullptr;
  linesp start = N->vl[v];
  if (!start) return nullptr;
  if (ActiveFits(start, v, mode)) return start;
  return NextActiveLineAt(start, start, v, mode);
}

linesp NextActiveLineAt(linesp start, linesp current, int32_t v, uint8_t mode) {
  for (linesp p = LinkAt(current, v); p != start; p = LinkAt(p, v))
    if (ActiveFits(p, v, mode)) return p;
  return nullptr;
}

int32_t CountActiveLinesAt(const net1* N, int32_t v, uint8_t mode) {
  int32_t c = 0;
  if (!N || v < 1 || v > N->dimen) return 0;
  linesp start = N->vl[v];
  for (linesp p = FirstActiveLineAt(N, v, mode); p; p = NextActiveLineAt(start, p, v, mode)) ++c;
  return c;
}

// ---------------------------------------------------------------- lookup and change

linesp FindLine(kaz N, const LineKey& key) {
  return FindLineWhere(N, key, [](const lines*) { return true; });
}

linesp FindLineByMark(kaz N, const LineKey& key, int32_t mark) {
  return FindLineWhere(N, key, [mark](const lines* l) { return l->k == mark; });
}

linesp FindLineByRelation(kaz N, const LineKey& key, int32_t relation) {
  return FindLineWhere(N, key, [relation](const lines* l) { return l->nnum == relation; });
}

linesp FindLineByRelationPlain(kaz N, const LineKey& key, int32_t relation) {
  return FindLineWhere(N, key, [relation](const lines* l) {
    if (l->nnum != relation) return false;
    // Unlabelled lines count as not time-stamped.
    return !(l->opis && !l->opis->op.empty() && l->opis->op.back() == ']');
  });
}

void DeleteLine(kaz N, const LineMatch& m) {
  if (!N || m.u < 1 || m.u > N->dimen || !N->vl[m.u]) return;
  const std::string want = ValueKey(m.value, m.written);
  LineKey key{m.u, m.v, true, m.edge};
  lines* newest = N->vl[m.u];
  lines* p = LinkAt(newest, m.u);  // oldest first
  lines* found = nullptr;
  while (true) {
    if (EndsFit(p, key) && p->nnum == m.relation && ValueKey(p->val, m.written) == want) {
      found = p;
      break;
    }
    if (p == newest) break;
    p = LinkAt(p, m.u);
  }
  if (!found) return;
  NetworkChanged(N);
  UnlinkFromRing(N, found, found->i);
  if (found->j != found->i) UnlinkFromRing(N, found, found->j);
  UnlinkFromNetworkRing(N, found);
  N->pool.free(found);
}

namespace {
linesp FindForChange(kaz N, const LineMatch& m) {
  if (!N) return nullptr;
  const std::string want = ValueKey(m.value, m.written);
  return FindLineWhere(N, LineKey{m.u, m.v, true, m.edge}, [&](const lines* l) {
    return l->nnum == m.relation && ValueKey(l->val, m.written) == want;
  });
}
}  // namespace

bool ChangeLineValue(kaz N, const LineMatch& m, double newValue) {
  linesp l = FindForChange(N, m);
  if (!l) return false;
  NetworkChanged(N);
  l->val = newValue;
  return true;
}

bool ChangeLineRelation(kaz N, const LineMatch& m, int32_t newRelation) {
  linesp l = FindForChange(N, m);
  if (!l) return false;
  NetworkChanged(N);
  l->nnum = newRelation;
  return true;
}

void PurgeMarkedLines(kaz N, int32_t threshold) {
  if (!N || !N->l) return;
  NetworkChanged(N);
  // Only the rings of the ends of removed lines change: the others are not walked, which
  // spares a random walk over every ring when few lines go.
  std::vector<uint8_t> touched(static_cast<size_t>(N->dimen) + 1, 0);
  ForEachLine(N, [&](linesp p) {
    if (p->k < threshold) touched[static_cast<size_t>(p->i)] = touched[static_cast<size_t>(p->j)] = 1;
  });
  // Vertex rings: keep the order of the survivors, newest survivor becomes vl[v].
  for (int32_t v = 1; v <= N->dimen; ++v) {
    lines* newest = N->vl[v];
    if (!newest || !touched[static_cast<size_t>(v)]) continue;
    lines* first = nullptr;
    lines* lastKept = nullptr;
    lines* p = LinkAt(newest, v);  // oldest
    while (true) {
      lines* next = LinkAt(p, v);
      if (p->k >= threshold) {
        if (lastKept)
          SetLinkAt(lastKept, v, p);
        else
          first = p;
        lastKept = p;
      }
      if (p == newest) break;
      p = next;
    }
    if (lastKept) SetLinkAt(lastKept, v, first);
    N->vl[v] = lastKept;
  }
  // Network ring: free the removed lines, reset the marks of the kept ones.
  lines* last = N->l;
  lines* p = last->nextl;
  lines* first = nullptr;
  lines* lastKept = nullptr;
  while (true) {
    lines* next = p->nextl;
    bool isLast = p == last;
    if (p->k >= threshold) {
      p->k = 1;
      if (lastKept)
        lastKept->nextl = p;
      else
        first = p;
      lastKept = p;
    } else {
      N->pool.free(p);
    }
    if (isLast) break;
    p = next;
  }
  if (lastKept) lastKept->nextl = first;
  N->l = lastKept;
}

void ResetLineMarks(kaz N) {
  if (N) NetworkChanged(N);
  ForEachLine(N, [](linesp p) { p->k = 1; });
}

void ReverseAllArcs(kaz N) {
  if (!N) return;
  NetworkChanged(N);
  // Every line turns on its own: the pool's slots are shared among threads, in any order.
  int threads = 1;
  const std::vector<SlotChunk> chunks = SlotChunks(N->pool, threads);
  OnSlotChunks(chunks, threads, [&](int, const SlotChunk& chunk) {
    lines* records = N->pool.at(chunk.firstId);
    for (uint32_t k = 0; k < chunk.count; ++k) {
      lines& l = records[k];
      if (l.i != 0 && !l.edge) l.smer = !l.smer;
    }
  });
}

void SplitEdgesIntoArcs(kaz N, bool twoArcsForLoops) {
  if (!N || !N->l) return;
  NetworkChanged(N);
  lines* p = N->l->nextl;
  while (true) {
    if (p->edge) {
      p->edge = false;
      p->smer = true;
      if (p->i != p->j || twoArcsForLoops)
        AddLine(N, LineSpec{.from = p->j,
                            .to = p->i,
                            .mark = p->k,
                            .relation = p->nnum,
                            .value = p->val,
                            .edge = false,
                            .labelRecord = p->opis});
    }
    if (p == N->l) break;
    p = p->nextl;
  }
}

int64_t CountLines(const net1* N) { return N ? N->pool.liveCount() : 0; }

void CollectLines(const net1* N, uint8_t mode, int64_t& count, std::vector<linesp>& out) {
  out.clear();
  count = CountLines(N);
  out.reserve(static_cast<size_t>(count));
  ForEachLine(N, [&](linesp p) { out.push_back(p); });
  if (mode == 0) return;
  SortLineArrayByValue(std::span<linesp>(out));
  if (mode == 1) std::reverse(out.begin(), out.end());
}

// ---------------------------------------------------------------- small queries

int32_t CountArcsBetween(const net1* N, int32_t u, int32_t v) {
  if (!N || u < 1 || u > N->dimen) return 0;
  int32_t c = 0;
  ForEachLineAt(N, u, ModeAll, [&](linesp p) {
    if (p->edge) {
      if (p->i == u && p->j == v) ++c;
    } else {
      int32_t tail, head;
      ArcEnds(p, tail, head);
      if (tail == u && head == v) ++c;
    }
  });
  return c;
}

int32_t ParallelLinePosition(const net1* N, int32_t u, int32_t v, linesp line, int32_t& position) {
  if (!N || u < 1 || u > N->dimen) return 0;
  int32_t count = 0, forward = 0;
  ForEachLineAt(N, u, ModeAll, [&](linesp p) {
    if (!((p->i == u && p->j == v) || (p->i == v && p->j == u))) return;
    ++count;
    int32_t tail, head;
    ArcEnds(p, tail, head);
    if (tail == u && head == v) ++forward;
    if (p == line) position = forward;
  });
  if (forward == count && position > count / 2.0) position = (count / 2) - position;
  return count;
}

int32_t CurrentVertexByLabel(const net1* N, const std::string& text) {
  if (!N) return 0;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (N->vd[v] && N->vd[v]->id == text) return v;
  return N->dimen;
}

int32_t VertexIndexByLabel(const net1* N, const std::string& text) {
  if (!N) return 0;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (N->vd[v] && N->vd[v]->id == text) return v;
  return 0;
}

bool IsTwoModeLines(const net1* N) {
  bool ok = true;
  ForEachLine(N, [&](linesp p) {
    bool a = p->i <= N->dimen2, b = p->j <= N->dimen2;
    if (a == b) ok = false;
  });
  return ok;
}

}  // namespace omrex
