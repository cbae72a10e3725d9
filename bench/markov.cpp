// Hot paths of the dense solver on birth-death chains: steady state, time
// constants and a 1000-point time course. The counter "news" is the number of
// operator new calls per iteration, which should be 0 once the solver is warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/engine/Markov.h"

namespace {
// Every allocation made through operator new anywhere in the program adds to this count, so a
// benchmark must read it after its own setup and report only the difference. It is atomic because
// any thread may allocate.
std::atomic<long> newCount{0};
}

__attribute__((noinline)) void* operator new(std::size_t size) {
  ++newCount;
  // malloc(0) may return null, which would be taken for exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
__attribute__((noinline)) void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { operator delete(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

void LoadBirthDeath(Markov& m, int n) {
  m.InitMarkov(n);
  // The loop below writes only the entries beside the diagonal, so the rest must be cleared first.
  m.ClearMatrix(m.K);
  // For n = 5 the last pass has i = 3 and sets K[3][4] = 2.03 and K[4][3] = 1.06.
  for (int i = 0; i + 1 < n; ++i) {
    m.K[i][i + 1] = 2.0 + 0.01 * i;
    m.K[i + 1][i] = 1.0 + 0.02 * i;
  }
}

void ReportNews(benchmark::State& state, long before) {
  state.counters["news"] =
      benchmark::Counter(static_cast<double>(newCount - before), benchmark::Counter::kAvgIterations);
}

void SteadyState(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Markov m;
  LoadBirthDeath(m, n);
  std::vector<double> p(n);
  m.SetRates(m.K);
  const long before = newCount;
  for (auto _ : state) {
    // Setting the rates is part of the timed work here, unlike in TimeConstants.
    m.SetRates(m.K);
    m.GetSteadyState(p.data());
    benchmark::DoNotOptimize(p.data());
  }
  ReportNews(state, before);
}

void TimeConstants(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Markov m;
  LoadBirthDeath(m, n);
  m.SetRates(m.K);
  std::vector<double> taus(n);
  // An untimed first call, so that storage taken only once is not counted.
  m.GetTimeConstants(taus.data());
  const long before = newCount;
  for (auto _ : state) {
    m.GetTimeConstants(taus.data());
    benchmark::DoNotOptimize(taus.data());
  }
  ReportNews(state, before);
}

void TimeCourse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Markov m;
  LoadBirthDeath(m, n);
  m.SetRates(m.K);
  std::vector<double> p0(n, 0.0), p(n);
  p0[0] = 1.0;
  m.PrepareJump(p0.data());
  const long before = newCount;
  for (auto _ : state) {
    m.PrepareJump(p0.data());
    // Times run from 0 to 0.999; each call overwrites p, so only the last point remains.
    for (int k = 0; k < 1000; ++k) m.GetProbabilities(1e-3 * k, p.data());
    benchmark::DoNotOptimize(p.data());
  }
  ReportNews(state, before);
}

// The same 1000 points from one call.
void TimeCourseAtOnce(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Markov m;
  LoadBirthDeath(m, n);
  m.SetRates(m.K);
  std::vector<double> p0(n, 0.0), times(1000);
  p0[0] = 1.0;
  for (int k = 0; k < 1000; ++k) times[k] = 1e-3 * k;
  std::vector<double> storage(1000 * static_cast<std::size_t>(n));
  std::vector<double*> rows(1000);
  // Row k starts at element k * n of storage (row 2 at 10 for n = 5), so storage must not be
  // resized while rows is in use.
  for (int k = 0; k < 1000; ++k) rows[k] = storage.data() + static_cast<std::size_t>(k) * n;
  m.PrepareJump(p0.data());
  const long before = newCount;
  for (auto _ : state) {
    m.PrepareJump(p0.data());
    m.GetProbabilitiesAt(times.data(), 1000, rows.data());
    benchmark::DoNotOptimize(storage.data());
  }
  ReportNews(state, before);
}

}  // namespace

// Arg is the number of states, read back through state.range(0).
BENCHMARK(SteadyState)->Arg(5)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(TimeConstants)->Arg(5)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(TimeCourse)->Arg(5)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(TimeCourseAtOnce)->Arg(5)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
