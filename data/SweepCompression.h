#pragma once

// Compression of a sweep into bins of geometrically growing width: the
// first bins hold single samples, and once the width w (1, factor,
// factor^2, ...) exceeds the bin's start index + 2 the bins grow with it.
// Every count below is for factor > 1.

// The bins of an exported-binary sweep of nPoints samples: the last bin
// ends at the last sample, and every bin holds at least one sample.
int CountExportBinaryBins(int nPoints, double factor);
// The bins of a new-format sweep: fewer, so that the samples behind the
// last bin are not used.
int CountNewDataBins(int nPoints, double factor);

// Averages the nPoints samples into nBins bins: bins[b] is the mean of the
// bin's samples and times[b] the time of its middle, (offset + start +
// (end - start) / 2) x sampleInterval. nBins is one of the counts above.
void CompressSweep(const double* samples, int nPoints, int nBins, double factor, int offset,
                   double sampleInterval, double* bins, double* times);
