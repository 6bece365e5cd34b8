// LinePool: segments of line records and the helper thread that prepares their pages.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>

#include "model/core/huge_pages.h"
#include "model/core/line_pool.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace omrex {

namespace {

// The first segment of a network is small: most networks are.
constexpr size_t kFirstSegmentBytes = size_t{64} << 10;
// Segments made by growth hold half as many slots as the pool so far, within these bounds.
constexpr size_t kLargestGrowthSlots = size_t{1} << 22;
// A pool that grows past this many segments has its new segments prepared ahead of use.
constexpr size_t kPreparedFromSegment = 3;

size_t PageBytes() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

size_t RoundUp(size_t x, size_t unit) { return (x + unit - 1) / unit * unit; }

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

// Faults in the pages of one segment a fixed distance ahead of the slot being filled, so
// that the kernel's zeroing of fresh pages overlaps the work of the thread that fills them.
// The pages are populated by the kernel (MADV_POPULATE_WRITE), which leaves their contents
// alone: pages already in use are never written. The pages of a segment made by growth are
// small pages; those of a reserved segment are huge pages (LinePool::grow). It ends when the
// segment is prepared, when it is stopped, or when the filling has paused for a while.
class LinePool::Helper {
 public:
  Helper(char* from, char* to, const std::atomic<lines*>& filled)
      : next_(from), end_(to), filled_(filled), thread_([this] { run(); }) {}
  ~Helper() {
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
  }

 private:
  static constexpr size_t kStepBytes = size_t{2} << 20;
  static constexpr size_t kAheadBytes = size_t{16} << 20;

