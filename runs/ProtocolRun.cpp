/*
 * Holds the steps that protocol runs share, from checking the selected stimulation to handing over
 * the recorded series. PlanProtocol fills the plan with times in seconds; SweepPoints then stores
 * and draws one sweep point by point against that plan, and FinishRecording moves the series into
 * the document's recording. SweepPoints keeps references to the view, its model and the plan, so
 * these must outlive it.
 */
#include "runs/ProtocolRun.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/util/Sorry.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

void StartRecording(PlotView& view) {
  view.RecordSeries = true;
  // Under VaryStepping the recording survives, so the series of successive steps collect in it.
  if (!view.VaryStepping) view.Document().pRecording.reset();
  view.SeriesBeingRecorded.reset();
  view.pSeries = nullptr;
}

bool PlanProtocol(PlotView& view, ProtocolPlan* plan) {
  if (!view.TakeReadyModel()) return false;
  RunFrame& frame = view.Frame();
  const int index = frame.PgfCurrentSeq;
  if (index < 0) {
    Sorry("SelectedStimIndex <0");
    return false;
  }
  if (index >= ListObject::Count(frame.pStimList)) {
    Sorry("SelectedStimIndex too large");
    return false;
  }
  auto* stim = static_cast<VeStimulation*>(ListObject::GetAt(frame.pStimList, index));
  if (stim == nullptr) {
    Sorry("stim = NULL");
    return false;
  }
  if (stim->Segments == nullptr) {
    Sorry("No stim segments");
    return false;
  }
  const double dt = stim->SampleInterval / 1000.0;
  // Written as a negated comparison so that a NaN interval is refused as well.
  if (!(dt >= 1e-30)) {
    Sorry("dt too small");
    return false;
  }
  double duration = 0.0;
  if (!stim->MaxSweepDuration(&duration)) {
    Sorry("Error in getting max time for this protocol - probably there are negative times");
    return false;
  }
  // The time axis needs a width.
  if (!(duration > 0.0)) {
    Sorry("all durations are 0");
    return false;
  }
  // The plan is written only after the last check; a refusal leaves it as it was.
  plan->stim = stim;
  plan->dt = dt;
  plan->tMax = duration / 1000.0;
  return true;
}

double RunScaledCurrent(const Model& model, double I) { return model.UseScaleCurrent ? I / model.ScaleCurrent : I; }

void ToEffectiveStates(const Model& model, const Params& settings, const double* p, double* q) {
  if (settings.AllStates)
    SumOverEffectiveStates(model, p, q);
  else
    std::copy_n(p, model.GetNEffectiveStates(), q);
}

void FromEffectiveStates(const Model& model, const Params& settings, const double* q, double* p) {
  if (!settings.AllStates) {
    std::copy_n(q, model.GetNEffectiveStates(), p);
    return;
  }
  for (int g = 0; g < model.GetNEffectiveStates(); ++g) {
    const EffectiveState& group = model.EffectiveStates[g];
    // A group at q 0.6 whose members have fractions 0.25 and 0.75 gives them 0.15 and 0.45.
    for (int m = 0; m < group.NMembers; ++m) p[group.Member[m]] = group.P[m] * q[g];
  }
}

SweepPoints::SweepPoints(PlotView& view, const ProtocolPlan& plan, double* row, int capacity, bool draw, double I,
                         const double* p)
    : view_(view),
      model_(*view.pModel),
      settings_(view.Frame().Settings),
      plan_(plan),
      row_(row),
      capacity_(capacity),
      draw_(draw),
      n_(RunStateCount(*view.pModel, view.Frame().Settings)),
      I_(I) {
  std::copy_n(p, n_, p_);
}

void SweepPoints::Add(double I, const double* w) {
  assert(k_ < capacity_);
  // Where asserts are disabled, a surplus point is dropped before the row, the clock or the last
  // point changes.
  if (k_ >= capacity_) return;
  row_[k_] = I;
  // Both times come from the point count, so rounding errors don't add up: with dt 0.001 the third
  // point spans 0.002 to 0.003.
  const double tPrevious = k_ * plan_.dt;
  ++k_;
  const double t = k_ * plan_.dt;
  // A point that could not be computed is kept out of the plot.
  if (draw_ && std::isfinite(I_) && std::isfinite(I))
    view_.DrawTimeCourseStep(tPrevious, t, plan_.tMax, I_, I, p_, w);
  // Done even for a current that is not finite, so one such point suppresses two steps, the one
  // into it and the one out of it.
  I_ = I;
  std::copy_n(w, n_, p_);
}

bool SweepPoints::SwitchParameters() {
  // This clock is in ms, hence SampleInterval instead of the plan's dt. The two flags last as long
  // as the object, across all segments of the sweep.
  return SwitchAltArray(model_, settings_, &switchedToAlt_, &switchedBack_, k_ * plan_.stim->SampleInterval);
}

void FinishRecording(PlotView& view, bool leaks) {
  PlotDocument& document = view.Document();
  if (!document.pRecording || !view.SeriesBeingRecorded) return;
  RunFrame& frame = view.Frame();
  // The samples must be stored first, because release gives up the pointer. A second call then
  // finds no series and does nothing.
  view.SeriesBeingRecorded->StoreCurrents(frame.SweepData, leaks ? frame.LeakData : nullptr, frame.NSweepRows);
  document.pRecording->AppendSeries(view.SeriesBeingRecorded.release());
}

void DrawReferenceLine(PlotView& view, double tMax) {
  const int exporting = view.Exporting;
  view.Exporting = 0;
  if (!view.pModel->UsesCurrentFunction()) view.DrawTimeCourseStep(0.0, tMax, tMax, 1.0, 1.0, nullptr, nullptr);
  view.Exporting = exporting;
}
