#pragma once

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "protocols/Params.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/TableRows.h"

// A channel of a closed state 0 and an open state 1 with the opening rate
// a(V) = a0 exp(za V / 25) and the closing rate b(V) = b0 exp(-zb V / 25)
// (1/ms), and the open current g (V - E). Its exact solution: P(O) =
// a / (a + b), tau = 1 / (a + b).
struct TwoStateChannel {
  double a0 = 0.5, za = 1.2, b0 = 0.5, zb = 0.8, g = 10.0, E = 0.0;

  double a(double V) const { return a0 * std::exp(za * V / 25.0); }
  double b(double V) const { return b0 * std::exp(-zb * V / 25.0); }
  double POpen(double V) const { return a(V) / (a(V) + b(V)); }
  double Tau(double V) const { return 1.0 / (a(V) + b(V)); }
  double Current(double V, double pOpen) const { return g * (V - E) * pOpen; }
  // P(O) at time t after a jump to V from the open probability p0.
  double POpenAfter(double V, double p0, double t) const { return POpen(V) + (p0 - POpen(V)) * std::exp(-t / Tau(V)); }

  // The model with these values in A[0..5].
  std::unique_ptr<Model> Build() const {
    auto model = BuildKineticModel({"0", "A[4]*(V-A[5])"}, Link(0, 1, "A[0]*EXP(A[1]*V/25)", "A[2]*EXP(-A[3]*V/25)"));
    const double values[] = {a0, za, b0, zb, g, E};
    for (int i = 0; i < 6; ++i) model->A[i] = values[i];
    model->UpdateAfterChange();
    return model;
  }
};



// The jump protocol of the time runs' tests: from -80 mV to 40 mV for 2 time
// units after 1 at the holding potential, then to -120 mV for 2.
inline void SetJumpProtocol(Params& s) {
  s.VHold = -80.0;
  s.V1 = 40.0;
  s.V2 = -120.0;
  s.t0 = 1.0;
  s.t1 = 2.0;
  s.t2 = 2.0;
}

// The largest error of the expected value written with 6 significant digits.
inline double SixDigits(double expected) { return 5.01e-6 * std::fabs(expected); }
