#include <algorithm>
#include <limits>

#include "core/util/SegmentPointCount.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"
#include "runs/ProtocolRun.h"

namespace {
constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

// The sweeps of a stimulation on the model at the command voltage: the
// relaxation after each step solved exactly, ramps and sines integrated.
class PgfExecution {
 public:
  PgfExecution(PlotView& view, const ProtocolPlan& plan)
      : view_(view), model_(*view.pModel), settings_(view.Frame().Settings), plan_(plan) {}

  void Sweep(int i) {
    RunFrame& frame = view_.Frame();
    model_.UseAltArray = settings_.UseAltArray;
    double I = 0.0, p[MAXSTATESMODEL] = {};
    StartAtHoldingPotential(view_, &I, p);
    SweepPoints points(view_, plan_, frame.SweepData[i], frame.NSweepPoints, true, I, p);
    const int sweep = i + 1;
    const double interval = plan_.stim->SampleInterval;
    double previous = settings_.VHold;
    for (VeStimSegment* segment = plan_.stim->Segments; segment != nullptr; segment = segment->Next()) {
      const double V = segment->GetVoltage(sweep, settings_.VHold);
      const double T = segment->Time(sweep, interval);
      const int n = SegmentPointCount(T, interval);
      switch (segment->Class) {
        case VeStimSegment::RAMP:
          Integrate(points, n, T / 1000.0, 0, previous, V, 1000.0 * segment->DeltaTFactor);
          previous = V;
          break;
        case VeStimSegment::SINE:
          Integrate(points, n, T / 1000.0, 1, V, segment->DeltaVFactor, 1000.0 * segment->DeltaTFactor);
          previous = V;
          break;
        case VeStimSegment::WAVE:
          previous = Wave(points, *segment, n, V);
          break;
        default:
          Relax(points, n, V);
          previous = V;
          break;
      }
    }
  }

 private:
  // n points of the relaxation at V from the point reached; a switch of
  // the parameters restarts it from where it is.
  void Relax(SweepPoints& points, int n, double V) {
    if (n <= 0) return;
    Prepare(V, points.Probabilities());
    int steps = 0;
    for (int j = 0; j < n; ++j) {
      Relaxed(points, ++steps);
      if (points.SwitchParameters()) {
        Prepare(V, points.Probabilities());
        steps = 0;
      }
    }
  }

  // The samples of a WAVE segment, each held for one sample interval.
  // Returns the voltage at its end.
  double Wave(SweepPoints& points, const VeStimSegment& segment, int n, double V) {
    const bool samples = segment.WavePoints != nullptr && segment.NWavePoints > 0;
    for (int j = 0; j < n; ++j) {
      const double sample = samples && j < segment.NWavePoints ? segment.WavePoints[j] : V;
      Prepare(sample, points.Probabilities());
      Relaxed(points, 1);
      points.SwitchParameters();
    }
    return samples ? segment.WavePoints[segment.NWavePoints - 1] : V;
  }

  // n points of the numerical integration of a ramp (kind 0) from v0 to v1
  // or a sine (kind 1) around v0 of amplitude v1, over duration s. After
  // the first failure of an integration the run computes no more of them.
  void Integrate(SweepPoints& points, int n, double duration, int kind, double v0, double v1, double freq) {
    if (n <= 0) return;
    double q[MAXSTATESMODEL] = {}, w[MAXSTATESMODEL] = {};
    ToEffectiveStates(model_, settings_, points.Probabilities(), q);
    bool going = !failed_ && model_.InitNumericalIntegration(duration, plan_.dt, kind, nullptr, v0, v1, freq, 0);
    for (int j = 0; j < n; ++j) {
      double I = kNotComputed;
      going = going && model_.NumericallyIntegrate(q, &I);
      failed_ = failed_ || !going;
      FromEffectiveStates(model_, settings_, q, w);
      points.Add(going ? RunScaledCurrent(model_, I) : kNotComputed, w);
      points.SwitchParameters();
    }
  }

  void Prepare(double V, const double* p) {
    model_.SetVoltage(V, true);
    PrepareRunJump(view_, p);
  }

  // The point steps sample intervals after the last preparation.
  void Relaxed(SweepPoints& points, int steps) {
    double I = kNotComputed, w[MAXSTATESMODEL] = {};
    if (!RunTimeCourse(model_, settings_, steps * plan_.dt, &I, w)) {
      I = kNotComputed;
      std::copy_n(points.Probabilities(), RunStateCount(model_, settings_), w);
    }
    points.Add(I, w);
  }

  PlotView& view_;
  Model& model_;
  const Params& settings_;
  const ProtocolPlan& plan_;
  bool failed_ = false;
};
}  // namespace

void PlotView::ExecutePgf() {
  StartRecording(*this);
  ProtocolPlan plan;
  if (!PlanProtocol(*this, &plan)) return;
  if (!document_.pRecording) document_.pRecording = std::make_unique<RecordingRoot>();
  RunFrame& frame = Frame();
  const Params& settings = frame.Settings;
  frame.SetVHold(settings.VHold);
  pModel->UseAltArray = settings.UseAltArray;
  PlotRun run(*this);
  WaitCursor wait;
  int maxPoints = 0;
  if (!plan.stim->MaxNumberOfPoints(&maxPoints)) {
    Sorry("Error in getting max number of points in stim");
    return;
  }
  const int sweeps = std::max(0, plan.stim->NumberSweeps);
  frame.AllocSweepBuffers(sweeps, maxPoints);
  NewSeries = true;
  PgfExecution execution(*this, plan);
  for (int i = 0; i < sweeps; ++i) {
    execution.Sweep(i);
    if (!MeasurePass && RecordSeries) CopyStimulationToSeries(i, plan.stim, false);
  }
  if (MeasurePass) return;
  FinishRecording(*this, false);
  DrawReferenceLine(*this, plan.tMax);
}
