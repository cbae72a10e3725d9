#pragma once

#include <cstdint>
#include <vector>

// The right-hand side of y' = f(t, y): writes the N derivatives into dydt;
// context is handed through unchanged.
using DerivativeFunction = void (*)(double t, const double* y, double* dydt, void* context);

// Adaptive explicit Runge-Kutta integrator of order 8 with the embedded
// 5th- and 3rd-order error estimates of Dormand and Prince (8(5,3)). Eps is
// both the absolute and the relative tolerance. Only the state at the end of
// an interval is kept; the first interval after Init starts with the trial
// step H1, each later one with the size the previous interval proposed.
class RungeKutta {
 public:
  enum class Outcome {
    Reached,
    // The interval needed more than MaxSteps steps.
    StepLimit,
    // One step was rejected on every one of its 1 + MaxRetries trials
    // (an error estimate that is not a number counts as a rejection).
    RejectionLimit,
    // Init has not succeeded.
    NotInitialised,
  };

  static constexpr int MaxSteps = 50000;
  static constexpr int MaxRetries = 100;

  // n below 1 clears N, Eps and H1 and answers false. hmin has no effect:
  // there is no lower limit on the step size.
  bool Init(int n, double eps, double h1, double hmin, DerivativeFunction f, void* context);
  // Integrates the N components of y from t1 to t2 and writes the result
  // into y; unless the end is reached, y keeps its values at t1. nOk and nBad
  // (either may be null) count the steps taken with the proposed size and
  // those taken after a reduction.
  Outcome Integrate(double* y, double t1, double t2, int* nOk = nullptr, int* nBad = nullptr);
  void Reset();

  std::int32_t N = 0;
  double Eps = 0.0;
  double H1 = 0.0;
  DerivativeFunction Derivative = nullptr;
  void* Context = nullptr;
  std::vector<double> State;
  // The driver clock of the model's integration and the length of one advance.
  double Time = 0.0;
  double SampleInterval = 0.0;
  // Derivative evaluations since the last Init.
  std::int64_t Evaluations = 0;

 private:
  struct Work;
  // Step size proposed at the end of the last interval (0: use H1); cleared
  // by Init and Reset, written by every step of Integrate.
  double nextStep_ = 0.0;
  // Stage vectors of Integrate, sized for N; overwritten by every Integrate.
  std::vector<double> work_;
  // One accepted step of trial size h from (t, State) with k1 = f(t, State)
  // in work; h receives the size taken and next the proposed next size.
  // False when every trial was rejected.
  bool Step(Work& work, double t, double& h, double& next, bool& reduced);
  void Evaluate(double t, const double* y, double* dydt);
};
