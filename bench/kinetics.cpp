// Evaluation at a voltage: SetVoltage with the steady state, alone and as a
// 201-point current-voltage sweep, for chains of 5, 20 and 100 states with
// voltage-dependent exponential rates and 10 variables; the sweep also with
// the time constants, and so for the dense, grid and star models.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchModels.h"
#include "core/model/Model.h"

namespace {

constexpr int kSweepPoints = 201;

void SetVoltageWithSteadyState(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto model = MakeVariableChain(n);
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
  auto model = MakeVariableChain(n);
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
void SweepModel(benchmark::State& state, std::unique_ptr<Model> (*make)(int)) {
  const int n = static_cast<int>(state.range(0));
  auto model = make(n);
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

void SweepWithTimeConstants(benchmark::State& state) { SweepModel(state, MakeVariableChain); }
// Every pair connected, not in detailed balance.
void DenseSweep(benchmark::State& state) { SweepModel(state, MakeDenseModel); }
// In detailed balance but not chains.
void GridSweep(benchmark::State& state) { SweepModel(state, MakeGridModel); }
void StarSweep(benchmark::State& state) { SweepModel(state, MakeStarModel); }

}  // namespace

BENCHMARK(SetVoltageWithSteadyState)->Arg(5)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(CurrentVoltageSweep)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SweepWithTimeConstants)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(DenseSweep)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(GridSweep)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(StarSweep)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
