#include <algorithm>

#include "core/util/ModelLimits.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

namespace {
class VarianceDrawing {
 public:
  VarianceDrawing(PlotView& view, const Params& settings, double total)
      : view_(view), model_(*view.pModel), settings_(settings), total_(total), n_(model_.GetNEffectiveStates()) {}

  // Pulse k from the steady state at VHold: pulse 1, then pulse 2 from the
  // end of pulse 1, whose curve it continues.
  void OnePulse(int k) {
    const Pulse pulse = PulseOf(settings_, k);
    double I = 0.0;
    model_.SetVoltage(settings_.VHold, true);
    model_.GetSteadyState(&I, p_);
    Jump(pulse.V1);
    variance_ = 0.0;
    model_.GetVarianceAtTime(0.0, &variance_);
    Sweep(settings_.t0, pulse.T1);
    Jump(pulse.V2);
    Sweep(settings_.t0 + pulse.T1, pulse.T2);
  }

  // The lines at 0, t0, t0 + t1 and the end from 0 to 1, and at 0 and 1
  // along the axis; not exported.
  void Frame() {
    const int exporting = view_.Exporting;
    view_.Exporting = 0;
    for (double t : {0.0, settings_.t0, settings_.t0 + settings_.t1, total_})
      view_.DrawTimeCourseStep(t, t, total_, 0.0, 1.0, nullptr, nullptr);
    for (double y : {0.0, 1.0}) view_.DrawTimeCourseStep(0.0, total_, total_, y, y, nullptr, nullptr);
    view_.Exporting = exporting;
  }

 private:
  void Jump(double V) {
    model_.SetVoltage(V, true);
    model_.PrepareJump(p_);
    view_.WarnComplexEigenvalues(model_.ComplexEigenvalues != 0);
  }

  // The variance at dt, 2 dt, ... up to duration after the last jump, drawn
  // from offset on; p_ follows the probabilities.
  void Sweep(double offset, double duration) {
    double previous = 0.0;
    for (double t = settings_.dt; t <= duration; t += settings_.dt) {
      double I = 0.0, q[MAXSTATESMODEL];
      std::copy_n(p_, n_, q);
      model_.GetTimeCourse(t, &I, q);
      double v = 0.0;
      model_.GetVarianceAtTime(t, &v);
      view_.DrawTimeCourseStep(offset + previous, offset + t, total_, variance_, v, nullptr, nullptr);
      previous = t;
      variance_ = v;
      std::copy_n(q, n_, p_);
    }
  }

  PlotView& view_;
  Model& model_;
  const Params& settings_;
  const double total_;
  const int n_;
  // The effective-state probabilities reached and the variance drawn last;
  // overwritten by every step.
  double p_[MAXSTATESMODEL] = {};
  double variance_ = 0.0;
};
}  // namespace

void PlotView::Variance() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckTimeCourseSettings(*pModel, settings)) return;
  double total = 0.0;
  if (!CheckTotalPulseTime(settings, &total) || !CheckTimeStepCount(settings, total)) return;
  PlotRun run(*this);
  pModel->UseAltArray = settings.UseAltArray;
  WaitCursor wait;
  VarianceDrawing drawing(*this, settings, total);
  if (!NoDrawing)
    for (int k = 0; k < settings.NPulses; ++k) drawing.OnePulse(k);
  if (!MeasurePass) drawing.Frame();
}
