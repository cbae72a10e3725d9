#pragma once

#include "core/model/Model.h"
#include "core/util/ModelLimits.h"

// The current of the relaxation that a model holds, as its steady value and
// one amplitude per component: I(t) = I∞ + sum_j a_j w_j(t), with w_j the
// decay exp(-t / tau_j) of a real component and the damped cosine and sine
// of a complex pair. Taken once per sweep, it gives the current at many
// times without the state probabilities.
class CurrentRelaxation {
 public:
  // Takes the prepared relaxation of m; false when m's current is not the
  // channel current alone (a current function is in use, or the channel
  // current is off) or no relaxation is prepared.
  bool Take(Model& m);
  double At(double t) const;
  // The current at the n times t0 + k dt, k = 0..n-1.
  void AtEvenTimes(double t0, double dt, int n, double* I) const;

 private:
  void Weights(double t, double* w) const;

  // Components of the relaxation, its steady current, and per component
  // its time constants (a complex pair: real, then imaginary part), current
  // amplitude and kind; written by Take.
  int count_ = 0;
  double steady_ = 0.0;
  double taus_[MAXSTATESMODEL] = {};
  double amps_[MAXSTATESMODEL] = {};
  bool isReal_[MAXSTATESMODEL] = {};
};
