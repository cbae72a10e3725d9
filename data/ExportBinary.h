#pragma once

#include <array>
#include <vector>

#include "data/DataFile.h"

// A data file of the exported-binary format: the sweeps of one recording
// with the voltage protocol of its Type. The header is 88 bytes, 104 for
// Type 4, whose two extra doubles follow Type.
class ExportBinary : public DataFile {
 public:
  // The protocol types.
  enum { IV = 0, Tail = 1, Envelope = 2, DirectIV = 3, SlowGate = 4 };
  // The five index arrays of CondIndex: condition, VH, VC, TC, VT.
  enum { CondC = 0, CondVH = 1, CondVC = 2, CondTC = 3, CondVT = 4 };

  // Reads the header in file order; true when every field was read, Type
  // lies in 0..4 and both counts are at least 1.
  bool ReadHeader(CFile* file);
  // Reads the samples that follow the header (see DataFile::LoadSamples);
  // the CondIndex arrays start at 0.
  bool LoadData(CFile* file, bool compress, double factor, LoadProgress& progress);

  int Type = 0;
  // Held only by Type 4 files, used by nothing.
  double SlowGateValues[2] = {0.0, 0.0};
  // Test voltage (mV), conditioning duration (s) and conditioning voltage
  // (mV) of sweep 0, each with its increment per sweep.
  double VT = 0.0;
  double DVT = 0.0;
  double TC = 0.0;
  double DTC = 0.0;
  double VC = 0.0;
  double DVC = 0.0;
  // Per sweep its indices in the condition table; written by the table's
  // build, -1 in CondC for a sweep the table left out.
  std::array<std::vector<int>, 5> CondIndex;
};

// The protocol of sweep i as the condition table and the fit take it.
struct SweepProtocol {
  double VH;
  double VC;
  double TC;
  double VT;
};
SweepProtocol GetSweepProtocol(const ExportBinary& file, int i);
