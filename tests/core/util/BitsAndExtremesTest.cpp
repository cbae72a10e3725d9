/*
 * Checks the bit helpers and the array extremes at their limits: bit numbers outside 0 to 31, and
 * arrays with no elements.
 */
#include <gtest/gtest.h>

#include "core/util/Bits.h"
#include "core/util/Extremes.h"

namespace {
TEST(Bits, TestAndSetOnlyBitsZeroTo31) {
  struct Case {
    int bit;
    unsigned int value;
    bool set;
  };
  // Shifting a 32-bit value by 32 or by -1 is undefined in C++, so such bits have to read as not
  // set even when all bits are 1.
  const Case cases[] = {
      {31, 2147483648u, true}, {0, 1u, true},   {0, 2u, false},          {3, 8u, true},
      {32, 0xFFFFFFFFu, false}, {-1, 0xFFFFFFFFu, false}, {30, 2147483648u, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBitSet(c.bit, c.value), c.set) << c.bit << " in " << c.value;

  unsigned int value = 8u;
  SetBit(3, value);
  EXPECT_EQ(value, 8u);
  SetBit(31, value);
  EXPECT_EQ(value, 2147483656u);
  for (int outside : {32, -1, 100}) SetBit(outside, value);
  EXPECT_EQ(value, 2147483656u);
}

TEST(Extremes, OfAnArray) {
  const double mixed[] = {-3.0, 2.0};
  const double one[] = {-0.5};
  const double values[] = {1.0, -7.5, 4.0, 6.5};
  EXPECT_EQ(GetMaxAbsValue(mixed, 2), 3.0);
  EXPECT_EQ(GetMaxValue(mixed, 2), 2.0);
  EXPECT_EQ(GetMinValue(mixed, 2), -3.0);
  // With only negative values, a search that started from 0 would wrongly give 0.
  EXPECT_EQ(GetMaxValue(one, 1), -0.5);
  EXPECT_EQ(GetMaxAbsValue(one, 1), 0.5);
  EXPECT_EQ(GetMaxValue(values, 4), 6.5);
  EXPECT_EQ(GetMinValue(values, 4), -7.5);
  EXPECT_EQ(GetMaxAbsValue(values, 4), 7.5);
  // A count of 0 or less gives 0 without regard to the values in the array.
  for (int n : {0, -1}) {
    EXPECT_EQ(GetMaxValue(values, n), 0.0);
    EXPECT_EQ(GetMinValue(values, n), 0.0);
    EXPECT_EQ(GetMaxAbsValue(values, n), 0.0);
  }
}
}  // namespace
