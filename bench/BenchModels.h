#pragma once

// Models and a document that several benchmarks share.
#include <charconv>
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

// n states without rates, the last open with the current A[3]*(V-A[4]),
// A[3] = 0.02 and A[4] = 0.
inline std::unique_ptr<Model> MakeStatesLastOpen(int n) {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
    s.Current = i == n - 1 ? "A[3]*(V-A[4])" : "0";
    model->AddState(s);
  }
  model->A[3] = 0.02;
  model->A[4] = 0.0;
  return model;
}

// A chain with rates forward * exp(slope V/25) and backward * exp(-slope V/25),
// the last state open with the current A[3]*(V-A[4]).
inline std::unique_ptr<Model> MakeExponentialChain(int n, double forward, double backward, double reversal) {
  auto model = MakeStatesLastOpen(n);
  for (int i = 0; i + 1 < n; ++i) {
    model->SetRate(i, i + 1, "A[0]*EXP(A[2]*V/25)", 0, 1);
    model->SetRate(i + 1, i, "A[1]*EXP(-A[2]*V/25)", 0, 1);
  }
  model->A[0] = forward;
  model->A[1] = backward;
  model->A[2] = 0.7;
  model->A[4] = reversal;
  return model;
}

// The text of a rate a*EXP(b*V), both numbers in their shortest exact form.
inline std::string ExponentialRateText(double a, double b) {
  char number[32];
  const auto text = [&number](double x) { return std::string(number, std::to_chars(number, number + sizeof number, x).ptr); };
  return text(a) + "*EXP(" + text(b) + "*V)";
}

// Every pair of the n states connected by a rate a*EXP(b*V) whose a and b
// vary from pair to pair so that the model is not in detailed balance; the
// last state open with the current A[3]*(V-A[4]).
inline double DenseRateScale(int i, int j) { return 10.0 * (1 + (3 * i + 7 * j) % 11); }
inline double DenseRateSlope(int i, int j) { return 0.005 * ((i + 2 * j) % 9 - 4); }

inline std::unique_ptr<Model> MakeDenseModel(int n) {
  auto model = MakeStatesLastOpen(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) model->SetRate(i, j, ExponentialRateText(DenseRateScale(i, j), DenseRateSlope(i, j)), 0, 1);
  return model;
}

// A grid of n / 10 rows of 10 states, neighbours in a row joined by
// A[0]*EXP(A[1]*V) to the right and A[2]*EXP(-A[1]*V) to the left, in a
// column by A[5]*EXP(A[6]*V) down and A[7]*EXP(-A[6]*V) up: in detailed
// balance but not a chain. The last state is open.
inline std::unique_ptr<Model> MakeGridModel(int n) {
  constexpr int kColumns = 10;
  auto model = MakeStatesLastOpen(n);
  for (int i = 0; i < n; ++i) {
    if ((i + 1) % kColumns != 0 && i + 1 < n) {
      model->SetRate(i, i + 1, "A[0]*EXP(A[1]*V)", 0, 1);
      model->SetRate(i + 1, i, "A[2]*EXP(-A[1]*V)", 0, 1);
    }
    if (i + kColumns < n) {
      model->SetRate(i, i + kColumns, "A[5]*EXP(A[6]*V)", 0, 1);
      model->SetRate(i + kColumns, i, "A[7]*EXP(-A[6]*V)", 0, 1);
    }
  }
  model->A[0] = 200.0;
  model->A[1] = 0.02;
  model->A[2] = 150.0;
  model->A[5] = 80.0;
  model->A[6] = 0.01;
  model->A[7] = 120.0;
  return model;
}

// A star: state 0 joined to each other state k by the rates
// ExponentialRateText(a_k, b_k) out and in, a tree and so in detailed
// balance; the last state is open.
inline double StarRateScale(int k, bool out) { return out ? 20.0 + 5.0 * (k % 13) : 300.0 - 7.0 * (k % 17); }
inline double StarRateSlope(int k, bool out) { return (out ? 0.001 : -0.001) * (10 + k % 7); }

inline std::unique_ptr<Model> MakeStarModel(int n) {
  auto model = MakeStatesLastOpen(n);
  for (int k = 1; k < n; ++k) {
    model->SetRate(0, k, ExponentialRateText(StarRateScale(k, true), StarRateSlope(k, true)), 0, 1);
    model->SetRate(k, 0, ExponentialRateText(StarRateScale(k, false), StarRateSlope(k, false)), 0, 1);
  }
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
