/*
 * Checks arrays whose index ranges have inclusive bounds chosen by the caller, next to the
 * zero-based pointers they hand out. They start zeroed, pass on their storage when moved, and
 * throw for sizes that cannot be allocated.
 */
#include "core/util/NumericArrays.h"

#include <gtest/gtest.h>

#include <new>

namespace {
TEST(NumericArrays, IndexOverTheirRanges) {
  NumVector<int> v(1, 3);
  EXPECT_EQ(v.Size(), 3u);
  for (long i = 1; i <= 3; ++i) v[i] = static_cast<int>(10 * i);
  EXPECT_EQ(v.Data()[0], 10);
  EXPECT_EQ(v.Data()[2], 30);

  // Columns run from -1 to 1, so column -1 of the array is column 0 in Rows().
  NumMatrix<double> m(1, 2, -1, 1);
  for (long r = 1; r <= 2; ++r)
    for (long c = -1; c <= 1; ++c) m[r][c] = 10.0 * r + c;
  EXPECT_EQ(m.Rows()[0][0], 9.0);   // m[1][-1]
  EXPECT_EQ(m.Rows()[1][2], 21.0);  // m[2][1]
  EXPECT_EQ(m[2][-1], 19.0);

  NumTensor3<double> t(0, 1, 0, 2, 0, 3);
  for (long i = 0; i <= 1; ++i)
    for (long j = 0; j <= 2; ++j)
      for (long k = 0; k <= 3; ++k) t[i][j][k] = 100.0 * i + 10.0 * j + k;
  double*** planes = t.Planes();
  EXPECT_EQ(planes[1][2][3], 123.0);
  EXPECT_EQ(planes[0][1][0], 10.0);
}

TEST(NumericArrays, StartZeroedAndSurviveAMove) {
  NumMatrix<double> m = dmatrix(0, 2, 0, 2);
  EXPECT_EQ(m[2][2], 0.0);
  m[1][1] = 5.0;
  double** rows = m.Rows();
  NumMatrix<double> moved = std::move(m);
  // The same row table shows that the move took over the storage and copied nothing.
  EXPECT_EQ(moved.Rows(), rows);
  EXPECT_EQ(moved[1][1], 5.0);
  free_dmatrix(moved);
  EXPECT_EQ(moved.RowHigh(), -1);
}

TEST(NumericArrays, ImpossibleSizesThrowBadAlloc) {
  EXPECT_THROW(NumMatrix<double>(0, 1L << 40, 0, 1L << 40), std::bad_alloc);
  EXPECT_THROW(NumTensor3<double>(0, 1L << 22, 0, 1L << 22, 0, 1L << 22), std::bad_alloc);
  // The element count fits in 64 bits here, but at 8 bytes each the byte count does not. The
  // matrix and tensor above already exceed 64 bits in their element counts.
  EXPECT_THROW(NumVector<double>(0, (1L << 62)), std::bad_alloc);
}
}  // namespace
