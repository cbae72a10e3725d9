#pragma once

#include <string>

#include "platform/CFile.h"
#include "protocols/ListObject.h"
#include "protocols/VeStimSegment.h"

// One stimulation (sequence) of the pulse generator file: its timing, sweeps,
// repeats, leak settings and segments. Sample interval and durations in ms,
// sweep, repeat and leak times in s, voltages in mV; sweeps are 1-based.
class VeStimulation : public ListObject {
 public:
  static constexpr int NSETTINGS = 13;
  static constexpr int NINDEXENTRIES = 16;

  struct IndexEntry {
    int Index = 0;
    char Code = 'A';
    char Flag = 0;
  };

  VeStimulation();
  ~VeStimulation() override;

  // The default protocol: one stimulation "IV" of three segments.
  static VeStimulation* CreateDefault();
  // A new unlinked stimulation with every field of source and a deep copy of
  // its segments; null for null.
  static VeStimulation* Clone(const VeStimulation* source);
  static void DeleteList(VeStimulation* head);
  // Unlinks and deletes the element at index; returns the new head.
  static VeStimulation* RemoveAt(VeStimulation* head, int index);
  // 0-based index of the first stimulation named exactly name, or -1.
  static int IndexOfName(const VeStimulation* head, const std::string& name);
  bool HasNoLink() const;

  // Appends a segment at the end of the list and keeps NumberOfSegments.
  void AddSegment(VeStimSegment* segment);
  VeStimSegment* GetSegment(int index) const;

  bool DurationsVary() const;
  bool VOrTVaries() const;
  // Samples of the sweep: the sum over the segments of their truncated
  // point counts. False, after "negative time", on a negative duration.
  bool NumberOfPoints(int sweep, int* points);
  bool SweepDuration(int sweep, double* duration);
  bool MaxNumberOfPoints(int* points);
  bool MaxSweepDuration(double* duration);
  // The voltage range over all sweeps, widened to contain 0.
  void MinMaxVolt(double* min, double* max, double vhold) const;

  // One record with its segments; NumberOfSegments is recounted first.
  bool WriteOnFile(CFile* file, int version);
  bool ReadFromFile(CFile* file, int version);
  static bool WriteListOnFile(CFile* file, VeStimulation* head, int version);
  // Every record from the file's position until one fails; null when the
  // first fails.
  static VeStimulation* ReadListFromFile(CFile* file, int version);

  VeStimulation* Next() const { return static_cast<VeStimulation*>(next); }

  // Head of the owned segment list; changed by AddSegment, ReadFromFile and
  // the pulse generator's commands.
  VeStimSegment* Segments = nullptr;
  int NumberOfSegments = 0;
  std::string Name = "EMPTY";
  double SampleInterval = 0.1;
  double SpareDouble1 = 3.0;
  double SweepInterval = 0.0;
  int NumberSweeps = 1;
  int NumberRepeats = 1;
  double RepeatWait = 0.0;
  // "NIL": no link.
  std::string LinkedSeq = "NIL";
  double LinkWait = 0.0;
  // Number of leak pulses; above 0 the leak run is on.
  int NumberLeaks = 0;
  double LeakSize = 0.25;
  double LeakHolding = 0.0;
  int LeakAlternate = 0;
  int SpareInt1 = 0;
  double LeakDelay = 0.0;
  // Acquisition settings; entries 1, 2, 3 and 5 are named below.
  int SettingsBlock[NSETTINGS] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
  int& RelXSeg = SettingsBlock[1];
  int& RelYSeg1 = SettingsBlock[2];
  int& WriteEnable = SettingsBlock[3];
  int& RelYSeg2 = SettingsBlock[5];
  IndexEntry IndexTable[NINDEXENTRIES];
  double SpareDouble2 = 0.0;
  int SpareInt2 = 0;
  int UseAltOutputDAC = 0;
  int WaitBeforeFirstSweep = 0;
};
