/*
 * Works out how many bins a sweep gets and averages its samples into them. The counts need only
 * nPoints and factor, so the result arrays can be sized before CompressSweep fills them.
 */
#include "data/SweepCompression.h"

#include <algorithm>
#include <cassert>

#include "core/util/LinearAlgebra.h"

int CountExportBinaryBins(int nPoints, double factor) {
  assert(factor > 1.0);
  int bins = 1;
  double width = 1.0;
  while (bins < nPoints) {
    ++bins;
    width *= factor;
    // For 10 points and factor 2 the widths run 2, 4, 8, 16, and the loop stops at 5 bins.
    if (width >= nPoints) break;
  }
  return bins;
}

int CountNewDataBins(int nPoints, double factor) {
  assert(factor > 1.0);
  int bins = 0;
  double width = 1.0;
  for (int step = 0; step < nPoints; ++step) {
    ++bins;
    width *= factor;
    // Adding the bin count stops this sooner: 10 points and factor 2 give 3 bins, as 3 + 8 reaches
    // 10.
    if (bins + width >= nPoints) break;
  }
  return bins;
}

void CompressSweep(const double* samples, int nPoints, int nBins, double factor, int offset,
                   double sampleInterval, double* bins, double* times) {
  int start = 0;
  double width = 1.0;
  for (int b = 0; b < nBins; ++b) {
    assert(start < nPoints);
    // end is inclusive and cut to the last sample, so the final bin may be narrower than its
    // width.
    const int end = std::min(GetBinEnd(start, width), nPoints - 1);
    double sum = 0.0;
    for (int k = start; k <= end; ++k) sum += samples[k];
    bins[b] = sum / (end - start + 1);
    // Samples 4 to 7 at offset 100 lie at 100 + 4 + 1.5 = 105.5 intervals.
    times[b] = (static_cast<double>(offset) + start + (end - start) * 0.5) * sampleInterval;
    start = end + 1;
    width *= factor;
  }
}
