#include "core/util/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Leaves the Gaussian cache empty whatever earlier tests drew: a draw that
// used the cache consumes no word of the stream.
void EmptyGaussCache() {
  MTSeed(5489);
  GaussRandom();
  if (MTRandomInt32() != 3499211612u) GaussRandom();
}

TEST(Random, SeededWith5489GivesTheReferenceStream) {
  MTSeed(5489);
  EXPECT_EQ(MTRandomInt32(), 3499211612u);
  for (int i = 2; i < 10000; ++i) MTRandomInt32();
  EXPECT_EQ(MTRandomInt32(), 4123659995u);

  MTSeed(1);
  EXPECT_EQ(MTRandomInt32(), 1791095845u);
  MTSeed(5489);
  EXPECT_EQ(MTRandomInt32(), 3499211612u) << "reseeding restarts the stream";
}

TEST(Random, UnseededFirstDrawUsesSeed5489) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process starts afresh, so its generator has never been seeded.
  EXPECT_EXIT(std::exit(MTRandomInt32() == 3499211612u ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Random, WordsScaleOntoTheHalfOpenUnitInterval) {
  const double twoTo32 = 4294967296.0;
  EXPECT_EQ(RealFromWord(0u), 0.0);
  EXPECT_EQ(RealFromWord(1u), 1.0 / twoTo32);
  EXPECT_EQ(RealFromWord(2147483648u), 0.5);
  EXPECT_LT(RealFromWord(4294967295u), 1.0);
  EXPECT_EQ(RealFromWord(4294967295u), 1.0 - 1.0 / twoTo32);

  MTSeed(5489);
  EXPECT_EQ(MTRandomReal(), 3499211612.0 / twoTo32);
  MTSeed(5489);
  EXPECT_EQ(UniformRandom(), 3499211612.0 / twoTo32);
  MTSeed(5489);
  EXPECT_EQ(UniformRandomPositive(), 3499211612.0 / twoTo32);
}

TEST(Random, UniformDeviatesHaveTheMomentsOfTheUnitInterval) {
  MTSeed(12345);
  const int count = 200000;
  double sum = 0.0;
  double sumSquares = 0.0;
  for (int i = 0; i < count; ++i) {
    const double u = UniformRandomPositive();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
    sumSquares += u * u;
  }
  // Mean 1/2 with standard deviation sqrt(1/12); mean square 1/3.
  EXPECT_NEAR(sum / count, 0.5, 5 * std::sqrt(1.0 / 12 / count));
  EXPECT_NEAR(sumSquares / count, 1.0 / 3, 5 * std::sqrt(4.0 / 45 / count));
}

TEST(Random, GaussPairUsesOneAcceptedPairAndCachesTheSecond) {
  EmptyGaussCache();
  // First pair from seed 5489 worked by hand from the first two reference
  // words: x = 2 * 3499211612 / 2^32 - 1, y = 2 * 581869302 / 2^32 - 1,
  // r = x^2 + y^2 < 1, accepted.
  const double x = 2 * (3499211612.0 / 4294967296.0) - 1;
  const double y = 2 * (581869302.0 / 4294967296.0) - 1;
  const double r = x * x + y * y;
  ASSERT_LT(r, 1.0);
  const double f = std::sqrt(-2 * std::log(r) / r);

  MTSeed(5489);
  EXPECT_DOUBLE_EQ(GaussRandom(), y * f);
  EXPECT_DOUBLE_EQ(GaussRandom(), x * f);
  EXPECT_EQ(MTRandomInt32(), 3890346734u) << "the cached deviate draws no word";
}

TEST(Random, GaussDeviatesAreStandardNormal) {
  EmptyGaussCache();
  MTSeed(777);
  const int count = 200000;
  double sum = 0.0;
  double sumSquares = 0.0;
  int beyondTwoSigma = 0;
  for (int i = 0; i < count; ++i) {
    const double g = GaussRandom();
    sum += g;
    sumSquares += g * g;
    if (std::fabs(g) > 2.0) ++beyondTwoSigma;
  }
  EXPECT_NEAR(sum / count, 0.0, 5 / std::sqrt(count));
  EXPECT_NEAR(sumSquares / count, 1.0, 5 * std::sqrt(2.0 / count));
  // P(|g| > 2) = 0.0455003 for the standard normal.
  const double p = 0.0455003;
  EXPECT_NEAR(beyondTwoSigma / double(count), p, 5 * std::sqrt(p * (1 - p) / count));
}
}  // namespace
