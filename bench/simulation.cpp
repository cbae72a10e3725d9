// Stochastic simulation: 1, 100 and 10,000 channels of a 5-state chain (four
// closed states and an open one, voltage-dependent rates, open-channel noise)
// through a three-step protocol of 20,000 samples (2,000 for 10,000 channels).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/model/Model.h"
#include "core/util/Random.h"

namespace {

constexpr int kStates = 5;
constexpr double kSampleTime = 1e-4;

std::unique_ptr<Model> MakeChain() {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < kStates; ++i) {
    State s;
    s.Current = i == kStates - 1 ? "0.05*(V-10)" : "0";
    s.SigmaString = i == kStates - 1 ? "0.2" : "0.05";
    model->AddState(s);
  }
  for (int i = 0; i + 1 < kStates; ++i) {
    model->SetRate(i, i + 1, "A[0]*EXP(A[2]*V/25)", 0, 1);
    model->SetRate(i + 1, i, "A[1]*EXP(-A[2]*V/25)", 0, 1);
  }
  model->A[0] = 400.0;
  model->A[1] = 150.0;
  model->A[2] = 0.7;
  model->SetVoltage(-80.0, true);
  return model;
}

void SimulateChannels(benchmark::State& state) {
  const int kChannels = static_cast<int>(state.range(0));
  const int kSamples = kChannels >= 10000 ? 2000 : 20000;
  auto model = MakeChain();
  const double p0[kStates] = {1.0, 0.0, 0.0, 0.0, 0.0};
  const double voltages[] = {-80.0, 0.0, -40.0};
  // 1 ms at -80 mV, 5 ms at 0 mV, then -40 mV to the end.
  const double durations[] = {1e-3, 5e-3};
  std::vector<double> trace(kSamples);
  MTSeed(5489);
  for (auto _ : state) {
    const bool ran = model->SimulateChannels(kSampleTime, kSamples, kChannels, true, p0, voltages, durations,
                                             trace.data());
    benchmark::DoNotOptimize(ran);
    benchmark::DoNotOptimize(trace.data());
  }
  state.counters["samples_per_s"] = benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["channel_samples_per_s"] =
      benchmark::Counter(static_cast<double>(kSamples) * kChannels, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(SimulateChannels)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
