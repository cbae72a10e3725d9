#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/util/SystemTime.h"
#include "platform/CFile.h"
#include "protocols/GapFreeParams.h"
#include "protocols/ListObject.h"

// One sweep of a recorded series: 16-bit current samples per trace, with
// leak samples when the series was leak-subtracted.
class Sweep : public ListObject {
 public:
  static constexpr int NTRACES = 16;
  static constexpr int NNUMBERS = 7;
  static constexpr int NTABLE = 18;

  // Stamped with the present UTC time.
  Sweep();
  ~Sweep() override;
  Sweep(const Sweep&) = delete;
  Sweep& operator=(const Sweep&) = delete;

  // Gives trace the storage for Points samples, and leak samples as well
  // when leak is set; all 0.
  void AllocateTrace(int trace, bool leak);

  // One sweep record. False, after an Alert, when a trace lacks its samples
  // or, with LeakFlag, its leak samples; the file holds what came before.
  bool WriteOnFile(CFile* file, int version) const;
  static void DeleteList(Sweep* head);

  Sweep* Next() const { return static_cast<Sweep*>(next); }

  // Gap-free flag and records of the layout's versions below 2; the list
  // is owned, never filled by this program.
  int GapFree = 0;
  GapFreeParams* GapFreeList = nullptr;
  SYSTEMTIME Time;
  // 1-based number of the sweep in its stimulation, stored twice.
  int SweepNumber = 0;
  int SweepNumber2 = 0;
  int Word = 1;
  // 1: every trace has leak samples.
  int LeakFlag = 0;
  std::string Text;
  // Samples per trace.
  int Points = 0;
  int TraceCount = 1;
  int BytesPerPoint = 2;
  // The Points samples of each trace and its leak samples, or null; set by
  // AllocateTrace, filled by the run that recorded the sweep and rescaled
  // by RecordingRoot::EqualizeScale.
  std::unique_ptr<std::int16_t[]> Data[NTRACES];
  std::unique_ptr<std::int16_t[]> LeakData[NTRACES];
  double Numbers[NNUMBERS] = {};
  int Words[2] = {0, 0};
  double Number = 0.0;
  int Table[NTABLE] = {};
};
