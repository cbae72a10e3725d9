#pragma once

#include "core/model/Model.h"
#include "protocols/Params.h"

class PlotView;

// The model queries that the runs share. Their probability vectors cover
// all states of the model when the settings' AllStates is set, else its
// effective states.

// The voltages and durations of pulse k (from 0) of the settings' family.
struct Pulse {
  double V1, T1, V2, T2;
};
Pulse PulseOf(const Params& settings, int k);

// The time axis of the family: |t0| + |the longest pulse 1| + |the longest pulse 2|.
double TotalPulseTime(const Params& settings);

// The number of entries of the runs' probability vectors.
int RunStateCount(const Model& model, const Params& settings);

// The steady state at the model's last voltage; false, writing nothing,
// when the model has none there.
bool RunSteadyState(Model& model, const Params& settings, double* I, double* p);

// The current and probabilities at time t after the prepared jump; false,
// writing nothing, when the model cannot compute them.
bool RunTimeCourse(Model& model, const Params& settings, double t, double* I, double* p);
// RunTimeCourse at count times into I[k] and the rows p[k] (MAXSTATESMODEL
// entries each), computed together; false when the model cannot compute
// them, the rows then undefined.
bool RunTimeCourseAt(Model& model, const Params& settings, const double* times, int count, double* I, double** p);

// q[g] = the sum of p (over all states of the model) over effective state g.
void SumOverEffectiveStates(const Model& model, const double* p, double* q);

// Solves the view's model at the settings' holding potential and gives the
// start of a pulse there: the steady state when UseVHold is set, else the
// normalised fixed initial probabilities and their current, scaled as the
// model scales its currents. A steady state the model cannot compute
// leaves I and p unchanged.
void StartAtHoldingPotential(PlotView& view, double* I, double* p);

// Prepares the relaxation of the view's model from p and warns on the plot
// when it has complex eigenvalues.
void PrepareRunJump(PlotView& view, const double* p);

// The switch of SwitchAltParams without the new preparation: at the
// settings' switch times (compared with t, the time since the start of the
// first pulse) the model's alternative-parameter switch goes on, and back
// to the settings' choice. True when it switched.
bool SwitchAltArray(Model& model, const Params& settings, int* switchedToAlt, int* switchedBack, double t);

// The refusals that the runs over the pulse family share, each in a "Sorry"
// box: a model that is not ready, no pulse. True when the run may go on.
bool CheckModelAndPulses(const Model& model, const Params& settings);
// Those of the time-course runs: CheckModelAndPulses, then a time step below
// 1e-30.
bool CheckTimeCourseSettings(const Model& model, const Params& settings);
// TotalPulseTime into *total; a total of 0 is refused with "all durations
// are 0".
// Whether a time axis of the given length in steps of the settings' dt holds
// no more steps than a run sweeps (kMaxSweepValues); otherwise refused with
// "dt too small".
bool CheckTimeStepCount(const Params& settings, double duration);
bool CheckTotalPulseTime(const Params& settings, double* total);
