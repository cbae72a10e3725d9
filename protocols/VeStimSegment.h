#pragma once

#include <memory>

#include "platform/CFile.h"
#include "protocols/ListObject.h"

class VeStimulation;

// One segment of a stimulation. Voltages in mV, durations in ms; sweep
// numbers are 1-based.
class VeStimSegment : public ListObject {
 public:
  enum SegmentClass { CONSTANT = 0, RAMP = 1, SINE = 4, WAVE = 6 };
  static constexpr int NSPAREINTS = 4;

  VeStimSegment() = default;
  // Copies every field but the links; the samples into new storage.
  VeStimSegment& operator=(const VeStimSegment& source);

  // Frees the samples and restores the defaults; links and Stimulation stay.
  void Reset();
  // Replaces the samples by a copy of count values (none for count < 1).
  void SetWavePoints(const double* points, int count);

  double GetVoltage(int sweep, double vhold) const;
  // The duration in the sweep; for WAVE the samples times sampleInterval,
  // also stored into Duration.
  double Time(int sweep, double sampleInterval);
  // The voltage range over sweeps 1 to sweep.
  void MinMaxVolt(int sweep, double vhold, double* min, double* max) const;

  bool WriteOnFile(CFile* file, int version) const;
  // False on a short read, or when the samples would need more bytes than
  // the file has left.
  bool ReadFromFile(CFile* file, int version);

  // Deletes head and every element after it; a predecessor of head ends there.
  static void DeleteList(VeStimSegment* head);
  // Unlinks and deletes the element at index; returns the new head.
  static VeStimSegment* RemoveAt(VeStimSegment* head, int index);
  static VeStimSegment* CloneList(const VeStimSegment* head);
  static bool WriteListOnFile(CFile* file, const VeStimSegment* head, int version);
  // Reads up to count segments; stops before the first incomplete one.
  static VeStimSegment* ReadListFromFile(CFile* file, int count, int version);

  VeStimSegment* Next() const { return static_cast<VeStimSegment*>(next); }

  // The stimulation that holds this segment; not owned.
  VeStimulation* Stimulation = nullptr;
  int Class = CONSTANT;
  // Set: the base voltage is the holding potential handed in.
  int VHold = 0;
  double Voltage = 0.0;
  double Duration = 0.0;
  // Voltage factor per sweep; the amplitude in mV for SINE.
  double DeltaVFactor = 1.0;
  double DeltaVIncrement = 0.0;
  // Duration factor per sweep; the frequency in Hz for SINE.
  double DeltaTFactor = 1.0;
  double DeltaTIncrement = 0.0;
  int SpareInts[NSPAREINTS] = {0, 0, 0, 0};
  int NWavePoints = 0;
  // The NWavePoints WAVE samples in mV, or null; replaced by SetWavePoints,
  // ReadFromFile, operator= and Reset.
  std::unique_ptr<double[]> WavePoints;

 private:
  double BaseVoltage(double vhold) const { return VHold ? vhold : Voltage; }
};
