#pragma once

#include <string>

#include "core/util/SystemTime.h"
#include "platform/CFile.h"
#include "protocols/VeSeries.h"

// The simulated recording of a document: the series of its protocol runs,
// written as the data file of the acquisition program.
class RecordingRoot {
 public:
  static constexpr int NTABLE = 100;

  // Empty, stamped with the present UTC time.
  RecordingRoot();
  ~RecordingRoot();
  RecordingRoot(const RecordingRoot&) = delete;
  RecordingRoot& operator=(const RecordingRoot&) = delete;

  // Takes series over, appends it and recounts SeriesCount; returns 1.
  int AppendSeries(VeSeries* series);
  // Gives channel one scale in every series that has it: the scale of
  // largest magnitude, the samples of the others rescaled (truncating).
  // False without series or when no series has the channel.
  bool EqualizeScale(int channel);
  // The whole data file; false as soon as a series fails to write.
  bool WriteOnFile(CFile* file, int version);

  // Head of the owned series list.
  VeSeries* Series = nullptr;
  // Kept by AppendSeries, recounted before writing.
  int SeriesCount = 0;
  int Constant = 2;
  SYSTEMTIME Time;
  std::string Text1;
  std::string Text2;
  int Word = 0;
  int Table[NTABLE] = {};
};
