// Shared records, object lists, constants and run-time state of the program.
//
// Every object kind lives in a singly linked list in creation order; each kind has a
// current object and a number counter. The first object of a list keeps its last one
// (listTail), so appending costs O(1); lists change only through AppendToList and
// UnlinkFromList, which keep it. Arrays of objects are 1-based: element 0 is
// allocated but unused, so p[1..dimen] are the values.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "model/core/vertex_sets.h"

namespace omrex {

// ---------------------------------------------------------------- constants
inline constexpr int32_t MissingValue = 999999999;
inline constexpr int NumberWidth = 10;
inline constexpr int32_t MaxRelationNumber = 2147483646;
inline constexpr int16_t MaxLineCount = 32766;
inline constexpr double EpsilonE4 = 0.0001;
inline constexpr double EpsilonE7 = 1e-7;
inline constexpr double EpsilonE6 = 1e-6;
inline constexpr double EpsilonE13 = 1e-13;
inline constexpr double RealInfinity = 999999999999999.9;
inline constexpr double MaxReal = 1.7e308;
inline constexpr int AllocUnit = 1;
inline const std::string VersionDate = "December 2026";
inline const std::string VersionLabel = "0.1";
inline const std::string SignatureDirMarker = "OMREX.XE8";

// ---------------------------------------------------------------- records
struct linelab;
struct lines;
struct datav;
struct net1;
struct clu1;
struct vec;
struct stacktype;
struct skupina;
struct vozel;
struct hier;
class AdjacencyIndex;

using kaz = net1*;
using kazclu = clu1*;
using kazvec = vec*;
using kazsku = skupina*;
using kazhi = hier*;
using kaza = vozel*;
using kazstack = stacktype*;
using linesp = lines*;
using kazlinelab = linelab*;
using datavp = datav*;
// A vertex description held apart from the vertex record, so that vertices share it.
using ostalop = std::shared_ptr<std::string>;

// An interned line label; entries live until the program ends (or a test reset).
struct linelab {
  std::string op;
  linelab* nasl = nullptr;
};

// One line of a network. 56 bytes; lines come from the network's LinePool. The fields a
// ring walk reads (the ends and the ring links) come first, so that they share a cache
// line in most records.
struct lines {
  int32_t i = 0;        // smaller end vertex
  int32_t j = 0;        // larger end vertex (i == j for a loop)
  lines* nexti = nullptr;  // next line in the ring of i
  lines* nextj = nullptr;  // next line in the ring of j (== nexti for a loop)
  lines* nextl = nullptr;  // next line in the network ring
  double val = 0.0;
  linelab* opis = nullptr; // label, nullptr for none
  int32_t nnum = 0;     // relation number
  int16_t k = 0;        // mark / merged-line count
  bool smer = true;     // runs from i to j (always true for an edge)
  bool edge = false;    // undirected
};
static_assert(sizeof(lines) <= 56, "line records must stay small");

// The data of one vertex. Records are reference counted: copies of a network share them.
struct datav {
  std::string id;
  double x = 0.0, y = 0.0, z = 0.5;
  ostalop opis;                 // shared description text
  std::vector<double> koord;    // further coordinates
  uint32_t refs = 0;            // networks holding this record
};

datav* NewVertexData();                 // refs = 0; the first holder retains it
// A new record (refs = 0) with the label and every coordinate of old; no description.
datav* NewVertexDataFrom(const datav& old);
void RetainVertexData(datav* d);
void ReleaseVertexData(datav* d);       // frees when the last holder releases it

// The line records of one network. Records sit in segments of consecutive slots; a record's
// slot number is its line id, fixed while the line lives (ids grow in allocation order,
// freed records are reused first). A freed record has i == 0, so a pass over the slots
// tells live lines from free ones. The memory of a large segment is prepared (its pages
// faulted in) by one helper thread a little ahead of the slot being filled; the helper
// touches nothing but the pages of that segment.
class LinePool {
 public:
  // Line ids are below 2^31; a window of 2^16 consecutive ids lies in one segment.
  static constexpr uint32_t kWindowBits = 16;
  static constexpr uint32_t kWindowSlots = uint32_t{1} << kWindowBits;
  static constexpr uint32_t kMaxSlots = uint32_t{1} << 31;

  LinePool();
  LinePool(const LinePool&) = delete;
  LinePool& operator=(const LinePool&) = delete;
  ~LinePool();

