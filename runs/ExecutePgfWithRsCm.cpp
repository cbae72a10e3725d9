#include <algorithm>
#include <cmath>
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

// The sweeps of a stimulation on the model behind the settings' series
// resistance and membrane capacitance, with their leak current, integrated
// numerically; in the leak run every pulse is scaled by the leak size
// around the leak holding potential.
class RsCmExecution {
 public:
  RsCmExecution(PlotView& view, const ProtocolPlan& plan, bool leakRun)
      : view_(view), model_(*view.pModel), settings_(view.Frame().Settings), plan_(plan), leakRun_(leakRun) {}

  void Sweep(int i, double H, double* row, int capacity) {
    model_.UseAltArray = settings_.UseAltArray;
    const double I = Start(H);
    double p[MAXSTATESMODEL] = {};
    FromEffectiveStates(model_, settings_, y_, p);
    SweepPoints points(view_, plan_, row, capacity, !leakRun_, I, p);
    const int sweep = i + 1;
    const double interval = plan_.stim->SampleInterval;
    double previous = H;
    for (VeStimSegment* segment = plan_.stim->Segments; segment != nullptr; segment = segment->Next()) {
      const double V = Command(segment->GetVoltage(sweep, settings_.VHold));
      const double T = segment->Time(sweep, interval);
      const int n = SegmentPointCount(T, interval);
      const double freq = 1000.0 * segment->DeltaTFactor;
      switch (segment->Class) {
        case VeStimSegment::RAMP:
          Integrate(points, n, T / 1000.0, 0, previous, V, freq);
          previous = V;
          break;
        case VeStimSegment::SINE:
          Integrate(points, n, T / 1000.0, 1, V, segment->DeltaVFactor * (leakRun_ ? plan_.stim->LeakSize : 1.0),
                    freq);
          previous = V;
          break;
        case VeStimSegment::WAVE:
          previous = Wave(points, *segment, n, V);
          break;
        default:
          Integrate(points, n, T / 1000.0, 2, V, V, 0.0);
          previous = V;
          break;
      }
    }
  }

 private:
  // The command voltage of the run for the stimulation's voltage V.
  double Command(double V) const {
    return leakRun_ ? (V - settings_.VHold) * plan_.stim->LeakSize + plan_.stim->LeakHolding : V;
  }

  double Chosen(double total, double ionic) const { return settings_.UseRsCmLeak ? total : ionic; }

  // The integrated vector at the start of a sweep at the holding potential
  // H: the steady state, equilibrated behind the series resistance when
  // the settings ask for it, or the fixed initial probabilities. Returns
  // the current there.
  double Start(double H) {
    const int NF = model_.GetNEffectiveStates();
    double I = 0.0, all[MAXSTATESMODEL] = {};
    model_.SetVoltage(H, true);
    model_.GetSteadyStateAllStates(&I, all, nullptr);
    if (!settings_.UseVHold) view_.GetInitialProbs(model_.GetNStates(), all);
    SumOverEffectiveStates(model_, all, y_);
    y_[NF] = H;
    I = settings_.NChannels * model_.CalcCurrent(all);
    if (settings_.UseVHold) Equilibrate(H, &I);
    return I;
  }

  void Equilibrate(double H, double* I) {
    const int steps = SegmentPointCount(settings_.TEquilibrate, plan_.stim->SampleInterval);
    if (steps <= 0 || failed_) return;
    bool going = Init(settings_.TEquilibrate / 1000.0, 2, H, H, 0.0);
    for (int j = 0; j < steps && going; ++j) {
      double total = 0.0, ionic = 0.0, vm = 0.0;
      going = model_.NumericallyIntegrateRsCm(y_, &total, &ionic, &vm);
      if (going) *I = Chosen(total, ionic);
    }
    failed_ = !going;
  }

  // The samples of a WAVE segment, each a constant command for one sample
  // interval. Returns the command at its end.
  double Wave(SweepPoints& points, const VeStimSegment& segment, int n, double V) {
    const bool samples = segment.WavePoints != nullptr && segment.NWavePoints > 0;
    for (int j = 0; j < n; ++j) {
      const double sample = samples && j < segment.NWavePoints ? Command(segment.WavePoints[j]) : V;
      Integrate(points, 1, plan_.dt, 2, sample, sample, 0.0);
    }
    return samples ? Command(segment.WavePoints[segment.NWavePoints - 1]) : V;
  }

