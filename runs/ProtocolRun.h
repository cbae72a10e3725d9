#pragma once

#include "core/model/Model.h"
#include "core/util/ModelLimits.h"
#include "protocols/Params.h"
#include "protocols/VeStimulation.h"

class PlotView;

// What the two protocol runs of the plot view share.

// The stimulation a run executes and its time scale.
struct ProtocolPlan {
  // The selected stimulation of the run frame's list; not owned.
  VeStimulation* stim = nullptr;
  // The sample interval, s.
  double dt = 0.0;
  // The longest sweep, s: the width of the time axis.
  double tMax = 0.0;
};

// The start of a main protocol run: the view records the run's sweeps and,
// outside a vary run, the document's recording is dropped.
void StartRecording(PlotView& view);

// Takes the document's model into the view and checks what both runs need:
// a ready model, the selected stimulation with segments, a sample interval
// of at least 1e-30 s and sweeps of non-negative, not all zero durations.
// Each refusal is a "Sorry" box; false then.
bool PlanProtocol(PlotView& view, ProtocolPlan* plan);

// The current of an integrated segment scaled as the model scales the
// currents of its steady state and relaxation.
double RunScaledCurrent(const Model& model, double I);

// q (NF entries) from the run vector p: p itself over the effective states,
// or summed over each group's members when the settings' AllStates is set.
void ToEffectiveStates(const Model& model, const Params& settings, const double* p, double* q);
// The inverse: q copied, or each group's share spread over its members in
// their equilibrium fractions at the model's last voltage.
void FromEffectiveStates(const Model& model, const Params& settings, const double* q, double* p);

// The points of one sweep as a run computes them, one per sample interval:
// each goes into the sweep's row and, when the sweep is drawn, is drawn as
// a step from the point before (from time 0 and the start current for the
// first). The sweep's clock runs on across its segments.
class SweepPoints {
 public:
  // row has room for capacity points; p holds the run vector at the start.
  SweepPoints(PlotView& view, const ProtocolPlan& plan, double* row, int capacity, bool draw, double I,
              const double* p);

  // The run vector at the last point.
  const double* Probabilities() const { return p_; }
  // The point at the end of the next sample interval: current I (not a
  // number when it could not be computed) and run vector w.
  void Add(double I, const double* w);
  // At the settings' switch times, counted in ms from the start of the
  // sweep, switches the model to its alternative parameters or back.
  // True when it switched; the caller prepares a relaxation again.
  bool SwitchParameters();

 private:
  PlotView& view_;
  Model& model_;
  const Params& settings_;
  const ProtocolPlan& plan_;
  // The sweep's row of the sweep buffers, filled from 0 to k_.
  double* row_;
  const int capacity_;
  const bool draw_;
  const int n_;
  // Points so far: the clock reads k_ sample intervals.
  int k_ = 0;
  double I_;
  // The run vector at the last point, overwritten by Add.
  double p_[MAXSTATESMODEL] = {};
  int switchedToAlt_ = 0;
  int switchedBack_ = 0;
};

// The samples of the run's recorded series and the series appended to the
// document's recording; nothing when the run started no series. With
// leaks the leak currents are stored as leak samples.
void FinishRecording(PlotView& view, bool leaks);

// The line at the value 1.0 over the whole time axis, not exported, for
// channel currents (none under a current function).
void DrawReferenceLine(PlotView& view, double tMax);
