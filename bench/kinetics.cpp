// Evaluation at a voltage: SetVoltage with the steady state, alone and as a
// 201-point current-voltage sweep, for chains of 5, 20 and 100 states with
// voltage-dependent exponential rates and 10 variables; the sweep also with
// the time constants.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/model/Model.h"

namespace {

constexpr int kVariables = 10;
constexpr int kSweepPoints = 201;

std::unique_ptr<Model> MakeChain(int n) {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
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

void SetVoltageWithSteadyState(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto model = MakeChain(n);
  std::unique_ptr<double[]> p(new double[n]);
  double V = -50.0, I = 0.0;
  for (auto _ : state) {
    model->SetVoltage(V, true);
    model->GetSteadyState(&I, p.get());
    benchmark::DoNotOptimize(I);
    V = V < 50.0 ? V + 1.0 : -50.0;
  }
  state.counters["s_per_voltage"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void CurrentVoltageSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto model = MakeChain(n);
  std::unique_ptr<double[]> p(new double[n]);
  double I = 0.0;
  for (auto _ : state) {
    for (int k = 0; k < kSweepPoints; ++k) {
      model->SetVoltage(-100.0 + k, true);
      model->GetSteadyState(&I, p.get());
      benchmark::DoNotOptimize(I);
    }
  }
  state.counters["s_per_voltage"] = benchmark::Counter(
      kSweepPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The sweep as the steady-state run draws it: steady state and time constants.
void SweepWithTimeConstants(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto model = MakeChain(n);
  std::unique_ptr<double[]> p(new double[n]);
  std::unique_ptr<double[]> taus(new double[n]);
  double I = 0.0;
  for (auto _ : state) {
    for (int k = 0; k < kSweepPoints; ++k) {
      model->SetVoltage(-100.0 + k, true);
      model->GetSteadyState(&I, p.get());
      model->GetTimeConstants(taus.get());
      benchmark::DoNotOptimize(I);
      benchmark::DoNotOptimize(taus.get());
    }
  }
}

}  // namespace

BENCHMARK(SetVoltageWithSteadyState)->Arg(5)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(CurrentVoltageSweep)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SweepWithTimeConstants)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