  void run() {
    using Clock = std::chrono::steady_clock;
    uintptr_t lastFill = 0;
    Clock::time_point idleSince = Clock::now();
    while (!stop_.load(std::memory_order_relaxed) && next_ < end_) {
      const uintptr_t fill = Address(filled_.load(std::memory_order_relaxed));
      // Pages behind the slot being filled are in use already.
      if (fill > Address(next_)) next_ += (fill - Address(next_)) / PageBytes() * PageBytes();
      const uintptr_t target = std::min(Address(end_), fill + kAheadBytes);
      if (Address(next_) < target) {
        const size_t length = std::min<size_t>(kStepBytes, target - Address(next_));
        if (::madvise(next_, length, MADV_POPULATE_WRITE) != 0) return;  // an older kernel
        next_ += RoundUp(length, PageBytes());
        continue;
      }
      if (fill != lastFill) {
        lastFill = fill;
        idleSince = Clock::now();
      } else if (Clock::now() - idleSince > std::chrono::milliseconds(100)) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  char* next_;
  char* const end_;
  const std::atomic<lines*>& filled_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

LinePool::LinePool() = default;

LinePool::~LinePool() { clear(); }

lines* LinePool::reuse() {
  lines* l = free_;
  assert(l->i == 0 && "a record on the free list reads as free");
  free_ = l->nextl;
  ++live_;
  return new (l) lines();
}

void LinePool::free(lines* l) {
  assert(l->i != 0 && live_ > 0 && "a record is given back once, while in use");
  l->i = 0;
  l->nextl = free_;
  free_ = l;
  --live_;
}

void LinePool::stopHelper() { helper_.reset(); }

void LinePool::grow(size_t count) {
  stopHelper();
  size_t firstId = 0, total = 0;
  if (!segments_.empty()) {
    Segment& last = segments_.back();
    if (last.base == current_) last.used = static_cast<uint32_t>(fill_ - current_);
    firstId = RoundUp(size_t{last.firstId} + last.capacity, kWindowSlots);
    for (const Segment& s : segments_) total += s.capacity;
  }
  size_t slots;
  if (count > 0)
    slots = count;
  else if (segments_.empty())
    slots = kFirstSegmentBytes / sizeof(lines);
  else
    slots = std::clamp(RoundUp(total / 2, kWindowSlots), size_t{kWindowSlots}, kLargestGrowthSlots);
  if (firstId + slots > kMaxSlots) throw std::bad_alloc();
  const size_t bytes = RoundUp(slots * sizeof(lines), PageBytes());
  void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  // A segment reserved for lines known to come is filled from end to end: its pages are
  // asked to be huge pages, so that the first use of its memory costs a fault per 2 MB
  // instead of one per 4 KB (several times the work of the filling in a virtual machine).
  if (count > 0) AskHugePages(map, bytes);
  auto* base = static_cast<lines*>(map);
  segments_.push_back(Segment{.base = base,
                              .firstId = static_cast<uint32_t>(firstId),
                              .capacity = static_cast<uint32_t>(slots),
                              .used = 0,
                              .mapBytes = bytes});
  const size_t firstWindow = firstId >> kWindowBits;
  const size_t windows = (firstId + slots + kWindowSlots - 1) >> kWindowBits;
  if (windows_.size() < windows) windows_.resize(windows, nullptr);
  for (size_t w = firstWindow; w < windows; ++w)
    windows_[w] = base + ((w << kWindowBits) - firstId);
  current_ = fill_ = base;
  end_ = base + slots;
  filled_.store(base, std::memory_order_relaxed);
  reserved_ += bytes;
  // The helper only saves time: without a thread (or the memory for one) the filling
  // faults the pages in itself.
  if (count > 0 || segments_.size() >= kPreparedFromSegment) {
    try {
      helper_ = std::make_unique<Helper>(static_cast<char*>(map), static_cast<char*>(map) + bytes,
                                         filled_);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
}

void LinePool::reserve(size_t count) {
  if (count <= static_cast<size_t>(end_ - fill_)) return;
  // An estimate beyond the ids left is cut down; growth goes on from there.
  const size_t firstId = segments_.empty() ? 0
                         : RoundUp(size_t{segments_.back().firstId} + segments_.back().capacity,
                                   kWindowSlots);
  if (firstId + kWindowSlots > kMaxSlots) return;
  grow(std::min(RoundUp(count, kWindowSlots), kMaxSlots - firstId));
}

void LinePool::trim() {
  stopHelper();
  if (segments_.empty() || segments_.back().base != current_) return;
  Segment& s = segments_.back();
  const size_t usedBytes = RoundUp(static_cast<size_t>(fill_ - current_) * sizeof(lines), PageBytes());
  // Only a large unused end is worth giving back; small segments keep their room.
  if (s.mapBytes - usedBytes < (size_t{2} << 20)) return;
  ::munmap(reinterpret_cast<char*>(s.base) + usedBytes, s.mapBytes - usedBytes);
  reserved_ -= s.mapBytes - usedBytes;
  s.mapBytes = usedBytes;
  s.capacity = static_cast<uint32_t>(fill_ - current_);
  end_ = fill_;
}

void LinePool::clear() {
  stopHelper();
  for (const Segment& s : segments_)
    if (s.mapBytes > 0) ::munmap(s.base, s.mapBytes);
  segments_.clear();
  windows_.clear();
  current_ = fill_ = end_ = nullptr;
  filled_.store(nullptr, std::memory_order_relaxed);
  reserved_ = 0;
  live_ = 0;
  free_ = nullptr;
}

void LinePool::cloneLayout(const LinePool& source) {
  clear();
  for (const Segment& s : source.segments_) {
    const size_t bytes = RoundUp(size_t{s.capacity} * sizeof(lines), PageBytes());
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (map == MAP_FAILED) {
      clear();
      throw std::bad_alloc();
    }
    const uint32_t used =
        s.base == source.current_ ? static_cast<uint32_t>(source.fill_ - source.current_) : s.used;
    auto* base = static_cast<lines*>(map);
    segments_.push_back(Segment{.base = base,
                                .firstId = s.firstId,
                                .capacity = s.capacity,
                                .used = used,
                                .mapBytes = bytes});
    reserved_ += bytes;
    const size_t windows = (size_t{s.firstId} + s.capacity + kWindowSlots - 1) >> kWindowBits;
    if (windows_.size() < windows) windows_.resize(windows, nullptr);
    for (size_t w = s.firstId >> kWindowBits; w < windows; ++w)
      windows_[w] = base + ((w << kWindowBits) - s.firstId);
  }
  if (!segments_.empty()) {
    const Segment& last = segments_.back();
    current_ = last.base;
    fill_ = last.base + last.used;
    end_ = last.base + last.capacity;
    filled_.store(fill_, std::memory_order_relaxed);
  }
  live_ = source.live_;
  assert((!source.free_ || source.idOf(source.free_) < source.slotLimit()) && "the free list lies in the pool");
  free_ = source.free_ ? at(source.idOf(source.free_)) : nullptr;
}

uint32_t LinePool::idOf(const lines* l) const {
  const uintptr_t a = Address(l);
  for (const Segment& s : segments_)
    if (a >= Address(s.base) && a < Address(s.base + s.capacity))
      return s.firstId + static_cast<uint32_t>(l - s.base);
  return kMaxSlots;
}

uint32_t LinePool::slotLimit() const {
  if (segments_.empty()) return 0;
  const Segment& s = segments_.back();
  return s.firstId + (s.base == current_ ? static_cast<uint32_t>(fill_ - current_) : s.used);
}

}  // namespace omrex
