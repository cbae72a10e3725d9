#include "data/GaussianFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The kernel computed independently in long double.
std::vector<long double> Kernel(long double fc, int maxCoeffs) {
  const long double sigma = 0.1325L / fc;
  if (sigma < 0.61L) return {1 - sigma * sigma, sigma * sigma / 2};
  int m = static_cast<int>(4 * sigma);
  if (m > maxCoeffs - 1) m = maxCoeffs - 1;
  std::vector<long double> a(m + 1);
  long double sum = 0;
  for (int i = 0; i <= m; ++i) {
    a[i] = std::exp(-static_cast<long double>(i) * i / (2 * sigma * sigma));
    sum += i == 0 ? a[i] : 2 * a[i];
  }
  for (auto& v : a) v /= sum;
  return a;
}

}  // namespace

TEST(GaussianFilterTest, CoefficientTable) {
  struct Case {
    double fc;
    int maxCoeffs;
    int halfWidth;
  } cases[] = {{0.1, 1000, 5}, {0.1, 3, 2}, {0.5, 1000, 1}, {0.5, 1, 1}, {0.1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fc " << c.fc << " max " << c.maxCoeffs);
    double coeffs[1000] = {};
    std::int16_t in[1] = {0}, out[1];
    int n = 0;
    EXPECT_EQ(GaussianFilter(c.fc, in, out, 1, &n, c.maxCoeffs, coeffs), c.halfWidth);
    EXPECT_EQ(n, c.halfWidth + 1);
    const auto expected = Kernel(c.fc, c.maxCoeffs);
    for (int i = 0; i <= c.halfWidth; ++i) EXPECT_NEAR(coeffs[i], static_cast<double>(expected[i]), 1e-15);
  }
  // fc 0.5: sigma 0.265 gives the narrow form by hand.
  double coeffs[2];
  std::int16_t in[1] = {0}, out[1];
  int n = 0;
  GaussianFilter(0.5, in, out, 1, &n, 3, coeffs);
  EXPECT_DOUBLE_EQ(coeffs[0], 1 - 0.265 * 0.265);
  EXPECT_DOUBLE_EQ(coeffs[1], 0.265 * 0.265 / 2);
}

TEST(GaussianFilterTest, FiltersWithZerosBeyondBothEndsAndNoDelay) {
  // A single 1000 spike in a short trace: the output is the kernel, centred on the spike.
  const std::int16_t in[5] = {0, 0, 1000, 0, 0};
  std::int16_t out[5];
  double a[1000];
  int n = 0;
  const int m = GaussianFilter(0.1, in, out, 5, &n, 1000, a);
  ASSERT_EQ(m, 5);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(out[j], static_cast<std::int16_t>(std::trunc(1000 * a[std::abs(j - 2)])));
  // A constant trace shorter than the half-width is pulled towards 0 at both ends.
  const std::int16_t flat[3] = {100, 100, 100};
  GaussianFilter(0.1, flat, out, 3, &n, 1000, nullptr);
  const double centre = 100 * (a[0] + 2 * a[1]);
  const double edge = 100 * (a[0] + a[1] + a[2]);
  EXPECT_EQ(out[1], static_cast<std::int16_t>(centre));
  EXPECT_EQ(out[0], static_cast<std::int16_t>(edge));
  EXPECT_EQ(out[2], out[0]);
  // One coefficient allowed with a wide kernel: the identity.
  const std::int16_t neg[3] = {-7, 32767, -32768};
  GaussianFilter(0.01, neg, out, 3, &n, 1, nullptr);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(out[0], -7);
  EXPECT_EQ(out[1], 32767);
  EXPECT_EQ(out[2], -32768);
}