  lines* alloc() {
    if (free_) return reuse();
    if (fill_ == end_) grow(0);
    lines* l = fill_++;
    filled_.store(l, std::memory_order_relaxed);
    ++live_;
    return new (l) lines();
  }
  // count records in consecutive slots, handed out at once but not yet constructed (the
  // caller constructs them, on any thread), when no record waits for reuse and the segment
  // being filled has room for them (see reserve); else nullptr and nothing is handed out.
  lines* allocRun(size_t count) {
    if (free_ || static_cast<size_t>(end_ - fill_) < count) return nullptr;
    lines* l = fill_;
    fill_ += count;
    filled_.store(fill_, std::memory_order_relaxed);
    live_ += static_cast<int64_t>(count);
    return l;
  }
  // Gives a record back; it reads as free (i == 0) until reused.
  void free(lines* l);
  // Frees every record and the memory.
  void clear();
  // Makes room for count more lines in one segment whose pages a helper thread prepares
  // ahead of use (a reader that can estimate its lines calls this once).
  void reserve(size_t count);
  // Ends the preparation of pages and gives back the room reserved beyond the last line.
  void trim();
  size_t bytesReserved() const { return reserved_; }
  // Gives this pool the slot layout of source, dropping what it held: segments of the same
  // ids and sizes, as many slots handed out, as many records in use and the free list in
  // the same slots. The records are left to the caller, who writes every slot handed out:
  // a line, or a freed record (i == 0) whose free-list link nextl leads to the counterpart
  // of the source's.
  void cloneLayout(const LinePool& source);
  bool empty() const { return segments_.empty(); }
  // Records in use (handed out and not given back).
  int64_t liveCount() const { return live_; }

  // The record in slot id (id below slotLimit()).
  lines* at(uint32_t id) const {
    return windows_[id >> kWindowBits] + (id & (kWindowSlots - 1));
  }
  // The slot of a record of this pool.
  uint32_t idOf(const lines* l) const;
  // One past the highest slot ever handed out.
  uint32_t slotLimit() const;
  // Calls f(firstId, records, count) for every segment in id order: its slots handed out
  // (live or freed) are records[0 .. count - 1], with ids firstId onwards.
  template <class F>
  void forEachSegment(F&& f) const {
    for (const Segment& s : segments_)
      f(s.firstId, static_cast<const lines*>(s.base),
        s.base == current_ ? static_cast<uint32_t>(fill_ - s.base) : s.used);
  }
  // Calls f(id, record) for every slot handed out (live or freed) in id order.
  template <class F>
  void forEachSlot(F&& f) const {
    forEachSegment([&](uint32_t firstId, const lines* records, uint32_t count) {
      for (uint32_t k = 0; k < count; ++k) f(firstId + k, records + k);
    });
  }

 private:
  struct Segment {
    lines* base = nullptr;
    uint32_t firstId = 0;
    uint32_t capacity = 0;
    uint32_t used = 0;      // of a segment no longer filled
    size_t mapBytes = 0;    // bytes mapped at base
  };
  class Helper;
  lines* reuse();
  // Starts a new segment of at least count slots (0: the size the pool's growth gives).
  void grow(size_t count);
  void stopHelper();

