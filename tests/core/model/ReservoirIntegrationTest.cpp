/*
 * Checks how state probabilities are integrated together with the inside and outside
 * concentrations that a flux expression changes. The tests build a small solved model, compile its
 * reservoirs, initialise the integrator and then step a caller-owned array y, which holds the
 * probabilities first and then an inside, outside pair for a reservoir in use. Results are
 * compared with closed-form solutions, and bad setups must be refused with a message box.
 * Initialisation has to come before stepping, because the steps work on the shared integration
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/IntegrationState.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/IntegrationModels.h"

namespace {

// The opening rate in MakeTransporter spells this index out as a[10], so the two must change
// together.
constexpr int kInside = 10;
constexpr int kOutside = 11;

// The opening rate is the inside concentration, so the kinetics change while
// the reservoir drains.
std::unique_ptr<Model> MakeTransporter() {
  auto built = MakeSolvedModel({"0", "1"}, {{0, 1, "a[10]"}, {1, 0, "1"}});
  built->A[kInside] = 10.0;
  built->A[kOutside] = 1.0;
  built->InternalVolume = 1.0;
  built->ExternalVolume = 2.0;
  // Solved last, so that the opening rate is evaluated with a[10] already at 10.
  built->SetVoltage(0.0, true);
  return built;
}

// Compile reads FluxString, so the text is set first. It does not judge the indices: a bad one
// passes here and is refused at initialisation. A failed ASSERT ends only this helper, not the
// test that called it.
void UseReservoir(Reservoir& r, int inside, int outside, const std::string& flux) {
  r.Use = 1;
  r.InsideIndex = inside;
  r.OutsideIndex = outside;
  r.FluxString = flux;
  ASSERT_TRUE(r.Compile());
}

// Three transporters each moving 0.5 per second out of an inside volume of 1
// into an outside volume of 2.
TEST(ReservoirIntegration, ConstantFluxDrainsTheInsideLinearly) {
  ScopedScriptedServices services;
  auto model = MakeTransporter();
  // Slots 0 and 1 stay unused, yet the concentrations follow the two probabilities directly as
  // y[2] and y[3]: the slot number does not decide the place in y.
  UseReservoir(model->Reservoirs[2], kInside, kOutside, "0.5");
  ASSERT_TRUE(model->InitNumericalIntegrationReservoirs(1.0, 3, 0.1, ReservoirVoltage, -40.0, 0));
  const IntegrationState& s = GetIntegrationState();
  ASSERT_EQ(s.Dimension, 4);
  double y[] = {1.0, 0.0, 10.0, 1.0};
  for (int i = 1; i <= 20; ++i) {
    double current = -1.0;
    ASSERT_TRUE(model->NumericallyIntegrateReservoirs(y, &current));
    const double t = 0.1 * i;
    // The total flux is 3 * 0.5 = 1.5 per second. Divided by the volumes 1 and 2 it changes the
    // concentrations by -1.5 and +0.75 per second, so at t = 2 they are 7 and 2.5.
    EXPECT_NEAR(y[2], 10.0 - 1.5 * t, 1e-9) << t;
    EXPECT_NEAR(y[3], 1.0 + 0.75 * t, 1e-9) << t;
    for (int k = 0; k < 2; ++k) {
      EXPECT_GE(y[k], 0.0);
      EXPECT_LE(y[k], 1.0);
    }
    EXPECT_NEAR(y[0] + y[1], 1.0, 1e-15) << t;
    // Only state 1 carries current, and it carries 1. The result is not multiplied by the three
    // transporters, unlike the flux.
    EXPECT_DOUBLE_EQ(current, y[1]);
    const Reservoir& r = model->Reservoirs[2];
    // Each step copies the concentrations back into the reservoir and the parameter array. The
    // opening rate reads a[10], so it follows the draining reservoir only through that copy.
    EXPECT_EQ(r.Inside, y[2]);
    EXPECT_EQ(r.Outside, y[3]);
    EXPECT_EQ(r.Flux, 0.5);
    EXPECT_EQ(model->A[kInside], y[2]);
    EXPECT_EQ(model->A[kOutside], y[3]);
    EXPECT_EQ(s.MembraneVoltage, -40.0);
  }
  EXPECT_TRUE(services->boxes.empty());
}

struct FluxCase {
  const char* name;
  std::vector<std::string> currents;
  std::vector<TransitionText> transitions;
  std::string flux;
  // The flux at t and its integral from 0, starting in the first state.
  std::function<double(double)> value;
  std::function<double(double)> integral;
};

// The flux reads p[i] and R[i][j] of the model's states, also when states
// are lumped into fast groups.
TEST(ReservoirIntegration, FluxSeesStateProbabilitiesAndRates) {
  // In the first case p[1] relaxes to 3 / (3 + 1) = 0.75 at rate 4, and r[1][0] is 1. In the
  // second the group leaves at 0.75 * 2 = 1.5 and is entered at 1, which gives the rate 2.5 and
  // the level 1 / 2.5 = 0.4; state 1 holds 3/4 of the group.
  const FluxCase cases[] = {
      {"two states", {"0", "0"}, {{0, 1, "3"}, {1, 0, "1"}}, "p[1]*r[1][0]",
       [](double t) { return 0.75 * (1 - std::exp(-4 * t)); },
       [](double t) { return 0.75 * (t - (1 - std::exp(-4 * t)) / 4); }},
      // States 0 and 1 in fast equilibrium 1:3; the group's probability is
      // 0.4 + 0.6 exp(-2.5 t).
      {"fast group", {"0", "0", "0"}, {{0, 1, "3", 1}, {1, 0, "1", 1}, {1, 2, "2"}, {2, 1, "1"}}, "p[1]",
       [](double t) { return 0.75 * (0.4 + 0.6 * std::exp(-2.5 * t)); },
       [](double t) { return 0.75 * (0.4 * t + 0.6 * (1 - std::exp(-2.5 * t)) / 2.5); }},
  };
  for (const FluxCase& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeSolvedModel(c.currents, c.transitions);
    model->InternalVolume = 1.0;
    UseReservoir(model->Reservoirs[0], kInside, kOutside, c.flux);
    ASSERT_TRUE(model->InitNumericalIntegrationReservoirs(1.0, 1, 0.05, ReservoirVoltage, 0.0, 0)) << c.name;
    // The probabilities in y are those of effective states: the fast group of three states has NF
    // = 2, so its concentrations start at y[2], not y[3].
    std::vector<double> y(model->NF + 2, 0.0);
    y[0] = 1.0;
    y[model->NF] = 10.0;
    double current;
    for (int i = 1; i <= 20; ++i) {
      ASSERT_TRUE(model->NumericallyIntegrateReservoirs(y.data(), &current)) << c.name;
      const double t = 0.05 * i;
      // Flux belongs to the end of the step, the same t as the concentrations, not to its start.
      EXPECT_NEAR(model->Reservoirs[0].Flux, c.value(t), 1e-8) << c.name << " t " << t;
      EXPECT_NEAR(y[model->NF], 10.0 - c.integral(t), 1e-8) << c.name << " t " << t;
    }
  }
}

TEST(ReservoirIntegration, WithoutReservoirsOnlyTheProbabilitiesAreIntegrated) {
  ScopedScriptedServices services;
  auto model = MakeTransporter();
  ASSERT_TRUE(model->InitNumericalIntegrationReservoirs(1.0, 1, 0.1, ReservoirVoltage, 0.0, 0));
  EXPECT_EQ(GetIntegrationState().Dimension, 2);
  double y[] = {1.0, 0.0};
  double current = 0.0;
  // Ten steps of 0.1 reach t = 1. With no reservoir in use a[10] stays 10, so the rates are
  // constant and the exponential solution holds.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(model->NumericallyIntegrateReservoirs(y, &current));
  // k01 = 10, k10 = 1 from (1, 0).
  EXPECT_NEAR(y[1], 10.0 / 11.0 * (1 - std::exp(-11.0)), 1e-8);
  EXPECT_EQ(model->A[kInside], 10.0);
  EXPECT_EQ(model->A[kOutside], 1.0);
}

struct BadIndex {
  const char* name;
  int inside;
  int outside;
};

TEST(ReservoirIntegration, ParameterIndexOutsideTheArrayIsRefused) {
  const BadIndex cases[] = {{"inside past the end", MAXPARAMETERS, kOutside}, {"outside negative", kInside, -1}};
  for (const BadIndex& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeTransporter();
    // A valid reservoir comes first, so one bad entry is enough to refuse the whole run.
    UseReservoir(model->Reservoirs[0], kInside, kOutside, "0.5");
    UseReservoir(model->Reservoirs[5], c.inside, c.outside, "0.5");
    EXPECT_FALSE(model->InitNumericalIntegrationReservoirs(1.0, 1, 0.1, ReservoirVoltage, 0.0, 0)) << c.name;
    ASSERT_EQ(services->boxes.size(), 1u) << c.name;
    EXPECT_EQ(services->boxes[0].text, "Reservoir parameter index outside 0..499 in numericall integrate");
    // Room for two probabilities and two concentration pairs. The 5.0 differs from the 10.0 in the
    // parameter array, so a refused step that still copied y back would show up below.
    double y[] = {1.0, 0.0, 5.0, 5.0, 5.0, 5.0};
    double current;
    EXPECT_FALSE(model->NumericallyIntegrateReservoirs(y, &current)) << c.name;
    EXPECT_EQ(model->A[kInside], 10.0) << c.name;
  }
}

// A flux that was never compiled, or whose text does not compile, would be
// integrated as no flux at all.
TEST(ReservoirIntegration, AFluxInUseWithoutItsCompiledTextIsRefused) {
  // The flag tells whether Compile is called: the first text is valid but never compiled, the
  // second is compiled and fails.
  const std::pair<const char*, bool> cases[] = {{"0.5", false}, {"2*(", true}};
  for (const auto& [flux, compiled] : cases) {
    ScopedScriptedServices services;
    auto model = MakeTransporter();
    UseReservoir(model->Reservoirs[0], kInside, kOutside, "0.5");
    Reservoir& r = model->Reservoirs[3];
    r.Use = 1;
    r.InsideIndex = kInside;
    r.OutsideIndex = kOutside;
    r.FluxString = flux;
    if (compiled) {
      EXPECT_FALSE(r.Compile());
    }
    EXPECT_FALSE(model->InitNumericalIntegrationReservoirs(1.0, 1, 0.1, ReservoirVoltage, 0.0, 0)) << flux;
    ASSERT_EQ(services->boxes.size(), 1u) << flux;
    EXPECT_EQ(services->boxes[0].text, "Flux function of reservoir 3 not compiled in numericall integrate");
    // An unused reservoir's flux is not looked at.
    r.Use = 0;
    // The earlier refusal does not stick: the same model initialises once the faulty reservoir is
    // out of use.
    EXPECT_TRUE(model->InitNumericalIntegrationReservoirs(1.0, 1, 0.1, ReservoirVoltage, 0.0, 0)) << flux;
  }
}

}  // namespace
