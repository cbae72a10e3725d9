/*
 * Checks the command that adds Gaussian noise to the current trace and appends the result as a new
 * trace. Each test fills a TraceFixture, queues the answer to the SD prompt, runs AddWhiteNoise on
 * the view and inspects the list, whose indices start at 1. The prompt takes pA, which the trace's
 * gain converts to sample units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/runs/TraceFixture.h"

TEST(AddWhiteNoiseTest, AddsNoiseOfTheStandardDeviationInPicoamperes) {
  TraceFixture f;
  const int n = 20000;
  Trace& source = f.Add(std::vector<std::int16_t>(n, 100), 1e-13, 2e-5);
  source.VHold = 40;
  source.Idealised = true;
  source.Levels.Data[5] = 9;
  source.Filtered = true;
  source.Freq = 2000;
  source.NCoeffs = 3;
  source.Coeffs[2] = 0.25;
  source.LogLikelihood = -3;
  f.services->promptAnswers.push_back("0.5");  // 0.5 pA at 0.1 pA per unit: 5 units
  f.view.AddWhiteNoise();
  ASSERT_EQ(f.traces.Count, 2);
  EXPECT_EQ(f.view.CurrentTrace, 2);
  ASSERT_EQ(f.services->prompts.size(), 1u);
  EXPECT_EQ(f.services->prompts[0].prompt, "SD");
  EXPECT_EQ(f.services->prompts[0].initialText, "0.2");
  const Trace& t = f.traces[2];
  double sum = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    // Subtracting the constant source value of 100 leaves the noise alone.
    sum += t.Samples.Data[i] - 100;
    squares += (t.Samples.Data[i] - 100.0) * (t.Samples.Data[i] - 100.0);
  }
  const double mean = sum / n, sd = std::sqrt(squares / n - mean * mean);
  // Truncation toward zero shrinks the spread a little: E|trunc(x)| < E|x|.
  EXPECT_NEAR(mean, 0.0, 0.15);
  EXPECT_GT(sd, 4.3);
  EXPECT_LT(sd, 5.2);
  EXPECT_EQ(f.LevelsOf(t)[5], 9);
  EXPECT_TRUE(t.Idealised);
  EXPECT_EQ(t.Gain, 1e-13);
  EXPECT_EQ(t.SampleTime, 2e-5);
  EXPECT_EQ(t.VHold, 40);
  // The noisy copy of a filtered trace is still described by its filter.
  EXPECT_TRUE(t.Filtered);
  EXPECT_EQ(t.Freq, 2000);
  EXPECT_EQ(t.NCoeffs, 3);
  EXPECT_EQ(t.Coeffs[2], 0.25);
  // The likelihood belonged to the source's samples, so the copy starts again at 0.
  EXPECT_EQ(t.LogLikelihood, 0);
  EXPECT_EQ(f.window.invalidated, 1);
}

// A noise value of +500 on 32767 gives 33267, which is stored as 33267 - 65536 = -32269.
TEST(AddWhiteNoiseTest, WrapsAroundInSixteenBits) {
  TraceFixture f;
  const int n = 2000;
  f.Add(std::vector<std::int16_t>(n, 32767), 1e-12);
  f.services->promptAnswers.push_back("1000");  // 1000 units
  f.view.AddWhiteNoise();
  const Trace& t = f.traces[2];
  int atTop = 0, negative = 0;
  for (int i = 0; i < n; ++i) {
    atTop += t.Samples.Data[i] == 32767;
    negative += t.Samples.Data[i] < 0;
  }
  // Clipping would keep about half the samples at 32767; wrapping sends them below -31000.
  EXPECT_LT(atTop, 10);
  EXPECT_GT(negative, n / 3);
  for (int i = 0; i < n; ++i) {
    if (t.Samples.Data[i] < 0) {
      // 6000 units are six standard deviations above the lowest value.
      EXPECT_LT(t.Samples.Data[i], -32768 + 6000) << i;
    }
  }
}

TEST(AddWhiteNoiseTest, CancelAndRefusalsAddNothing) {
  TraceFixture f;
  f.Add({1, 2});
  // An empty optional stands for a cancelled prompt.
  f.services->promptAnswers.push_back(std::nullopt);
  f.view.AddWhiteNoise();
  EXPECT_EQ(f.traces.Count, 1);
  f.Add({});
  f.view.AddWhiteNoise();
  f.Add({1}, 0.0);
  f.view.AddWhiteNoise();
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{"no points", "The gain of a trace must not be 0"}));
  EXPECT_EQ(f.traces.Count, 3);
  // Only the cancelled run got as far as the prompt; missing points and a zero gain are refused
  // before it.
  EXPECT_EQ(f.services->prompts.size(), 1u);
}

// Appending may move the stored traces, so a reference to the source taken beforehand must not be
// read afterwards. An SD of 0 makes the copy exact, so trace 30 must reappear as 29, 50 with its
// own gain.
TEST(AddWhiteNoiseTest, CopiesFromTheSourceWhenTheListMovesPastItsCapacity) {
  TraceFixture f;
  for (int k = 0; k < 100; ++k) f.Add({static_cast<std::int16_t>(k), 50}, 1e-12 * (k + 1));
  f.view.CurrentTrace = 30;
  f.services->promptAnswers.push_back("0");
  f.view.AddWhiteNoise();
  ASSERT_EQ(f.traces.Count, 101);
  EXPECT_EQ(f.traces[101].Gain, 30e-12);
  EXPECT_EQ(f.SamplesOf(f.traces[101]), (std::vector<std::int16_t>{29, 50}));
}
