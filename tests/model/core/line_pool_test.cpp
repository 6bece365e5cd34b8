#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <system_error>
#include <thread>

#include "model/core/line_pool.h"

namespace omrex::test {
namespace {

// While it lives no thread can start: the stack every new thread is given is larger than
// the address space, as a stack limit of that size (ulimit -s) gives a program at its start.
class NoThreadCanStart {
 public:
  NoThreadCanStart() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, size_t{1} << 47);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoThreadCanStart() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }
  NoThreadCanStart(const NoThreadCanStart&) = delete;
  NoThreadCanStart& operator=(const NoThreadCanStart&) = delete;

 private:
  pthread_attr_t saved_;
};

// The thread that prepares the pages of a segment ahead of the filling only saves time:
// when it cannot start, a reserved segment and the segments of growth (which it prepares
// from the third on) still hand out every slot in order, and the records hold what is
// written into them.
TEST(LinePoolTest, SlotsAreHandedOutWhenThePreparingThreadCannotStart) {
  const NoThreadCanStart noThreads;
  EXPECT_THROW(std::thread([] {}).join(), std::system_error);
  LinePool pool;
  constexpr uint32_t kReserved = uint32_t{1} << 18;
  pool.reserve(kReserved);
  // The reserved segment, then two of growth, then into the third.
  const uint32_t count = kReserved + kReserved / 2 + LinePool::kWindowSlots + 7;
  for (uint32_t k = 0; k < count; ++k) {
    lines* l = pool.alloc();
    ASSERT_EQ(pool.idOf(l), k);
    l->i = static_cast<int32_t>(k) + 1;
  }
  EXPECT_EQ(pool.liveCount(), count);
  EXPECT_EQ(pool.slotLimit(), count);
  int segments = 0;
  pool.forEachSegment([&](uint32_t, const lines*, uint32_t) { ++segments; });
  EXPECT_GE(segments, 3);
  for (uint32_t k = 0; k < count; k += 4099) EXPECT_EQ(pool.at(k)->i, static_cast<int32_t>(k) + 1);
  pool.trim();
  pool.clear();
  EXPECT_TRUE(pool.empty());
}

}  // namespace
}  // namespace omrex::test
