/*
 * Checks FilterCurrentTrace, which appends a filtered copy of the current trace to the list, makes
 * it current and leaves the source in place. The kernel follows from the cutoff as a fraction of
 * the sampling rate, fc = FilterFreq * SampleTime, and from the limit on coefficients. Refused
 * input must add no trace. Traces are numbered from 1, so the list's Count is also the index of
 * the newest one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/runs/TraceFixture.h"

TEST(FilterCurrentTraceTest, AppendsAFilteredCopyWithItsCoefficients) {
  TraceFixture f;
  Trace& source = f.Add({1000, 0, 0, 2000}, 2e-13, 1e-4);
  source.VHold = -70;
  source.Idealised = true;
  source.Levels.Data[3] = -5;
  source.LogLikelihood = 12;
  f.Settings().FilterFreq = 5000;  // fc 0.5: sigma 0.265, the narrow kernel
  f.Settings().MaxFilterCoeffs = 3;
  f.view.FilterCurrentTrace();
  ASSERT_EQ(f.traces.Count, 2);
  EXPECT_EQ(f.view.CurrentTrace, 2);
  const Trace& t = f.traces[2];
  // This makes a0 = 0.929775 and a1 = 0.0351125; a0 + 2 * a1 is 1, so a flat stretch keeps its
  // height. The sample 1000 becomes 929.775, stored as 929, and 2000 becomes 1859.55, stored as
  // 1859.
  const double a0 = 1 - 0.265 * 0.265, a1 = 0.265 * 0.265 / 2;
  EXPECT_EQ(t.NCoeffs, 2);
  EXPECT_DOUBLE_EQ(t.Coeffs[0], a0);
  EXPECT_DOUBLE_EQ(t.Coeffs[1], a1);
  // a0 x[j] + a1 (x[j-1] + x[j+1]) truncated, with zeros beyond the ends.
  EXPECT_EQ(f.SamplesOf(t), (std::vector<std::int16_t>{929, 35, 70, 1859}));
  EXPECT_EQ(f.LevelsOf(t), (std::vector<std::int16_t>{0, 0, 0, -5}));
  EXPECT_TRUE(t.Filtered);
  EXPECT_TRUE(t.Idealised);
  EXPECT_EQ(t.Freq, 5000);
  EXPECT_EQ(t.Gain, 2e-13);
  EXPECT_EQ(t.SampleTime, 1e-4);
  EXPECT_EQ(t.VHold, -70);
  // Unlike gain, levels and holding voltage, the source's likelihood of 12 is not carried over to
  // the copy.
  EXPECT_EQ(t.LogLikelihood, 0);
  ASSERT_EQ(f.services->boxes.size(), 2u);
  EXPECT_EQ(f.services->boxes[0].caption, "freq");
  EXPECT_EQ(f.services->boxes[0].text, "0.5");
  EXPECT_EQ(f.services->boxes[1].caption, "NCoeffs");
  EXPECT_EQ(f.services->boxes[1].text, "2.");
  EXPECT_EQ(f.window.invalidated, 1);

  // fc 0.1 (sigma 1.325) with at most 3 coefficients: half-width 2.
  f.Settings().FilterFreq = 1000;
  // The current trace is now the filtered copy, so this filters trace 2 into trace 3; only the
  // coefficients are checked.
  f.view.FilterCurrentTrace();
  const Trace& wide = f.traces[3];
  ASSERT_EQ(wide.NCoeffs, 3);
  // Gaussian weights exp(-j * j / (2 * sigma * sigma)), divided by their sum over both sides:
  // about 0.318, 0.239 and 0.102. NCoeffs counts the centre, so 3 means two neighbours on either
  // side.
  const double e1 = std::exp(-1 / (2 * 1.325 * 1.325)), e2 = std::exp(-4 / (2 * 1.325 * 1.325));
  const double sum = 1 + 2 * (e1 + e2);
  EXPECT_NEAR(wide.Coeffs[0], 1 / sum, 1e-15);
  EXPECT_NEAR(wide.Coeffs[1], e1 / sum, 1e-15);
  EXPECT_NEAR(wide.Coeffs[2], e2 / sum, 1e-15);
  EXPECT_EQ(f.services->boxes[2].text, "0.1");
  EXPECT_EQ(f.services->boxes[3].text, "3.");
}

TEST(FilterCurrentTraceTest, RefusesEmptyTracesAndFiltersThatCannotBe) {
  struct Case {
    double freq;
    int maxCoeffs;
    double sampleTime;
    const char* message;
  } cases[] = {
      {100, 3, 1e-4, nullptr},
      {0, 3, 1e-4, "The filter frequency must be above 0 to filter a trace"},
      {-5, 3, 1e-4, "The filter frequency must be above 0 to filter a trace"},
      {100, 0, 1e-4, "The number of filter coefficients must be 1 to 1000"},
      {100, 1001, 1e-4, "The number of filter coefficients must be 1 to 1000"},
      {100, 3, 0, "The sample time of a trace must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freq << " " << c.maxCoeffs << " " << c.sampleTime);
    TraceFixture f;
    f.Settings().FilterFreq = c.freq;
    f.Settings().MaxFilterCoeffs = c.maxCoeffs;
    // No message marks the row whose settings are valid, so that the empty trace alone is the
    // reason for refusal.
    if (c.message == nullptr) {
      f.Add({});
      f.view.FilterCurrentTrace();
      EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"no points"});
      EXPECT_EQ(f.services->boxes[0].caption, "Sorry");
    } else {
      f.Add({1, 2, 3}, 1e-12, c.sampleTime);
      f.view.FilterCurrentTrace();
      EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(f.traces.Count, 1);
    EXPECT_EQ(f.view.CurrentTrace, 1);
  }
  // Without a current trace nothing happens.
  TraceFixture f;
  f.Add({1, 2, 3});
  // With one trace, 0 and 2 lie just outside the valid range on either side.
  f.view.CurrentTrace = 0;
  f.view.FilterCurrentTrace();
  f.view.CurrentTrace = 2;
  f.view.FilterCurrentTrace();
  EXPECT_EQ(f.traces.Count, 1);
  EXPECT_TRUE(f.services->boxes.empty());
}

TEST(FilterCurrentTraceTest, CopiesFromTheSourceWhenTheListMovesPastItsCapacity) {
  TraceFixture f;
  // Trace number n gets first sample n - 1 and gain n * 1e-12, so trace 7 can be told by the 6 and
  // 7e-12 checked at the end.
  for (int k = 0; k < 100; ++k) f.Add({static_cast<std::int16_t>(k), 0, 0}, 1e-12 * (k + 1));
  ASSERT_EQ(f.traces.Capacity, 100);
  f.view.CurrentTrace = 7;
  f.Settings().MaxFilterCoeffs = 1;  // an identity filter for sigma >= 0.61
  f.Settings().FilterFreq = 100;
  f.view.FilterCurrentTrace();
  // The list was full, so adding the copy makes it grow. A source reference taken before that
  // could point into the old storage.
  ASSERT_EQ(f.traces.Count, 101);
  EXPECT_EQ(f.traces.Capacity, 101);
  EXPECT_EQ(f.traces[101].Gain, 7e-12);
  EXPECT_EQ(f.SamplesOf(f.traces[101]), (std::vector<std::int16_t>{6, 0, 0}));
}
