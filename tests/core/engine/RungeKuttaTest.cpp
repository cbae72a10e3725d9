/*
 * Tests the adaptive Runge-Kutta integrator on equations with known solutions. Init sets the
 * number of equations, tolerance, first step and derivative function; Integrate then advances y in
 * place over an interval and reports an outcome. The step size it ends with carries over to the
 * next interval until Init is called again, and several tests depend on that. Beyond accuracy, the
 * tests count derivative evaluations, from which the number of steps can be told, and check that a
 * failed or refused interval leaves y alone.
 */
#include "core/engine/RungeKutta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// y' = -y.
void Decay(double, const double* y, double* dydt, void*) { dydt[0] = -y[0]; }

// y0' = y1, y1' = -y0.
void Oscillator(double, const double* y, double* dydt, void*) {
  // From (1, 0) the solution is (cos t, -sin t), which gives (0, -1) after a quarter period.
  dydt[0] = y[1];
  dydt[1] = -y[0];
}

// y' = y cos t, y(0) = 1: y = exp(sin t). Explicitly time dependent.
void SineGrowth(double t, const double* y, double* dydt, void*) { dydt[0] = y[0] * std::cos(t); }

void NotANumber(double, const double*, double* dydt, void*) {
  // With a derivative that is not a number no trial step can meet the tolerance, so the integrator
  // has to give up by counting rejections.
  dydt[0] = std::numeric_limits<double>::quiet_NaN();
}

// Far beyond the stability range of an explicit method over a whole second.
void Stiff(double, const double* y, double* dydt, void*) { dydt[0] = -1e9 * y[0]; }

// Records the time of every call.
void Recording(double t, const double* y, double* dydt, void* context) {
  // The context is the vector handed to Init, so it must outlive the integrator's use of it.
  static_cast<std::vector<double>*>(context)->push_back(t);
  dydt[0] = -y[0];
}

// The number of equations is the length of start, and exact holds the solution at end when
// integration begins at time 0.
struct Problem {
  const char* name;
  DerivativeFunction f;
  std::vector<double> start;
  double end;
  std::vector<double> exact;
};

const Problem kProblems[] = {
    {"decay", Decay, {1.0}, 1.0, {std::exp(-1.0)}},
    {"oscillator over one period", Oscillator, {1.0, 0.0}, 2 * std::numbers::pi, {1.0, 0.0}},
    {"oscillator over a quarter", Oscillator, {1.0, 0.0}, std::numbers::pi / 2, {0.0, -1.0}},
    {"time dependent", SineGrowth, {1.0}, 3.0, {std::exp(std::sin(3.0))}},
};

TEST(RungeKutta, AdaptiveIntegrationMeetsTheTolerance) {
  for (const Problem& problem : kProblems) {
    RungeKutta rk;
    const int n = static_cast<int>(problem.start.size());
    ASSERT_TRUE(rk.Init(n, 1e-8, 0.01, 0.0, problem.f, nullptr));
    std::vector<double> y = problem.start;
    // Starting from -1 makes the sum -2 unless Integrate writes the counters, so the check below
    // also catches counters left untouched.
    int ok = -1;
    int bad = -1;
    ASSERT_EQ(rk.Integrate(y.data(), 0.0, problem.end, &ok, &bad), RungeKutta::Outcome::Reached) << problem.name;
    EXPECT_GT(ok + bad, 0) << problem.name;
    for (int j = 0; j < n; ++j) EXPECT_NEAR(y[j], problem.exact[j], 1e-8) << problem.name << " component " << j;
  }
}

// With a tolerance no step can fail, every sample interval is one step of
// size h, so the global error over a fixed span falls as h^8.
double FixedStepError(const Problem& problem, int steps) {
  RungeKutta rk;
  const int n = static_cast<int>(problem.start.size());
  const double h = problem.end / steps;
  rk.Init(n, 1e6, h, 0.0, problem.f, nullptr);
  std::vector<double> y = problem.start;
  for (int i = 0; i < steps; ++i) {
    // The end of one interval and the start of the next are the same product, so the intervals
    // join without a gap.
    rk.Integrate(y.data(), i * h, (i + 1) * h);
  }
  // One accepted step costs an evaluation at the start and 12 more, so 8 steps give 104. A
  // rejected or extra step would break the equality and spoil the order measurement.
  EXPECT_EQ(rk.Evaluations, steps * 13);
  double error = 0.0;
  for (int j = 0; j < n; ++j) error = std::max(error, std::fabs(y[j] - problem.exact[j]));
  return error;
}

TEST(RungeKutta, ObservedOrderIsEight) {
  const Problem problems[] = {
      {"decay", Decay, {1.0}, 8.0, {std::exp(-8.0)}},
      {"oscillator", Oscillator, {1.0, 0.0}, 4 * std::numbers::pi, {1.0, 0.0}},
      {"time dependent", SineGrowth, {1.0}, 6.0, {std::exp(std::sin(6.0))}},
  };
  for (const Problem& problem : problems) {
    const double coarse = FixedStepError(problem, 8);
    const double fine = FixedStepError(problem, 16);
    // Near the rounding floor the error no longer falls with h, and the ratio below would say
    // nothing about the order.
    ASSERT_GT(fine, 1e-13) << problem.name << ": too close to rounding";
    // Halving h divides an error of order h^8 by 2^8 = 256, and log2(256) = 8. The bounds admit
    // ratios from about 181 to 388.
    const double order = std::log2(coarse / fine);
    EXPECT_GT(order, 7.5) << problem.name << " errors " << coarse << " " << fine;
    EXPECT_LT(order, 8.6) << problem.name << " errors " << coarse << " " << fine;
  }
}

