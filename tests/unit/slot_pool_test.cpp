#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/slot_pool.h"

namespace {

using Pool = hd::SlotPool<std::string>;

TEST(SlotPool, AReleasedSlotIsReusedFirstUnderANewGeneration) {
  Pool pool;
  const Pool::Handle a = pool.acquire();
  const Pool::Handle b = pool.acquire();
  pool[a.index] = "a";
  pool[b.index] = "b";
  EXPECT_NE(a.index, b.index);
  EXPECT_EQ(pool.release(a.index), "a");  // the occupant's value comes back out
  EXPECT_FALSE(pool.live(a.index));
  EXPECT_EQ(pool[a.index], "");            // and a fresh value stays in its place

  const Pool::Handle c = pool.acquire();
  EXPECT_EQ(c.index, a.index);  // reused, not grown
  EXPECT_NE(c.generation, a.generation);
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[c.index], "");  // the new occupant starts fresh
  EXPECT_TRUE(pool.live(c.index));
}

TEST(SlotPool, ReuseIsLastReleasedFirst) {
  Pool pool;
  const uint32_t x = pool.acquire().index, y = pool.acquire().index, z = pool.acquire().index;
  pool.release(x);
  pool.release(z);
  pool.release(y);
  EXPECT_EQ(pool.acquire().index, y);
  EXPECT_EQ(pool.acquire().index, z);
  EXPECT_EQ(pool.acquire().index, x);
  EXPECT_EQ(pool.acquire().index, 3u);
}

TEST(SlotPool, AStaleHandleTestsAbsentForEveryLaterOccupant) {
  Pool pool;
  const Pool::Handle first = pool.acquire();
  pool[first.index] = "first";
  ASSERT_NE(pool.get(first), nullptr);
  EXPECT_EQ(*pool.get(first), "first");
  pool.release(first.index);
  EXPECT_EQ(pool.get(first), nullptr);  // free
  for (int i = 0; i < 5; ++i) {
    const Pool::Handle next = pool.acquire();
    ASSERT_EQ(next.index, first.index);
    EXPECT_EQ(pool.get(first), nullptr);  // a later occupant of the same slot
    EXPECT_NE(pool.get(next), nullptr);
    pool.release(next.index);
    EXPECT_EQ(pool.get(next), nullptr);
  }
}

TEST(SlotPool, HandlesOfNoOccupantNeverMatch) {
  Pool pool;
  EXPECT_EQ(pool.get(Pool::Handle{}), nullptr);  // empty pool
  const Pool::Handle a = pool.acquire();
  pool.release(a.index);
  EXPECT_EQ(pool.get(Pool::Handle{}), nullptr);  // the empty handle against a free slot
  EXPECT_EQ(pool.get({a.index, pool.generation(a.index)}), nullptr);  // a free slot's own generation
  EXPECT_EQ(pool.get({7, a.generation}), nullptr);                    // beyond the last slot
  EXPECT_FALSE(pool.live(7));
}

TEST(SlotPool, ValuesAreMovedNotCopied) {
  hd::SlotPool<std::unique_ptr<int>> pool;
  const auto h = pool.acquire();
  pool[h.index] = std::make_unique<int>(4);
  std::unique_ptr<int> out = pool.release(h.index);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, 4);
  EXPECT_EQ(pool[h.index], nullptr);
}

// With an 8-bit generation a slot has 127 occupants (generations 2, 4, ..., 254); after the last one
// it is retired rather than wrapped back to generations its old handles carry.
TEST(SlotPool, ASlotWhoseGenerationsRunOutIsRetired) {
  hd::SlotPool<int, uint8_t> pool;
  auto first = pool.acquire();
  auto last = first;
  for (int i = 1; i < 127; ++i) {
    pool.release(last.index);
    last = pool.acquire();
    ASSERT_EQ(last.index, first.index);
  }
  EXPECT_EQ(last.generation, 254);
  pool.release(last.index);
  const auto next = pool.acquire();
  EXPECT_EQ(next.index, first.index + 1);  // a new slot instead
  EXPECT_FALSE(pool.live(first.index));
  EXPECT_EQ(pool.get(first), nullptr);
  EXPECT_EQ(pool.get(last), nullptr);
}

}  // namespace
