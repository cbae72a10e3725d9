// A 10-state chain through a 100 ms ramp from -80 to 40 mV sampled every
// 0.1 ms, with a perfect clamp and through 2 MOhm and 20 pF. Reports the time
// per sample and the derivative evaluations of one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"

namespace {

// Times the model's numerical integration along a voltage ramp, once with the voltage imposed
// directly and once with it as an extra integrated variable. Each benchmark builds its model
// outside the timed loop. Every iteration then sets up the integration, makes a fresh start vector
// and advances one sample per call. The setup must come first, as the sampling calls themselves
// receive neither ramp nor interval.
constexpr int kStates = 10;
constexpr double kDuration = 0.1;
constexpr double kSample = 1e-4;
// Must stay kDuration / kSample: 0.1 / 1e-4 = 1000.
constexpr int kSamples = 1000;

std::unique_ptr<Model> MakeChain() {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < kStates; ++i) {
    State s;
    s.Label = "C";
    s.Label += std::to_string(i);
    model->AddState(s);
  }
  for (int i = 0; i + 1 < kStates; ++i) {
    // At -80 mV the rates are about 27 forward and 739 backward, at 40 mV about 544 and 37, so the
    // ramp drives the chain from its first state towards the last, the one given a current.
    model->SetRate(i, i + 1, "200*exp(v/40)", 0, 1);
    model->SetRate(i + 1, i, "100*exp(-v/40)", 0, 1);
  }
  model->SetStateCurrent(kStates - 1, "0.02*(v-10)");
  model->SetVoltage(-80.0, true);
  return model;
}

std::vector<double> StartVector(Model& model, int extra) {
  std::vector<double> y(model.NF + extra, 0.0);
  // All occupancy starts in the first state, which the rates favour at -80 mV.
  y[0] = 1.0;
  return y;
}

void Report(benchmark::State& state, const Model& model) {
  // Inverted rate: an iteration of 2 ms gives 2 microseconds per sample.
  state.counters["time_per_sample"] =
      benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["evaluations"] = static_cast<double>(model.Integrator.Evaluations);
}

void PerfectClamp(benchmark::State& state) {
  auto model = MakeChain();
  for (auto _ : state) {
    model->InitNumericalIntegration(kDuration, kSample, 0, nullptr, -80.0, 40.0, 0.0, 0);
    // The calls below carry the occupancies from sample to sample in this vector, so each run
    // needs a new one.
    std::vector<double> p = StartVector(*model, 0);
    double current = 0.0;
    for (int i = 0; i < kSamples; ++i) {
      if (!model->NumericallyIntegrate(p.data(), &current)) {
        state.SkipWithError("integration failed");
        break;
      }
    }
    benchmark::DoNotOptimize(current);
  }
  Report(state, *model);
}

void SeriesResistance(benchmark::State& state) {
  auto model = MakeChain();
  for (auto _ : state) {
    model->InitNumericalIntegrationRsCm(kDuration, 2.0, 20.0, 1000, kSample, 0, nullptr, -80.0, 40.0, 0.0, "v*0.01", 0);
    std::vector<double> y = StartVector(*model, 1);
    // The extra last entry is the voltage, started at the ramp's first value.
    y.back() = -80.0;
    double total = 0.0;
    double ionic = 0.0;
    double vm = 0.0;
    for (int i = 0; i < kSamples; ++i) {
      if (!model->NumericallyIntegrateRsCm(y.data(), &total, &ionic, &vm)) {
        state.SkipWithError("integration failed");
        break;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  Report(state, *model);
}

BENCHMARK(PerfectClamp)->Unit(benchmark::kMillisecond);
BENCHMARK(SeriesResistance)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
