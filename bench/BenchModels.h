#pragma once

// Models and a document that several benchmarks share.
#include <memory>
#include <string>

#include "core/model/Model.h"
#include "runs/PlotDocument.h"

// A chain 0 <-> 1 <-> ... <-> n-1 whose forward rates go through 10 variables,
// the last state open.
inline std::unique_ptr<Model> MakeVariableChain(int n) {
  constexpr int kVariables = 10;
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
    s.Label = "S" + std::to_string(i);
    s.Current = i == n - 1 ? "A[3]*(V-A[4])" : "0";
    model->AddState(s);
  }
  for (int k = 0; k < kVariables; ++k)
    model->AddVariable("A[" + std::to_string(10 + k) + "]*EXP(V/" + std::to_string(25 + k) + ")");
  for (int i = 0; i + 1 < n; ++i) {
    model->SetRate(i, i + 1, "A[0]*W[" + std::to_string(i % kVariables) + "]", 0, 1);
    model->SetRate(i + 1, i, "A[1]*EXP(-A[2]*V/25)", 0, 1);
  }
  model->A[0] = 200.0;
  model->A[1] = 150.0;
  model->A[2] = 0.7;
  model->A[3] = 0.02;
  model->A[4] = 0.0;
  for (int k = 0; k < kVariables; ++k) model->A[10 + k] = 1.0 + 0.1 * k;
  return model;
}

// A chain with rates forward * exp(slope V/25) and backward * exp(-slope V/25),
// the last state open with the current A[3]*(V-A[4]).
inline std::unique_ptr<Model> MakeExponentialChain(int n, double forward, double backward, double reversal) {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
    s.Current = i == n - 1 ? "A[3]*(V-A[4])" : "0";
    model->AddState(s);
  }
  for (int i = 0; i + 1 < n; ++i) {
    model->SetRate(i, i + 1, "A[0]*EXP(A[2]*V/25)", 0, 1);
    model->SetRate(i + 1, i, "A[1]*EXP(-A[2]*V/25)", 0, 1);
  }
  model->A[0] = forward;
  model->A[1] = backward;
  model->A[2] = 0.7;
  model->A[3] = 0.02;
  model->A[4] = reversal;
  return model;
}

// A document that holds a model and nothing else.
class ModelDocument : public PlotDocument {
 public:
  explicit ModelDocument(std::unique_ptr<Model> model) : model_(std::move(model)) {}
  Model& DocModel() override { return *model_; }
  std::string PathName() const override { return {}; }
  void SetModifiedFlag(bool) override {}
  void UpdateAllViews() override {}

 private:
  std::unique_ptr<Model> model_;
};
