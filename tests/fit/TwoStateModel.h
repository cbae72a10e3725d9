#pragma once

#include <cmath>
#include <memory>

#include "core/model/Model.h"

// The two-state channel C <-> O with alpha = A[0] exp(V / A[2]) and
// beta = A[1] exp(-V / A[2]) per second; the open state carries the current
// A[3] (V - A[4]). Its solution in closed form, in long double, is the
// reference of the prediction tests.
struct TwoStateChannel {
  long double a0 = 100.0L;
  long double a1 = 50.0L;
  long double a2 = 30.0L;
  long double g = 0.02L;
  long double e = 10.0L;

  long double Alpha(long double V) const { return a0 * std::exp(V / a2); }
  long double Beta(long double V) const { return a1 * std::exp(-V / a2); }
  long double OpenAtRest(long double V) const { return Alpha(V) / (Alpha(V) + Beta(V)); }
  // The open probability t seconds after a step to V from the open probability p0.
  long double Relax(long double p0, long double V, long double t) const {
    const long double pinf = OpenAtRest(V);
    return pinf + (p0 - pinf) * std::exp(-(Alpha(V) + Beta(V)) * t);
  }
  long double Current(long double V, long double open) const { return g * (V - e) * open; }

  // The model with these parameters in A[0..4].
  std::unique_ptr<Model> MakeModel() const {
    auto model = std::make_unique<Model>();
    State closed, open;
    closed.Label = "C";
    open.Label = "O";
    open.Current = "A[3]*(V-A[4])";
    model->AddState(closed);
    model->AddState(open);
    model->SetRate(0, 1, "A[0]*EXP(V/A[2])", 0, 1);
    model->SetRate(1, 0, "A[1]*EXP(-V/A[2])", 0, 1);
    Apply(*model);
    return model;
  }
  void Apply(Model& model) const {
    model.A[0] = static_cast<double>(a0);
    model.A[1] = static_cast<double>(a1);
    model.A[2] = static_cast<double>(a2);
    model.A[3] = static_cast<double>(g);
    model.A[4] = static_cast<double>(e);
  }
};
