/*
 * Gives the runs one way to start, step and check a pulse family, choosing between the model's
 * all-state and effective-state calls by AllStates. A run checks its settings, starts at the
 * holding potential, sets the pulse's voltage on the model, prepares the jump from the
 * probabilities reached, then asks for the time course. The model keeps the voltage and the
 * prepared jump between these calls, so their order matters.
 */
#include "runs/JumpPreparation.h"

#include <algorithm>
#include <cmath>

#include "core/util/ModelLimits.h"
#include "core/util/Sorry.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/SweepSteps.h"

Pulse PulseOf(const Params& settings, int k) {
  return {settings.V1 + k * settings.DV1, settings.t1 + k * settings.dt1, settings.V2 + k * settings.DV2,
          settings.t2 + k * settings.dt2};
}

double TotalPulseTime(const Params& settings) {
  // Starting from pulse 0 gives a length even without pulses. With t0 10, t1 100, dt1 50, t2 20,
  // dt2 0 and 3 pulses the longest first pulse is 200 and the total 230.
  double longest1 = settings.t1, longest2 = settings.t2;
  for (int k = 0; k < settings.NPulses; ++k) {
    longest1 = std::max(longest1, PulseOf(settings, k).T1);
    longest2 = std::max(longest2, PulseOf(settings, k).T2);
  }
  return std::fabs(settings.t0) + std::fabs(longest1) + std::fabs(longest2);
}

int RunStateCount(const Model& model, const Params& settings) {
  return settings.AllStates ? model.GetNStates() : model.GetNEffectiveStates();
}

bool RunSteadyState(Model& model, const Params& settings, double* I, double* p) {
  return settings.AllStates ? model.GetSteadyStateAllStates(I, p, nullptr) : model.GetSteadyState(I, p);
}

bool RunTimeCourse(Model& model, const Params& settings, double t, double* I, double* p) {
  double current = 0.0;
  double probs[MAXSTATESMODEL];
  const bool computed =
      settings.AllStates ? model.GetTimeCourseAllStates(t, &current, probs) : model.GetTimeCourse(t, &current, probs);
  if (!computed) return false;
  *I = current;
  std::copy_n(probs, RunStateCount(model, settings), p);
  return true;
}

bool RunTimeCourseAt(Model& model, const Params& settings, const double* times, int count, double* I, double** p) {
  return settings.AllStates ? model.GetTimeCourseAllStatesAt(times, count, I, p)
                            : model.GetTimeCourseAt(times, count, I, p);
}

void SumOverEffectiveStates(const Model& model, const double* p, double* q) {
  for (int g = 0; g < model.GetNEffectiveStates(); ++g) {
    const EffectiveState& group = model.EffectiveStates[g];
    // Cleared before the sum, so q must not be the same array as p.
    q[g] = 0.0;
    for (int m = 0; m < group.NMembers; ++m) q[g] += p[group.Member[m]];
  }
}

void StartAtHoldingPotential(PlotView& view, double* I, double* p) {
  Model& model = *view.pModel;
  const Params& settings = view.Frame().Settings;
  model.SetVoltage(settings.VHold, true);
  if (settings.UseVHold) {
    RunSteadyState(model, settings, I, p);
    return;
  }
  double all[MAXSTATESMODEL];
  view.GetInitialProbs(model.GetNStates(), all);
  const double current = model.CalcCurrent(all);
  *I = model.UseScaleCurrent ? current / model.ScaleCurrent : current;
  if (settings.AllStates)
    std::copy_n(all, model.GetNStates(), p);
  else
    SumOverEffectiveStates(model, all, p);
}

void PrepareRunJump(PlotView& view, const double* p) {
  Model& model = *view.pModel;
  if (view.Frame().Settings.AllStates)
    model.PrepareJumpAllStates(p);
  else
    model.PrepareJump(p);
  view.WarnComplexEigenvalues(model.ComplexEigenvalues != 0);
}

bool SwitchAltArray(Model& model, const Params& settings, int* switchedToAlt, int* switchedBack, double t) {
  if (!settings.SwitchParams) return false;
  // The two flags, kept by the caller, allow each switch once and one per call: with switch times
  // 5 and 8, a first call at t 10 switches on, a second switches back and a third does nothing.
  if (!*switchedToAlt && !*switchedBack && settings.TSwitchToAlt <= t) {
    model.UseAltArray = 1;
    *switchedToAlt = 1;
    return true;
  }
  if (*switchedToAlt && !*switchedBack && settings.TSwitchBack <= t) {
    model.UseAltArray = settings.UseAltArray;
    *switchedBack = 1;
    return true;
  }
  return false;
}

void PlotView::SwitchAltParams(int k, int pulse, int* switchedToAlt, int* switchedBack, double* t, double* tSinceJump,
                               double* p) {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!SwitchAltArray(*pModel, settings, switchedToAlt, switchedBack, *t)) return;
  const double V = pulse == 1 ? settings.V1 + k * settings.DV1 : settings.V2 + k * settings.DV2;
  // The model must be solved again with the other parameter array at the pulse's voltage and the
  // relaxation restarted from p, so the time since the jump begins at 0 again.
  pModel->SetVoltage(V, true);
  PrepareRunJump(*this, p);
  *tSinceJump = 0.0;
}

bool CheckModelAndPulses(const Model& model, const Params& settings) {
  if (!model.IsReady()) {
    Sorry("Model not ready");
    return false;
  }
  if (settings.NPulses < 1) {
    Sorry("less than 1 pulse ");
    return false;
  }
  return true;
}

bool CheckTotalPulseTime(const Params& settings, double* total) {
  *total = TotalPulseTime(settings);
  // The negated test refuses NaN as well as 0.
  if (!(*total > 0.0)) {
    Sorry("all durations are 0");
    return false;
  }
  return true;
}

bool CheckTimeStepCount(const Params& settings, double duration) {
  // The length is taken without its sign, so a negative duration is counted like a positive one.
  if (CountSweepValues(0.0, std::fabs(duration), settings.dt)) return true;
  Sorry("dt too small");
  return false;
}

bool CheckTimeCourseSettings(const Model& model, const Params& settings) {
  if (!CheckModelAndPulses(model, settings)) return false;
  if (!(settings.dt >= 1e-30)) {
    Sorry("dt too small");
    return false;
  }
  return true;
}
