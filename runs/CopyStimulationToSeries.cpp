/*
 * Records a stimulation sweep by sweep: the first call, or one with NewSeries set, starts a series
 * holding its own copy of the stimulation, and later calls append to the series in pSeries.
 */
#include <algorithm>
#include <cassert>
#include <memory>

#include "core/util/Alert.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

namespace {
// A new series of the recording for stim, with its copy.
std::unique_ptr<VeSeries> NewRecordedSeries(const VeStimulation* stim, bool leak, double vHold) {
  auto series = std::make_unique<VeSeries>();
  series->ChannelCount = 1;
  series->Stimulation.reset(VeStimulation::Clone(stim));
  if (!series->Stimulation)
    Alert("failed copy stim");
  else if (!leak)
    series->Stimulation->NumberLeaks = 0;
  series->GapFree = 0;
  series->Numbers[5] = 0.0;
  series->Numbers[2] = vHold;
  series->RecordedWord = 3;
  series->Comment = "Trellisoria generated";
  return series;
}
}  // namespace

void PlotView::CopyStimulationToSeries(int sweepIndex, VeStimulation* stim, bool leak) {
  assert(sweepIndex >= 0 && stim != nullptr);
  if (!document_.pRecording) document_.pRecording = std::make_unique<RecordingRoot>();
  if (NewSeries || !SeriesBeingRecorded) {
    SeriesBeingRecorded = NewRecordedSeries(stim, leak, frame_.Settings.VHold);
    pSeries = SeriesBeingRecorded.get();
    NewSeries = false;
  }
  auto sweep = std::make_unique<Sweep>();
  // The index counts from 0, sweep numbers from 1: index 0 becomes sweep 1.
  sweep->SweepNumber = sweep->SweepNumber2 = sweepIndex + 1;
  sweep->Word = 1;
  sweep->LeakFlag = leak ? 1 : 0;
  // The caller's stimulation stands in when the series has no copy.
  VeStimulation* source = pSeries->Stimulation ? pSeries->Stimulation.get() : stim;
  int points = 0;
  source->NumberOfPoints(sweepIndex + 1, &points);
  // Negative counts become 0 before the trace is allocated.
  sweep->Points = std::max(0, points);
  sweep->BytesPerPoint = 2;
  sweep->AllocateTrace(0, leak);
  pSeries->AppendSweep(sweep.release());
}