  std::vector<Segment> segments_;       // in id order
  std::vector<lines*> windows_;         // windows_[w]: the record of id w << kWindowBits
  lines* current_ = nullptr;            // base of the segment being filled
  lines* fill_ = nullptr;               // next slot of that segment
  lines* end_ = nullptr;                // its end
  std::atomic<lines*> filled_{nullptr}; // fill_ as the helper sees it
  std::unique_ptr<Helper> helper_;
  size_t reserved_ = 0;
  int64_t live_ = 0;
  lines* free_ = nullptr;  // free list threaded through nextl
};

// The labels of a network's relations by relation number (the label without quotes; an
// empty label is a label too). A label read later for the same number replaces the earlier.
using RelationLabelMap = std::map<int32_t, std::string>;

struct net1 {
  std::vector<datav*> vd;   // vd[1..dimen]
  std::vector<lines*> vl;   // vl[v] = newest line at v
  lines* l = nullptr;       // newest line of the network ring
  // The object's number in its kind's list, given from the kind's counter when it is made
  // and given back when it is disposed: logs and reports name the object by it ("N 3",
  // "C 2"), other objects' labels too ("Edges of N3").
  int32_t oznaka_tabele = 0;
  // The label shown in the kind's selector: the number, a period and what the object holds,
  // mostly with its dimension in brackets ("2. Empty Network (10)", ObjectLabel).
  std::string vsebina;
  int32_t dimen = 0;
  int32_t dimen2 = 0;
  net1* nasl = nullptr;
  net1* listTail = nullptr;  // on the first object of a list: its last object
  RelationLabelMap mulnet;  // relation labels
  LinePool pool;
  std::string sourceFile;   // file the network was read from (empty when built in memory)
  // Changes with every change of the lines (NetworkChanged); the cached adjacency index
  // (adjacency_index.h) belongs to one version.
  uint64_t version = 0;
  mutable std::shared_ptr<const AdjacencyIndex> adjacency;
};

// A partition or a permutation (same record, two lists).
struct clu1 {
  std::vector<int32_t> p;   // p[1..dimen]
  int32_t oznaka_tabele = 0;  // number in its list, as in net1
  std::string vsebina;        // selector label, as in net1
  int32_t dimen = 0;
  clu1* nasl = nullptr;
  clu1* listTail = nullptr;  // on the first object of a list: its last object
};

struct vec {
  std::vector<double> p;    // p[1..dimen]
  int32_t oznaka_tabele = 0;  // number in its list, as in net1
  std::string vsebina;        // selector label, as in net1
  int32_t dimen = 0;
  vec* nasl = nullptr;
  vec* listTail = nullptr;  // on the first object of a list: its last object
};

struct stacktype {
  int32_t id = 0;
  stacktype* nasl = nullptr;
};

struct skupina {
  stacktype* k = nullptr;   // LAST node of a circular list; k->nasl is the first
  int32_t oznaka_tabele = 0;  // number in its list, as in net1
  std::string vsebina;        // selector label, as in net1
  int32_t dimen = 0;
  skupina* nasl = nullptr;
  skupina* listTail = nullptr;  // on the first object of a list: its last object
};

struct vozel {
  std::string ime;
  int32_t id = 0;
  std::string imepov;
  double nivo = 0.0;
  int32_t vrstica = 0;
  int32_t num = 0;
  uint8_t tip = 0;
  vozel* naprej = nullptr;  // first child
  vozel* nazaj = nullptr;   // parent
  vozel* levo = nullptr;    // previous sibling
  vozel* desno = nullptr;   // next sibling
  stacktype* cluster = nullptr;  // last node of a circular list
  vozel* lastChild = nullptr;    // kept so that appending a child costs O(1)
};

// Children of a hierarchy's root that are not nodes yet: child k (from 0) is the node named
// k + 1 in decimal, with id k + 2, height `level`, count `count` and the vertices of set k
// of `sets`, coming after the root's other children. A search that finds a million
// occurrences keeps them so, packed (two or three bytes a vertex in most searches), until
// the tree is read.
struct PendingChildren {
  VertexSetList sets;
  double level = 1.0;
  int32_t count = 0;
};
// Child k of pending as the node it becomes (links and members left as they are).
void DescribePendingChild(const PendingChildren& pending, int64_t k, vozel& node);

// The root node of a hierarchy. Reading it makes the root's pending children into nodes
// first, so every walk of the tree sees them; bare() and pending() read it as it stands,
// for the writers that write pending children as they are. Assigning a root drops them.
class HierarchyRoot {
 public:
  HierarchyRoot() = default;
  HierarchyRoot& operator=(vozel* root) {
    pending_.reset();
    root_ = root;
    return *this;
  }
  operator vozel*() const { return get(); }
  vozel* operator->() const { return get(); }
  vozel* get() const {
    if (pending_) MakePendingNodes();
    return root_;
  }
  vozel* bare() const { return root_; }
  const PendingChildren* pending() const { return pending_.get(); }
  // Children to add after the root's present ones (a root must be there).
  void Defer(PendingChildren children) {
    get();
    pending_ = std::make_unique<PendingChildren>(std::move(children));
  }
  void DropPending() { pending_.reset(); }