// The first stage after the start lies at c2 h of the step size h tried.
TEST(RungeKutta, IntervalsAfterTheFirstStartWithTheProposedStepAndAllEndOnTheirEnd) {
  constexpr double kC2 = 0.0526001519587677;
  std::vector<double> times;
  RungeKutta rk;
  ASSERT_TRUE(rk.Init(1, 1e-8, 1e-5, 0.0, Recording, &times));
  double y = 1.0;
  std::vector<std::size_t> evaluations;
  for (double start : {0.0, 1e-4, 2e-4}) {
    times.clear();
    ASSERT_EQ(rk.Integrate(&y, start, start + 1e-4), RungeKutta::Outcome::Reached);
    // 13 calls are the cost of one accepted step, and the check also makes times[1] below a valid
    // index.
    ASSERT_GE(times.size(), 13u);
    EXPECT_EQ(times[0], start);
    if (start == 0.0)
      EXPECT_NEAR(times[1] - start, kC2 * 1e-5, 1e-18);
    else
      EXPECT_GT(times[1] - start, kC2 * 1e-5) << start;
    // Exact equality: the final step has to land on the end of the interval, not merely near it.
    EXPECT_EQ(times.back(), start + 1e-4);
    evaluations.push_back(times.size());
  }
  EXPECT_NEAR(y, std::exp(-3e-4), 1e-12);
  // A smooth decay takes one step per interval once the step has grown.
  EXPECT_EQ(evaluations.back(), 13u);
  EXPECT_LT(evaluations.back(), evaluations.front());

  // A fresh Init must forget the grown step and begin again with 1e-5, so the second recorded time
  // is back at about 5.26e-7.
  ASSERT_TRUE(rk.Init(1, 1e-8, 1e-5, 0.0, Recording, &times));
  times.clear();
  ASSERT_EQ(rk.Integrate(&y, 0.0, 1e-4), RungeKutta::Outcome::Reached);
  ASSERT_GE(times.size(), 2u);
  EXPECT_NEAR(times[1], kC2 * 1e-5, 1e-18);
}

struct Abandoned {
  const char* name;
  DerivativeFunction f;
  RungeKutta::Outcome outcome;
  // An upper bound on the work spent before giving up. For the derivative that is not a number it
  // is 1 + 101 * 11 = 1112.
  std::int64_t maxEvaluations;
};

TEST(RungeKutta, AbandonedIntervalsKeepTheStartValues) {
  const Abandoned cases[] = {
      // One evaluation at the start, then 101 rejected trials of 11 stages.
      {"derivative not a number", NotANumber, RungeKutta::Outcome::RejectionLimit, 1 + 101 * 11},
      {"more steps than allowed", Stiff, RungeKutta::Outcome::StepLimit, 1 + 50000 * 12 + 101 * 11 * 50000},
  };
  for (const Abandoned& c : cases) {
    RungeKutta rk;
    ASSERT_TRUE(rk.Init(1, 1e-8, 0.1, 0.0, c.f, nullptr));
    double y = 0.5;
    EXPECT_EQ(rk.Integrate(&y, 0.0, 1.0), c.outcome) << c.name;
    // Compared exactly, because an abandoned interval must hand back the start value itself and no
    // partly advanced one.
    EXPECT_EQ(y, 0.5) << c.name;
    EXPECT_LE(rk.Evaluations, c.maxEvaluations) << c.name;
  }
}

TEST(RungeKutta, InitRefusesNoEquationsAndResetEmpties) {
  RungeKutta rk;
  double y = 1.0;
  EXPECT_EQ(rk.Integrate(&y, 0.0, 1.0), RungeKutta::Outcome::NotInitialised);
  ASSERT_TRUE(rk.Init(3, 1e-8, 0.1, 0.0, Decay, nullptr));
  EXPECT_EQ(rk.State.size(), 3u);
  // A refused Init does not keep the earlier three-equation setup: size, tolerance and first step
  // go back to zero, and Integrate refuses to run.
  EXPECT_FALSE(rk.Init(0, 1e-8, 0.1, 0.0, Decay, nullptr));
  EXPECT_EQ(rk.N, 0);
  EXPECT_EQ(rk.Eps, 0.0);
  EXPECT_EQ(rk.H1, 0.0);
  EXPECT_EQ(rk.Integrate(&y, 0.0, 1.0), RungeKutta::Outcome::NotInitialised);
  ASSERT_TRUE(rk.Init(1, 1e-8, 0.1, 0.0, Decay, nullptr));
  rk.Reset();
  EXPECT_EQ(rk.N, 0);
  EXPECT_TRUE(rk.State.empty());
  EXPECT_EQ(rk.Integrate(&y, 0.0, 1.0), RungeKutta::Outcome::NotInitialised);
  // None of the three refused calls may have touched y.
  EXPECT_EQ(y, 1.0);
}

}  // namespace
