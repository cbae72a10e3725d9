/*
 * Checks how sweeps are divided into bins for both data formats. The Count functions give the
 * number of bins for a sweep and factor, and CompressSweep fills that many means and times. BinsOf
 * runs it on a ramp of samples and turns the means back into index ranges, which the tests compare
 * with expected bounds.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "data/SweepCompression.h"

namespace {
// Both indices are inclusive, so start equals end for a bin of one sample.
struct Bin {
  int start;
  int end;
};

// Compresses the samples 0, 1, 2, ...: a bin's mean is then the middle of
// its index range, from which the ranges are recovered bin after bin.
std::vector<Bin> BinsOf(int nPoints, int nBins, double factor, std::vector<double>* means = nullptr,
                        std::vector<double>* times = nullptr) {
  std::vector<double> samples(static_cast<std::size_t>(nPoints));
  std::iota(samples.begin(), samples.end(), 0.0);
  std::vector<double> m(static_cast<std::size_t>(nBins)), t(static_cast<std::size_t>(nBins));
  CompressSweep(samples.data(), nPoints, nBins, factor, 7, 0.5, m.data(), t.data());
  std::vector<Bin> bins;
  int start = 0;
  for (double mean : m) {
    // On the ramp, twice the mean is start + end: mean 985.5 with start 972 gives 1971 - 972 =
    // 999. The start is assumed to follow the previous end.
    const int end = static_cast<int>(2 * mean) - start;
    bins.push_back({start, end});
    start = end + 1;
  }
  if (means) *means = m;
  if (times) *times = t;
  return bins;
}
}  // namespace

TEST(SweepCompression, BinCountsOfBothFormats) {
  struct Case {
    int nPoints;
    double factor;
    int exportBinary;
    int newData;
  };
  for (const Case& c : {Case{1000, 1.05, 143, 139}, Case{10000, 1.05, 190, 189}, Case{10, 1.05, 10, 9},
                        Case{1, 1.05, 1, 1}, Case{2, 3.0, 2, 1}}) {
    EXPECT_EQ(CountExportBinaryBins(c.nPoints, c.factor), c.exportBinary) << c.nPoints << " " << c.factor;
    EXPECT_EQ(CountNewDataBins(c.nPoints, c.factor), c.newData) << c.nPoints << " " << c.factor;
  }
}

TEST(SweepCompression, ExportBinaryBinsEndAtTheLastSample) {
  const std::vector<Bin> bins = BinsOf(1000, 143, 1.05);
  for (int b = 0; b <= 93; ++b) EXPECT_EQ(bins[b].start, b) << b;
  for (int b = 0; b <= 93; ++b) EXPECT_EQ(bins[b].end, b) << b;
  EXPECT_EQ(bins[94].start, 94);
  // Bin 94 is the first to hold more than one sample.
  EXPECT_GT(bins[94].end, 94);
  EXPECT_EQ(bins.back().start, 972);
  EXPECT_EQ(bins.back().end, 999);
}

TEST(SweepCompression, NewDataBinsLeaveTheTailUnused) {
  const std::vector<Bin> bins = BinsOf(1000, 139, 1.05);
  EXPECT_EQ(bins.back().start, 799);
  // Samples 839 to 999 fall in no bin.
  EXPECT_EQ(bins.back().end, 838);
}

TEST(SweepCompression, BinsCoverTheSweepWithoutGapsForManyFactors) {
  for (double factor : {1.001, 1.01, 1.05, 1.3, 2.0, 10.0})
    for (int nPoints : {1, 2, 3, 17, 500, 4096}) {
      const std::vector<Bin> bins = BinsOf(nPoints, CountExportBinaryBins(nPoints, factor), factor);
      // A gap shows here: true bins 0, 2 and 3 decode as 0..0, 1..3 and 4..2, whose start exceeds
      // its end.
      for (const Bin& bin : bins) EXPECT_LE(bin.start, bin.end) << factor << " " << nPoints;
      EXPECT_EQ(bins.back().end, nPoints - 1) << factor << " " << nPoints;
      const std::vector<Bin> newBins = BinsOf(nPoints, CountNewDataBins(nPoints, factor), factor);
      for (const Bin& bin : newBins) EXPECT_LE(bin.start, bin.end) << factor << " " << nPoints;
      EXPECT_LE(newBins.back().end, nPoints - 1);
    }
}

TEST(SweepCompression, BinTimesAreTheMiddleOfEachBin) {
  std::vector<double> means, times;
  const std::vector<Bin> bins = BinsOf(1000, 143, 1.05, &means, &times);
  // Offset 7, sample interval 0.5 s.
  for (std::size_t b = 0; b < bins.size(); ++b)
    EXPECT_DOUBLE_EQ(times[b], (7 + bins[b].start + (bins[b].end - bins[b].start) * 0.5) * 0.5) << b;
  EXPECT_DOUBLE_EQ(means.back(), (972 + 999) / 2.0);
  // Offset and interval are those BinsOf passes on, giving 496.25.
  EXPECT_DOUBLE_EQ(times.back(), (7 + 985.5) * 0.5);

  // Ten samples: ten bins of one sample each.
  BinsOf(10, 10, 1.05, &means, &times);
  for (int b = 0; b < 10; ++b) {
    EXPECT_EQ(means[b], b);
    EXPECT_DOUBLE_EQ(times[b], (7 + b) * 0.5);
  }
}
