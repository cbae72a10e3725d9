#pragma once

#include "data/DataFile.h"

// A data file of the new format: the sweeps of one recording with a
// protocol of up to 10 voltage segments, the last of which is recorded.
// The header is 452 bytes; Times is always filled.
class NewDataFile : public DataFile {
 public:
  static constexpr int MaxSegments = 10;

  // Reads the header in file order; true when every field was read, Kind is
  // 0, both counts are at least 1 and NSegments lies in 1..10.
  bool ReadHeader(CFile* file);
  // Reads the samples that follow the header (see DataFile::LoadSamples).
  bool LoadData(CFile* file, bool compress, double factor, LoadProgress& progress);

  int Kind = 0;
  // mM of the applied compound; the prediction writes it into A[31].
  double Concentration = 0.0;
  double UnusedValues[10] = {};
  int NSegments = 0;
  // Segment k of sweep i: voltage V[k] + i DV[k] (mV) for T[k] + i DT[k] (s).
  double V[MaxSegments] = {};
  double DV[MaxSegments] = {};
  double T[MaxSegments] = {};
  double DT[MaxSegments] = {};
};
