/*
 * Flags three parameters out of order and checks that collecting and unpacking both go by
 * ascending index and leave an unflagged parameter as it was.
 */
#include <gtest/gtest.h>

#include "fit/FitVector.h"

TEST(FitVector, CollectsAndUnpacksTheFlaggedParametersInIndexOrder) {
  Model m;
  for (int i = 0; i < MAXPARAMETERS; ++i) m.A[i] = i;
  m.dofit[499] = m.dofit[3] = m.dofit[64] = 1;
  double x[MAXPARAMETERS];
  ASSERT_EQ(CollectFitVector(m, x), 3);
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(x[1], 64.0);
  EXPECT_EQ(x[2], 499.0);
  const double y[] = {-1.0, -2.0, -3.0};
  UnpackFitVector(y, m);
  EXPECT_EQ(m.A[3], -1.0);
  EXPECT_EQ(m.A[64], -2.0);
  EXPECT_EQ(m.A[499], -3.0);
  EXPECT_EQ(m.A[4], 4.0);
}
