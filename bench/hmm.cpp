// The hidden-Markov forward pass: a 5-state chain on the model's states over
// 10^6 samples, and a 3-state chain filtered with 3 coefficients over 10^5
// (243 meta-states, whose sparse meta transition costs NS per meta-state and
// sample; the stored forward vectors of 10^6 samples would take 2 GB). The counter "per_sample" is the time per sample in seconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "fit/HiddenMarkov.h"

namespace {

std::unique_ptr<Model> Chain(int n) {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
    s.Current = std::to_string(-1.0 * i);
    s.SigmaString = "0.5";
    model->AddState(s);
  }
  for (int i = 0; i + 1 < n; ++i) {
    model->SetRate(i, i + 1, "200", 0, 1);
    model->SetRate(i + 1, i, "300", 0, 1);
  }
  model->UpdateAfterChange();
  return model;
}

void ForwardPass(benchmark::State& state, int nStates, std::vector<double> coeffs, int n) {
  auto model = Chain(nStates);
  std::vector<std::int16_t> samples(n);
  for (int i = 0; i < n; ++i) samples[i] = static_cast<std::int16_t>(-(i / 37 % nStates) * 10);
  HiddenMarkov engine;
  engine.SetUp(model.get(), 0.0, n, samples.data(), 1e-13, 1e-4, static_cast<int>(coeffs.size()),
               coeffs.empty() ? nullptr : coeffs.data());
  for (auto _ : state) {
    double value = 0;
    engine.LogLikelihood(&value, false);
    benchmark::DoNotOptimize(value);
  }
  state.counters["per_sample"] =
      benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Unfiltered5States(benchmark::State& state) { ForwardPass(state, 5, {}, 1000000); }
void BM_Filtered3States3Coeffs(benchmark::State& state) { ForwardPass(state, 3, {0.6, 0.15, 0.05}, 100000); }

BENCHMARK(BM_Unfiltered5States)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Filtered3States3Coeffs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
