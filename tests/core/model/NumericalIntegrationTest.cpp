/*
 * Checks the numerical integration of state probabilities under a voltage command, in its plain,
 * series-resistance and reservoir kinds. An initialise call fixes duration, sample time and
 * stimulus, and each later advance call moves the caller's vector and the integrator's time on by
 * one sample. The plain kind is compared with analytic relaxations and known voltage commands.
 * Tables of lambdas then put all three kinds through the same refusals, where both the message and
 * the untouched state count. The last test covers intervals that are given up halfway.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/model/IntegrationState.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/IntegrationModels.h"

namespace {

// One model with its closed-form answer. The currents and transitions build it, and the remaining
// fields describe the expected course.
struct Relaxation {
  const char* name;
  std::vector<std::string> currents;
  std::vector<TransitionText> transitions;
  // Number of effective states, where states joined by fast transitions count as one.
  int nf;
  // First effective-state probability q0(t) = q0inf + (1 - q0inf) exp(-rate t)
  // from q = (1, 0, ...), and the current a + b q0.
  double q0inf;
  double rate;
  double a;
  double b;
};

TEST(NumericalIntegration, RelaxationAtConstantVoltageMatchesTheAnalyticSolution) {
  // For the two states the rates 3 and 1 add up to 4, state 0 settles at 1/4, and the current 2*q1
  // = 2 - 2*q0 gives a = 2 and b = -2. In the fast group the exchange rate is 1.5 + 1 = 2.5, so q0
  // settles at 1/2.5 = 0.4. A single effective state has nowhere to go, hence the rate 0.
  const Relaxation cases[] = {
      {"two states", {"0", "2"}, {{0, 1, "3"}, {1, 0, "1"}}, 2, 0.25, 4.0, 2.0, -2.0},
      // States 0 and 1 in fast equilibrium 1:3 (group current 3) leave to
      // state 2 at 0.75 * 2 and come back at 1.
      {"fast group",
       {"0", "4", "0"},
       {{0, 1, "3", 1}, {1, 0, "1", 1}, {1, 2, "2"}, {2, 1, "1"}},
       2, 0.4, 2.5, 0.0, 3.0},
      {"one effective state", {"0", "4"}, {{0, 1, "3", 1}, {1, 0, "1", 1}}, 1, 1.0, 0.0, 0.0, 3.0},
  };
  for (const Relaxation& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeSolvedModel(c.currents, c.transitions);
    ASSERT_EQ(model->NF, c.nf) << c.name;
    // Kind 2 holds the voltage at the start value, here 0, so no stimulus function is needed.
    ASSERT_TRUE(model->InitNumericalIntegration(1.0, 0.01, 2, nullptr, 0.0, 0.0, 0.0, 0)) << c.name;
    EXPECT_EQ(model->Integrator.H1, 0.001) << c.name;
    std::vector<double> q(c.nf, 0.0);
    q[0] = 1.0;
    for (int i = 1; i <= 50; ++i) {
      double current = 0.0;
      // The vector is both input and output: each call continues from the q left by the last one,
      // so errors would add up over the 50 samples.
      ASSERT_TRUE(model->NumericallyIntegrate(q.data(), &current)) << c.name;
      const double t = 0.01 * i;
      const double q0 = c.q0inf + (1.0 - c.q0inf) * std::exp(-c.rate * t);
      EXPECT_NEAR(model->Integrator.Time, t, 1e-12) << c.name;
      EXPECT_NEAR(q[0], q0, 1e-9) << c.name << " t " << t;
      EXPECT_NEAR(current, c.a + c.b * q0, 1e-8) << c.name << " t " << t;
    }
    EXPECT_TRUE(services->boxes.empty()) << c.name;
  }
}

// Depends on both arguments, so the test sees that the caller's tag as well as the time reaches
// the function.
double TagPlusTime(double t, int tag) { return tag + t; }

// The arguments of one initialise call together with the voltage they should produce. The kind
// selects the ramp (0), the sine (1) or the constant (2), and the value 7 here selects the
// caller's function.
struct Stimulus {
  const char* name;
  int kind;
  StimulusFunction f;
  double vStart;
  double vEnd;
  double freq;
  std::function<double(double)> command;
};

// Both states carry the current v, so the current is the command voltage.
TEST(NumericalIntegration, StimulusDrivesTheVoltage) {
  // The ramp covers 120 in a duration of 0.1, a slope of 1200. The sine swings around vStart with
  // amplitude vEnd, and a frequency of 1000 means one cycle per unit of time. The constant ignores
  // vEnd.
  const Stimulus cases[] = {
      {"ramp", 0, nullptr, -80.0, 40.0, 0.0, [](double t) { return -80.0 + 1200.0 * t; }},
      {"sine", 1, nullptr, -20.0, 30.0, 1000.0,
       [](double t) { return -20.0 + 30.0 * std::sin(2 * std::numbers::pi * t); }},
      {"constant from the ramp's arguments", 2, nullptr, -80.0, 40.0, 0.0, [](double) { return -80.0; }},
      {"caller's function with its tag", 7, TagPlusTime, 0.0, 0.0, 0.0, [](double t) { return 7.0 + t; }},
  };
  for (const Stimulus& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeSolvedModel({"v", "v"}, {{0, 1, "1"}, {1, 0, "1"}});
    ASSERT_TRUE(model->InitNumericalIntegration(0.1, 0.01, c.kind, c.f, c.vStart, c.vEnd, c.freq, 7)) << c.name;
    // The split between the states has no influence on the current, as long as the probabilities
    // add up to 1.
    double p[] = {0.5, 0.5};
    for (int i = 1; i <= 10; ++i) {
      double current = 0.0;
      ASSERT_TRUE(model->NumericallyIntegrate(p, &current)) << c.name;
      // The current belongs to the end of the sample interval, so the first call is compared at
      // 0.01 and not at 0.
      EXPECT_NEAR(current, c.command(0.01 * i), 1e-9) << c.name << " sample " << i;
    }
  }
  // The reference is taken before the initialisation and read after it, so it has to show the live
  // state.
  const IntegrationState& s = GetIntegrationState();
  ScopedScriptedServices services;
  auto model = MakeSolvedModel({"v", "v"}, {{0, 1, "1"}, {1, 0, "1"}});
  // A sine is asked for, yet the slope (40 + 80) / 0.1 is expected as well as the angular
  // frequency.
  ASSERT_TRUE(model->InitNumericalIntegration(0.1, 0.01, 1, nullptr, -80.0, 40.0, 1000.0, 0));
  EXPECT_DOUBLE_EQ(s.Slope, 1200.0);
  EXPECT_DOUBLE_EQ(s.Omega, 2 * std::numbers::pi);
}

using InitCall = std::function<bool(Model&, double duration, double sampleTime)>;

// Gives the three initialise operations one signature, so that one loop can test them. The string
// is the tail of their messages and is compared letter by letter, including its spelling.
struct Driver {
  const char* name;
  InitCall init;
  std::string where;
};

// The order must match kAdvances, because a later test pairs the entries by index.
const Driver kDrivers[] = {
    {"plain",
     [](Model& m, double d, double s) { return m.InitNumericalIntegration(d, s, 2, nullptr, 0, 0, 0, 0); },
     "numerically integrate"},
    {"series resistance",
     [](Model& m, double d, double s) {
       return m.InitNumericalIntegrationRsCm(d, 2, 20, 1, s, 2, nullptr, 0, 0, 0, "0", 0);
     },
     "numericall integrate"},
    {"reservoirs",
     [](Model& m, double d, double s) { return m.InitNumericalIntegrationReservoirs(d, 1, s, ReservoirVoltage, 0, 0); },
     "numericall integrate"},
};

// The flags solve and connected say whether the model keeps those marks; false clears them by
// hand.
struct Refusal {
  const char* name;
  bool solve;
  bool connected;
  double duration;
  double sampleTime;
  std::string message;
};

// The earlier rows also carry the faults of later ones, and exactly one box is expected, so the
// text shows which check comes first. The first row is unsolved, unconnected and has zero times,
// but only "Not initialized" is reported.
TEST(NumericalIntegration, InitialiseOperationsRefuseInOrder) {
  // A comparison such as nan <= 0.0 is false, so this value is refused only if the check treats
  // everything not above zero as wrong.
  const double nan = std::nan("");
  const Refusal refusals[] = {
      {"not evaluated", false, false, 0.0, 0.0, "Not initialized in "},
      {"not ready", true, false, 0.0, 0.0, "Not ready in "},
      {"no sample time", true, true, 0.0, 0.0, "SampleTime<=0.0 in "},
      {"sample time not a number", true, true, 1.0, nan, "SampleTime<=0.0 in "},
      {"no duration", true, true, 0.0, 0.1, "Time<=0.0 in "},
      {"negative duration", true, true, -1.0, 0.1, "Time<=0.0 in "},
  };
  for (const Driver& d : kDrivers) {
    for (const Refusal& r : refusals) {
      ScopedScriptedServices services;
      auto model = MakeSolvedModel({"0", "0"}, {{0, 1, "1"}, {1, 0, "1"}});
      if (!r.solve) model->Solved = 0;
      if (!r.connected) model->Connected = 0;
      EXPECT_FALSE(d.init(*model, r.duration, r.sampleTime)) << d.name << ", " << r.name;
      ASSERT_EQ(services->boxes.size(), 1u) << d.name << ", " << r.name;
      EXPECT_EQ(services->boxes[0].text, r.message + d.where) << d.name << ", " << r.name;
      EXPECT_EQ(services->boxes[0].caption, "Alert");
    }
  }
}

struct Advance {
  const char* name;
  std::function<bool(Model&, double*)> advance;
  std::string where;
};

// Same order as kDrivers. The outputs go to locals that are dropped, since these tests look only
// at the return value, the vector and the time.
const Advance kAdvances[] = {
    {"plain",
     [](Model& m, double* y) {
       double current;
       return m.NumericallyIntegrate(y, &current);
     },
     "numerically integrate"},
    {"series resistance",
     [](Model& m, double* y) {
       double total, ionic, vm;
       return m.NumericallyIntegrateRsCm(y, &total, &ionic, &vm);
     },
     "numericall integrate"},
    {"reservoirs",
     [](Model& m, double* y) {
       double current;
       return m.NumericallyIntegrateReservoirs(y, &current);
     },
     "numericall integrate"},
};

TEST(NumericalIntegration, AdvanceRefusesANullVectorAndAMissingInitialisation) {
  // Every pass builds a new model, so the initialisations of the previous pass must not make the
  // first call succeed.
  for (int k = 0; k < 3; ++k) {
    const Advance& a = kAdvances[k];
    ScopedScriptedServices services;
    auto model = MakeSolvedModel({"0", "0"}, {{0, 1, "1"}, {1, 0, "1"}});
    double y[] = {1.0, 0.0, 0.0};
    EXPECT_FALSE(a.advance(*model, y)) << a.name << " before any initialisation";
    // The initialisation of the next kind does not serve this one.
    ASSERT_TRUE(kDrivers[(k + 1) % 3].init(*model, 1.0, 0.1)) << a.name;
    EXPECT_FALSE(a.advance(*model, y)) << a.name << " after another kind";
    ASSERT_TRUE(kDrivers[k].init(*model, 1.0, 0.1)) << a.name;
    EXPECT_FALSE(a.advance(*model, nullptr)) << a.name;
    // Neither the refused calls nor the null vector may move the time or touch y.
    EXPECT_EQ(model->Integrator.Time, 0.0) << a.name;
    EXPECT_EQ(y[0], 1.0) << a.name;
    ASSERT_EQ(services->boxes.size(), 3u) << a.name;
    EXPECT_EQ(services->boxes[0].text, "Not initialized in " + a.where);
    EXPECT_EQ(services->boxes[1].text, "Not initialized in " + a.where);
    EXPECT_EQ(services->boxes[2].text, "pstart not valid in " + a.where);
    // The same initialisation still serves after the null vector was refused.
    EXPECT_TRUE(a.advance(*model, y)) << a.name;
    EXPECT_DOUBLE_EQ(model->Integrator.Time, 0.1) << a.name;
  }
}

struct Abandon {
  const char* name;
  std::string rate;
  // The model is solved at this voltage but integrated at holdAt, so a rate can be valid for the
  // first and fail for the second.
  double solveAt;
  double holdAt;
  double sampleTime;
  std::string message;
  // The model's own message before it, if any.
  std::string reported;
};

TEST(NumericalIntegration, AbandonedIntervalIsReportedAndKeepsTheStart) {
  // The rate sqrt(v) is 1 at the solving voltage 1 and not a number at -1. With rates of 1e12 both
  // ways, an interval of 1e-3 spans 2e9 relaxation times, against a limit of 50000 steps.
  const Abandon cases[] = {
      {"rates not a number", "sqrt(v)", 1.0, -1.0, 0.01,
       "Step size control failed (derivative not a number or too large) in numerically integrate",
       "The rate from state 0 to state 1 is negative or not finite at -1 mV"},
      {"far too stiff", "1e12", 0.0, 0.0, 1e-3, "Interval not completed within 50000 steps in numerically integrate",
       ""},
  };
  for (const Abandon& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeSolvedModel({"0", "1"}, {{0, 1, c.rate}, {1, 0, c.rate}}, c.solveAt);
    ASSERT_TRUE(model->InitNumericalIntegration(1.0, c.sampleTime, 2, nullptr, c.holdAt, 0, 0, 0)) << c.name;
    // The start is away from the equilibrium of equal halves, so a partly advanced vector would
    // show up in the exact comparisons below.
    double p[] = {0.3, 0.7};
    double current = -1.0;
    EXPECT_FALSE(model->NumericallyIntegrate(p, &current)) << c.name;
    EXPECT_EQ(p[0], 0.3) << c.name;
    EXPECT_EQ(p[1], 0.7) << c.name;
    EXPECT_EQ(model->Integrator.Time, 0.0) << c.name;
    // Where the model itself complains about the rate, its box comes first and the integrator's
    // box last.
    ASSERT_EQ(services->boxes.size(), c.reported.empty() ? 1u : 2u) << c.name;
    if (!c.reported.empty()) {
      EXPECT_EQ(services->boxes.front().text, c.reported);
    }
    EXPECT_EQ(services->boxes.back().text, c.message);
  }
}

}  // namespace
