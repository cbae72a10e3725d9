#pragma once

#include <cmath>
#include <memory>

#include "core/model/Model.h"

// The open-channel block O <-> B with kon = A[0] exp(V / A[2]) per unit of
// the concentration A[31] and koff = A[1]; the open state carries the
// current A[3] (V - A[4]). Its KD is koff / kon and its relaxation time
// constant 1 / (kon c + koff).
struct BlockModel {
  static constexpr int kConcentration = 31;
  long double kon0 = 20.0L;
  long double koff = 50.0L;
  long double vScale = 40.0L;

  long double Kon(long double V) const { return kon0 * std::exp(V / vScale); }
  long double KD(long double V) const { return koff / Kon(V); }
  long double Tau(long double V, long double c) const { return 1.0L / (Kon(V) * c + koff); }

  std::unique_ptr<Model> MakeModel() const {
    auto model = std::make_unique<Model>();
    State open, blocked;
    open.Label = "O";
    open.Current = "A[3]*(V-A[4])";
    blocked.Label = "B";
    model->AddState(open);
    model->AddState(blocked);
    model->SetRate(0, 1, "A[0]*EXP(V/A[2])*A[31]", 0, 1);
    model->SetRate(1, 0, "A[1]", 0, 1);
    model->A[0] = static_cast<double>(kon0);
    model->A[1] = static_cast<double>(koff);
    model->A[2] = static_cast<double>(vScale);
    model->A[3] = 0.02;
    model->A[4] = 80.0;
    model->A[kConcentration] = 1.0;
    return model;
  }
};
