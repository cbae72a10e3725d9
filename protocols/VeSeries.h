#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/util/SystemTime.h"
#include "platform/CFile.h"
#include "protocols/GapFreeParams.h"
#include "protocols/ListObject.h"
#include "protocols/Sweep.h"
#include "protocols/VeStimulation.h"

// One executed stimulation of a recording: its sweeps, a copy of the
// stimulation, and per channel the current that one sample unit stands for.
class VeSeries : public ListObject {
 public:
  static constexpr int NCHANNELS = 16;
  static constexpr int NNUMBERS = 10;
  static constexpr int NBYTES = 14;
  static constexpr int NTABLE = 19;
  // The magnitude that the largest current of a recorded series gets.
  static constexpr double FullScale = 8000.0;

  // One channel, stamped with the present UTC time.
  VeSeries();
  ~VeSeries() override;
  VeSeries(const VeSeries&) = delete;
  VeSeries& operator=(const VeSeries&) = delete;

  // Appends and recounts SweepCount; returns 1.
  int AppendSweep(Sweep* sweep);
  // Stores the currents (pA) of the sweeps as samples of trace 0:
  // currents[n - 1] holds the Points values of sweep number n, leaks[n - 1]
  // (when given) its leak currents, for sweeps with LeakFlag. The largest
  // finite magnitude M (at least 1e-200) becomes FullScale; ChannelScale[0]
  // = 1e-12 M / FullScale, and each value c becomes trunc(c FullScale / M),
  // a value that is not finite 0. rows is the number of rows of both arrays.
  void StoreCurrents(const double* const* currents, const double* const* leaks, int rows);
  // Gives channel the scale newScale, rescaling its samples (and leak
  // samples where a sweep has them) from the present scale, truncating.
  void Rescale(int channel, double newScale);

  // One series record; false as soon as a sweep fails to write.
  bool WriteOnFile(CFile* file, int version);
  static void DeleteList(VeSeries* head);

  VeSeries* Next() const { return static_cast<VeSeries*>(next); }

  // 1 when the series carries gap-free parameters (never in this program);
  // the list is owned.
  int GapFree = 0;
  GapFreeParams* GapFreeList = nullptr;
  // Kept by AppendSweep, recounted before writing.
  int SweepCount = 0;
  // Head of the owned sweep list.
  Sweep* Sweeps = nullptr;
  // The executed stimulation's owned copy, or null.
  std::unique_ptr<VeStimulation> Stimulation;
  int ChannelCount = 1;
  SYSTEMTIME Time;
  // Unnamed numbers of the layout; a recorded series holds its holding
  // potential (mV) in the third.
  double Numbers[NNUMBERS] = {};
  std::uint8_t ByteRows[2][NBYTES] = {};
  std::uint8_t BytePairs[2][2] = {};
  // 3 for a series that a run recorded.
  int RecordedWord = 0;
  std::string Comment;
  // Per channel the current in A that one sample unit stands for.
  double ChannelScale[NCHANNELS] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                                    1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  int Word1 = 1;
  int Word2 = 0;
  int Table[NTABLE] = {};
};
