/*
 * Builds voltage protocols in short form and sets up a plot view to run them on. Small helper
 * functions describe segments, Stimulation turns a list of them into a stimulation object, and
 * ProtocolSetup::Select makes that object the frame's only one. After a run, the row and text
 * helpers copy out sweeps, leak data and messages for comparison.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "protocols/RunFrame.h"
#include "protocols/VeStimulation.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

// One segment of a test stimulation.
struct SegmentText {
  // The helpers below fill these fields by position, so their order must not change without them.
  int cls = VeStimSegment::CONSTANT;
  // A flag rather than a voltage: Hold sets it to 1, the other helpers to 0.
  int vhold = 0;
  double voltage = 0.0;
  double duration = 0.0;
  std::vector<double> samples = {};
  double dvFactor = 1.0;
  double dtFactor = 1.0;
  double dvIncrement = 0.0;
};

inline SegmentText Hold(double ms) { return {VeStimSegment::CONSTANT, 1, 0.0, ms}; }
inline SegmentText Step(double mV, double ms, double increment = 0.0) {
  return {VeStimSegment::CONSTANT, 0, mV, ms, {}, 1.0, 1.0, increment};
}
inline SegmentText Ramp(double mV, double ms) { return {VeStimSegment::RAMP, 0, mV, ms}; }
inline SegmentText Sine(double mV, double ms, double amplitude, double hz) {
  // A sine has no fields of its own: its amplitude travels in dvFactor and its frequency in
  // dtFactor.
  return {VeStimSegment::SINE, 0, mV, ms, {}, amplitude, hz};
}
inline SegmentText Wave(std::vector<double> samples) {
  return {VeStimSegment::WAVE, 0, 0.0, 0.0, std::move(samples)};
}

// Returns a newly allocated object, which Select then hands to the frame's list.
inline VeStimulation* Stimulation(const std::vector<SegmentText>& segments, double sampleInterval = 0.1,
                                  int sweeps = 1) {
  auto* stim = new VeStimulation;
  stim->Name = "test";
  stim->SampleInterval = sampleInterval;
  stim->NumberSweeps = sweeps;
  for (const SegmentText& s : segments) {
    auto* segment = new VeStimSegment;
    segment->Class = s.cls;
    segment->VHold = s.vhold;
    segment->Voltage = s.voltage;
    segment->Duration = s.duration;
    segment->DeltaVFactor = s.dvFactor;
    segment->DeltaTFactor = s.dtFactor;
    segment->DeltaVIncrement = s.dvIncrement;
    // Only segments with samples get wave points; for the others data() may be null.
    if (!s.samples.empty()) segment->SetWavePoints(s.samples.data(), static_cast<int>(s.samples.size()));
    stim->AddSegment(segment);
  }
  return stim;
}

// A plot view over the two-state channel with rates per second (time
// constants near 1 ms) and a stimulation list of its own.
struct ProtocolSetup : PlotViewFixture {
  TwoStateChannel channel;

  ProtocolSetup() {
    // Rates of 500 each way add up to 1000 per second, a time constant of 1 ms.
    channel.a0 = 500.0;
    channel.b0 = 500.0;
    UseChannel();
    Settings().VHold = -80.0;
  }

  // The model is built from the channel's present values, so call this again after changing them.
  void UseChannel() { document.model = channel.Build(); }

  // Replaces the run frame's list by stim alone and selects it.
  void Select(VeStimulation* stim) {
    // The old list is deleted before its pointer is overwritten, so stim must not belong to it.
    VeStimulation::DeleteList(frame.pStimList);
    frame.pStimList = stim;
    frame.PgfCurrentSeq = 0;
  }

  // Copies the first points values; the sweep must hold at least that many.
  std::vector<double> Row(int sweep, int points) {
    return {frame.SweepData[sweep], frame.SweepData[sweep] + points};
  }
  std::vector<double> LeakRow(int sweep, int points) {
    return {frame.LeakData[sweep], frame.LeakData[sweep] + points};
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
    return texts;
  }

  // -1 tells a missing recording from one without series.
  int SeriesCount() const {
    return document.pRecording ? ListObject::Count(document.pRecording->Series) : -1;
  }
};
