// The pool the line records of one network come from.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "model/core/line_record.h"

namespace omrex {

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

}  // namespace omrex