  // n points of the command of stimulus kind (0 ramp, 1 sine, 2 constant)
  // over duration s. After the first failure of an integration the run
  // computes no more of them.
  void Integrate(SweepPoints& points, int n, double duration, int kind, double v0, double v1, double freq) {
    if (n <= 0) return;
    double w[MAXSTATESMODEL] = {};
    bool going = !failed_ && Init(duration, kind, v0, v1, freq);
    for (int j = 0; j < n; ++j) {
      double total = 0.0, ionic = 0.0, vm = 0.0;
      going = going && model_.NumericallyIntegrateRsCm(y_, &total, &ionic, &vm);
      failed_ = failed_ || !going;
      FromEffectiveStates(model_, settings_, y_, w);
      points.Add(going ? Chosen(total, ionic) : kNotComputed, w);
      points.SwitchParameters();
    }
  }

  bool Init(double duration, int kind, double v0, double v1, double freq) {
    return model_.InitNumericalIntegrationRsCm(duration, settings_.Rs, settings_.Cm, settings_.NChannels, plan_.dt,
                                               kind, nullptr, v0, v1, freq, settings_.LeakFunction, 0);
  }

  PlotView& view_;
  Model& model_;
  const Params& settings_;
  const ProtocolPlan& plan_;
  const bool leakRun_;
  // The integrated vector: the effective-state probabilities, then the
  // membrane voltage (mV); carried from point to point through a sweep.
  double y_[MAXSTATESMODEL + 1] = {};
  bool failed_ = false;
};

// The leak pulses scaled back and subtracted from the currents of the sweeps.
void SubtractLeaks(RunFrame& frame, VeStimulation& stim) {
  for (int i = 0; i < stim.NumberSweeps; ++i) {
    int points = 0;
    stim.NumberOfPoints(i + 1, &points);
    for (int j = 0; j < std::min(points, frame.NSweepPoints); ++j) {
      frame.LeakData[i][j] /= stim.LeakSize;
      frame.SweepData[i][j] -= frame.LeakData[i][j];
    }
  }
}
}  // namespace

void PlotView::ExecutePgfWithRsCm(bool leakRun) {
  if (!leakRun) StartRecording(*this);
  ProtocolPlan plan;
  if (!PlanProtocol(*this, &plan)) return;
  const bool hasLeaks = plan.stim->NumberLeaks > 0;
  if (hasLeaks && !(std::isfinite(plan.stim->LeakSize) && plan.stim->LeakSize != 0.0)) {
    Sorry("Leak Size must not be 0 with leak pulses");
    return;
  }
  if (!leakRun && !document_.pRecording) document_.pRecording = std::make_unique<RecordingRoot>();
  RunFrame& frame = Frame();
  const Params& settings = frame.Settings;
  const double H = leakRun ? plan.stim->LeakHolding : settings.VHold;
  frame.SetVHold(H);
  pModel->UseAltArray = settings.UseAltArray;
  PlotRun run(*this);
  WaitCursor wait;
  int maxPoints = 0;
  if (!plan.stim->MaxNumberOfPoints(&maxPoints)) {
    Sorry("Error in getting max number of points in stim");
    return;
  }
  const int sweeps = std::max(0, plan.stim->NumberSweeps);
  if (!leakRun) {
    frame.AllocSweepBuffers(sweeps, maxPoints);
    NewSeries = true;
  }
  double** rows = leakRun ? frame.LeakData : frame.SweepData;
  RsCmExecution execution(*this, plan, leakRun);
  for (int i = 0; i < sweeps; ++i) {
    execution.Sweep(i, H, rows[i], frame.NSweepPoints);
    if (!leakRun && !MeasurePass && RecordSeries) CopyStimulationToSeries(i, plan.stim, hasLeaks);
  }
  if (MeasurePass || leakRun) return;
  if (hasLeaks) {
    ExecutePgfWithRsCm(true);
    SubtractLeaks(frame_, *plan.stim);
  }
  FinishRecording(*this, hasLeaks);
  DrawReferenceLine(*this, plan.tMax);
}