 private:
  void MakePendingNodes() const;
  vozel* root_ = nullptr;
  mutable std::unique_ptr<PendingChildren> pending_;
};

struct hier {
  HierarchyRoot k;          // root node
  int32_t oznaka_tabele = 0;  // number in its list, as in net1
  std::string vsebina;        // selector label, as in net1
  int32_t dimen = 0;
  hier* nasl = nullptr;
  hier* listTail = nullptr;  // on the first object of a list: its last object
  bool fromFile = false;    // read from a hierarchy file
};

// ---------------------------------------------------------------- global lists
// Algorithms (built with OMREX_ALGORITHM) see none of the program's state below: they take
// their objects and values as parameters.
#ifndef OMREX_ALGORITHM
extern kaz NetworkList, CurrentNetwork;
extern kazclu PartitionList, CurrentPartition, CurrentSecondPartition, CurrentThirdPartition;
extern kazclu PermutationList, CurrentPermutation;
extern kazvec VectorList, CurrentVector, CurrentSecondVector;
extern kazsku ClusterList, CurrentCluster;
extern kazhi HierarchyList, CurrentHierarchy;
extern int32_t NextNetworkNumber, NextPartitionNumber, NextPermutationNumber, NextClusterNumber,
    NextHierarchyNumber, NextVectorNumber;
extern kazlinelab LineLabelList;

// ---------------------------------------------------------------- run-time state
// The direction last chosen in an Input/Output/All submenu (0 in, 1 out, other all), as the
// handlers record it. Nothing reads it to learn a direction: commands and algorithms take
// their direction as a parameter.
extern uint8_t LineDirection;
extern double LastProgressTime;        // seconds since the epoch
extern double ReportStartTime;
extern bool DrawWindowOff;
extern bool MacroRecording;
extern bool PlayingMacro;
extern bool LineEditorFromDraw;
extern std::string ReportFileName;
extern double MemoryAtLastCall, MemoryAtStart;
extern std::array<double, 17> ReportedConstants;  // [1..16]
extern std::array<std::string, 8> QueryValues;    // [1..7]
extern std::string WorkDir, NetDir, ExportDir, MacroDir, ModelDir;
// ExportDir moved to the folder of a file chosen for an export (a name without a folder
// leaves it).
void NoteExportDirectory(const std::string& file);
extern std::string SessionLogFileName;             // the session log (log<N>.log)

// Resets every list, counter and run-time value to its start state (also the options
// model) and frees every object. Used at start-up and between tests.
void ResetGlobals();
#endif  // OMREX_ALGORITHM

// ---------------------------------------------------------------- list helpers
// Dimension check shared by every constructor that takes a user-given size.
inline bool ValidDimension(int64_t n) { return n >= 1 && n <= MissingValue - 2; }

// Appends obj at the tail of a list linked through nasl in O(1): the first object holds
// the last one. A list whose first object does not know its last (linked by hand) is
// walked once.
template <class T>
void AppendToList(T*& head, T* obj) {
  obj->nasl = nullptr;
  obj->listTail = nullptr;
  if (!head) {
    head = obj;
    obj->listTail = obj;
    return;
  }
  T* t = head->listTail ? head->listTail : head;
  while (t->nasl) t = t->nasl;
  t->nasl = obj;
  head->listTail = obj;
}

// Unlinks obj from a list linked through nasl; true when it was found. Costs the walk to
// obj.
template <class T>
bool UnlinkFromList(T*& head, T* obj) {
  if (!head || !obj) return false;
  if (head == obj) {
    head = obj->nasl;
    if (head) head->listTail = obj->listTail != obj ? obj->listTail : nullptr;
    return true;
  }
  for (T* t = head; t->nasl; t = t->nasl)
    if (t->nasl == obj) {
      t->nasl = obj->nasl;
      if (head->listTail == obj) head->listTail = t;
      return true;
    }
  return false;
}

// True when the partition, permutation or vector X is numbered number and holds values
// 1..dimen (the windows and the PUT lines check it before they touch a value).
template <class Object>
bool WindowObjectUsable(const Object* X, int32_t number) {
  return X && X->oznaka_tabele == number && X->dimen >= 0 &&
         X->p.size() > static_cast<size_t>(X->dimen);
}

template <class T>
bool ListContains(const T* head, const T* obj) {
  for (const T* t = head; t; t = t->nasl)
    if (t == obj) return true;
  return false;
}

template <class T>
T* FindByLabel(T* head, const std::string& label) {
  for (T* t = head; t; t = t->nasl)
    if (t->vsebina == label) return t;
  return nullptr;
}

template <class T>
int ListLength(const T* head) {
  int n = 0;
  for (const T* t = head; t; t = t->nasl) ++n;
  return n;
}

// Gives a number back: the counter goes down only when the object took the newest
// number, so no two living objects ever share a number.
inline void GiveNumberBack(int32_t& counter, int32_t number) {
  if (number == counter - 1) --counter;
}

// ---------------------------------------------------------------- disposal and lookups
// Whether a disposal gives the object's number back (GiveNumberBack).
enum class GiveBack : bool { No = false, Yes = true };

// Frees a whole list of each kind (no report, no log); used by ResetGlobals and tests.
void FreeAllObjects();
// Frees one network record unlinked from its list, releasing its vertex data (no report, no
// log, no allocation).
void FreeNetworkRecord(net1* n) noexcept;

// Frees the nodes of a circular integer list whose last node is given.
void FreeCircularList(stacktype*& last);

}  // namespace omrex
