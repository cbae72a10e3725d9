/*
 * Checks binomial coefficients, the last index of a bin, and the least-squares amplitudes of
 * exponentials with given rates. The numerical cases have results that can be worked out by hand,
 * and the rest pin the limits: saturation, equal rates and refused counts. A refused fit raises
 * one message box and leaves its outputs untouched.
 */
#include "core/util/LinearAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/testing/ScriptedServices.h"

namespace {

TEST(Binomial, CountsExactlyAndSaturatesBeyondTheRange) {
  struct Case {
    std::int64_t n, k;
    std::int64_t value;
  };
  // A k above n gives 1. 66 over 33 still fits in 64 bits and 67 over 33 does not. The last row is
  // 2^63 - 2^31, which fits although the product 2^32 * (2^32 - 1) before the halving does not.
  const Case cases[] = {
      {5, 2, 10},
      {5, 0, 1},
      {5, 5, 1},
      {0, 0, 1},
      {5, 7, 1},
      {20, 10, 184756},
      {66, 33, 7219428434016265740LL},
      {67, 33, std::numeric_limits<std::int64_t>::max()},
      {1000, 500, std::numeric_limits<std::int64_t>::max()},
      {2147483648LL, 2147483647, 2147483648LL},
      {4294967296LL, 2, 9223372034707292160LL},
  };
  for (const Case& c : cases) EXPECT_EQ(Binomial(c.n, c.k), c.value) << c.n << " over " << c.k;
}

TEST(GetBinEnd, FindsTheLastIndexOfTheBin) {
  // The results equal the floor of the second argument less one: 11.5 gives 10 and 12.0 gives 11.
  // For -2.5 the floor is -3, hence -4, where truncation would give -3.
  EXPECT_EQ(GetBinEnd(10, 11.5), 10);
  EXPECT_EQ(GetBinEnd(10, 12.0), 11);
  EXPECT_EQ(GetBinEnd(10, 15.5), 14);
  EXPECT_EQ(GetBinEnd(-5, -2.5), -4);
  EXPECT_EQ(GetBinEnd(0, 1e12), std::numeric_limits<int>::max());
}

TEST(GetExCoeffs, RecoversTheAmplitudesOfTwoExponentials) {
  std::vector<double> y(300);
  for (int i = 0; i < 300; ++i) y[i] = 3.0 * std::exp(-0.01 * i) + 2.0 * std::exp(-0.1 * i);
  const double rates[] = {0.01, 0.1};
  double coeffs[2] = {};
  double ssq = -1.0;
  GetExCoeffs(2, 300, y.data(), rates, coeffs, 1, &ssq);
  EXPECT_NEAR(coeffs[0], 3.0, 1e-8);
  EXPECT_NEAR(coeffs[1], 2.0, 1e-8);
  EXPECT_NEAR(ssq, 0.0, 1e-12);
}

TEST(GetExCoeffs, AConstantRateGivesTheMean) {
  // The mean is 12 / 4 = 3, which leaves residuals -2, 1, -1 and 2.
  const double y[] = {1.0, 4.0, 2.0, 5.0};
  const double rate = 0.0;
  double coeff = 0.0;
  double ssq = 0.0;
  GetExCoeffs(1, 4, y, &rate, &coeff, 1, &ssq);
  EXPECT_NEAR(coeff, 3.0, 1e-12);
  EXPECT_NEAR(ssq, 4.0 + 1.0 + 1.0 + 4.0, 1e-12);
}

TEST(GetExCoeffs, EqualRatesGiveNoAmplitudes) {
  const double y[] = {1.0, 0.5, 0.25, 0.125};
  // Equal rates make the two exponentials identical, so no split between them is determined. Both
  // amplitudes become 0 and ssq is the sum of the squared data.
  const double rates[] = {0.7, 0.7};
  double coeffs[2] = {-1.0, -1.0};
  double ssq = 0.0;
  GetExCoeffs(2, 4, y, rates, coeffs, 1, &ssq);
  EXPECT_EQ(coeffs[0], 0.0);
  EXPECT_EQ(coeffs[1], 0.0);
  EXPECT_NEAR(ssq, 1.0 + 0.25 + 0.0625 + 0.015625, 1e-15);
}

TEST(GetExCoeffs, RefusesBadCountsWithoutWriting) {
  struct Case {
    int nexps, ndata;
    const char* text;  // null: only the caption is fixed
  };
  const Case cases[] = {{201, 10, nullptr}, {1, 0, "ndata<1 in GetExCoeffs"}, {0, 10, "nexps<1 in GetExCoeffs"}};
  std::vector<double> y(10, 1.0), rates(201, 0.1);
  for (const Case& c : cases) {
    ScopedScriptedServices s;
    // The value -7 marks the outputs, so a write during a refused call would show.
    std::vector<double> coeffs(201, -7.0);
    double ssq = -7.0;
    GetExCoeffs(c.nexps, c.ndata, y.data(), rates.data(), coeffs.data(), 1, &ssq);
    ASSERT_EQ(s->boxes.size(), 1u) << c.nexps;
    EXPECT_EQ(s->boxes[0].caption, "Alert");
    if (c.text) {
      EXPECT_EQ(s->boxes[0].text, c.text);
    }
    EXPECT_EQ(ssq, -7.0);
    EXPECT_EQ(coeffs[0], -7.0);
  }
}

}  // namespace
