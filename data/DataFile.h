#pragma once

#include <string>
#include <vector>

#include "core/util/NumericArrays.h"
#include "data/LoadProgress.h"
#include "platform/CFile.h"

// What the two binary data-file formats share: the sweep counts and timing
// of their headers, the samples with the model's prediction, and the
// loading of the samples with or without compression.
class DataFile {
 public:
  // A compressed load passes each sweep through a row buffer of this many samples.
  static constexpr int RowBufferSize = 33000;

  // Whether a load with these settings compresses.
  static bool Compresses(bool compress, double factor) { return compress && factor > 1.0; }
  // Whether a sweep of the header's NPoints fits the row buffer of a load
  // with these settings.
  bool FitsRowBuffer(bool compress, double factor) const;
  // The largest absolute value in Data, 0 without samples.
  double GetMaxAbsValue() const;
  // The x of point k on the plot and in the prediction: the bin time of a
  // compressed file, else the time (Offset + k) x SampleInterval.
  double PointTime(int k) const;

  int NTraces = 0;
  // Points per sweep: samples, or bins after compression.
  int NPoints = 0;
  int Compressed = 0;
  // Seconds.
  double SampleInterval = 0.0;
  // Holding potential, mV.
  double VH = 0.0;
  double UnusedHeaderValue = 0.0;
  // Index of the first stored sample counted from the start of the recorded step.
  int Offset = 0;
  // Set once Fit holds a prediction.
  int Computed = 0;
  // NTraces rows of NPoints samples (bin means after compression); written by LoadData.
  NumMatrix<double> Data;
  // The model's prediction in the shape of Data; overwritten by every prediction.
  NumMatrix<double> Fit;
  // The time of each point, s; filled by LoadData when the file is compressed
  // or keeps its times (new format), else empty.
  std::vector<double> Times;

 protected:
  // Reads the header fields from NTraces to Offset; false on a short read or
  // a count below 1.
  bool ReadSweepHeader(CFile* file);
  // Reads NTraces x NPoints samples from the file's position. Compressed
  // with countBins bins per sweep when the settings compress, else kept as
  // they are (with their times when keepTimes is set). False, allocating
  // nothing, when the file holds fewer samples than the header counts, and
  // on a short read.
  bool LoadSamples(CFile* file, bool compress, double factor, int (*countBins)(int, double), bool keepTimes,
                   const std::string& label, LoadProgress& progress);

 private:
  bool ReadSweep(CFile* file, double* row, int count);
};
