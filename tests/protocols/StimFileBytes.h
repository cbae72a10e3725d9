/*
 * Builds the bytes of a stimulation file from plain structs, without using the program's own
 * writer. A test fills RecordSpec and SegmentSpec values, and StimFile turns them into bytes
 * through AppendRecord and AppendSegment. The counts normally follow from the vectors but can be
 * overridden, which lets a test write a file whose counts disagree with its contents.
 */
#pragma once

#include <string>
#include <vector>

#include "tests/core/model/ModelFileBytes.h"

// The fields of one stimulation record and its segments as the test writes
// them, laid out field by field from the file format.
struct SegmentSpec {
  int Class = 0;
  int VHold = 0;
  double Voltage = 0.0, Duration = 0.0, DeltaVFactor = 1.0, DeltaVIncrement = 0.0, DeltaTFactor = 1.0,
         DeltaTIncrement = 0.0;
  int NWavePoints = -1;  // -1: the number of samples
  int Spare[4] = {0, 0, 0, 0};
  std::vector<double> Samples;
};

inline SegmentSpec Segment(int cls, int vhold = 0, double voltage = 0.0, double duration = 0.0,
                           double dvFactor = 1.0, double dvIncrement = 0.0, double dtFactor = 1.0,
                           double dtIncrement = 0.0) {
  SegmentSpec s;
  s.Class = cls;
  s.VHold = vhold;
  s.Voltage = voltage;
  s.Duration = duration;
  s.DeltaVFactor = dvFactor;
  s.DeltaVIncrement = dvIncrement;
  s.DeltaTFactor = dtFactor;
  s.DeltaTIncrement = dtIncrement;
  return s;
}

struct RecordSpec {
  // The marker is -2 and not -1, because a test needs to write -1 as a faulty count.
  int NumberOfSegments = -2;  // -2: the number of segments
  std::vector<SegmentSpec> Segments;
  std::string Name = "EMPTY";
  double SampleInterval = 0.1, SpareDouble1 = 3.0, SweepInterval = 0.0;
  int NumberSweeps = 1, NumberRepeats = 1;
  double RepeatWait = 0.0;
  std::string LinkedSeq = "NIL";
  double LinkWait = 0.0;
  int NumberLeaks = 0;
  double LeakSize = 0.25, LeakHolding = 0.0;
  int LeakAlternate = 0, SpareInt1 = 0;
  double LeakDelay = 0.0;
  // Entry 3 is read back as WriteEnable, which is therefore 1 by default.
  int Settings[13] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
  char Codes[16] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
  double SpareDouble2 = 0.0;
  int SpareInt2 = 0, UseAltOutputDAC = 0, WaitBeforeFirstSweep = 0;
};

inline void AppendSegment(FileBytes& f, const SegmentSpec& s) {
  f.Int(s.Class).Int(s.VHold);
  for (double d : {s.Voltage, s.Duration, s.DeltaVFactor, s.DeltaVIncrement, s.DeltaTFactor, s.DeltaTIncrement})
    f.Double(d);
  // The count stands before the four spare words and the samples after them, so a segment takes 76
  // bytes plus 8 for each sample.
  f.Int(s.NWavePoints == -1 ? static_cast<int>(s.Samples.size()) : s.NWavePoints);
  for (int spare : s.Spare) f.Int(spare);
  for (double sample : s.Samples) f.Double(sample);
}

inline void AppendRecord(FileBytes& f, const RecordSpec& r) {
  f.Int(r.NumberOfSegments == -2 ? static_cast<int>(r.Segments.size()) : r.NumberOfSegments);
  for (const SegmentSpec& s : r.Segments) AppendSegment(f, s);
  f.Text(r.Name).Double(r.SampleInterval).Double(r.SpareDouble1).Double(r.SweepInterval);
  f.Int(r.NumberSweeps).Int(r.NumberRepeats).Double(r.RepeatWait);
  f.Text(r.LinkedSeq).Double(r.LinkWait).Int(r.NumberLeaks).Double(r.LeakSize).Double(r.LeakHolding);
  f.Int(r.LeakAlternate).Int(r.SpareInt1).Double(r.LeakDelay);
  for (int setting : r.Settings) f.Int(setting);
  for (int i = 0; i < 16; ++i) {
    f.Int(i);
    f.bytes.push_back(r.Codes[i]);
    // Only entry 3 carries a flag of 1, so a reader that drops the flags or shifts the table is
    // noticed. Each entry takes 6 bytes: the index, the code and the flag.
    f.bytes.push_back(static_cast<char>(i == 3 ? 1 : 0));
  }
  f.Double(r.SpareDouble2).Int(r.SpareInt2).Int(r.UseAltOutputDAC).Int(r.WaitBeforeFirstSweep);
}

// Records follow each other with no header and no count, so a reader finds the end of the list
// only by the end of the file. An empty vector gives an empty file.
inline std::string StimFile(const std::vector<RecordSpec>& records) {
  FileBytes f;
  for (const RecordSpec& r : records) AppendRecord(f, r);
  return f.bytes;
}
