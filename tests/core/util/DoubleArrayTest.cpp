/*
 * Checks how DoubleArray manages its storage, and that IntPow wraps like 32-bit unsigned
 * arithmetic.
 */
#include "core/util/DoubleArray.h"

#include <gtest/gtest.h>

#include "core/util/IntPow.h"

namespace {
TEST(DoubleArray, GrowsToExactlyTheSizeAndNeverShrinks) {
  DoubleArray a;
  a.SetSize(10, false);
  EXPECT_EQ(a.Capacity, 10);
  for (int i = 0; i < 10; ++i) a.Data[i] = i + 0.5;
  // An unchanged address later proves that smaller sizes reuse the storage instead of allocating
  // anew.
  const double* storage = a.Data.data();

  a.SetSize(3, true);
  EXPECT_EQ(a.Count, 3);
  EXPECT_EQ(a.Capacity, 10);
  a.SetSize(5, true);
  EXPECT_EQ(a.Count, 5);
  EXPECT_EQ(a.Data.data(), storage);
  EXPECT_EQ(a.Data[4], 4.5);  // left as it was
}

TEST(DoubleArray, KeepsTheOldValuesOnlyWhenAsked) {
  for (bool keep : {true, false}) {
    DoubleArray a;
    a.SetSize(4, false);
    a.Data = {1.0, 2.0, 3.0, 9.0};
    // Shrinking first puts the 9.0 outside Count, so growing to 5 keeps three values and fills the
    // rest with 0.
    a.SetSize(3, false);
    a.SetSize(5, keep);
    EXPECT_EQ(a.Count, 5);
    EXPECT_EQ(a.Capacity, 5);
    ASSERT_EQ(a.Data.size(), 5u);
    // Without keep the contents are left open; only the sizes are checked.
    if (keep) {
      EXPECT_EQ(a.Data, (std::vector<double>{1.0, 2.0, 3.0, 0.0, 0.0}));
    }
  }
}

TEST(IntPow, WrapsIn32Bits) {
  struct Case {
    unsigned int x;
    int n;
    unsigned int result;
  };
  // An exponent of 0 or below gives 1, even for base 0, and 2^32 wraps to 0.
  const Case cases[] = {
      {3, 0, 1}, {3, -2, 1}, {2, 31, 2147483648u}, {2, 32, 0}, {3, 5, 243}, {7, 1, 7},
      {0, 0, 1}, {65537, 2, 131073u},  // 65537^2 = 2^32 + 2^17 + 1
      {3, 21, 1870418611u},            // 3^21 = 10460353203 = 2 * 2^32 + 1870418611
  };
  for (const Case& c : cases) EXPECT_EQ(IntPow(c.x, c.n), c.result) << c.x << "^" << c.n;
}
}  // namespace
