/*
 * Checks that the time constants and amplitudes reported for a voltage jump rebuild the current
 * that the model gives directly. The helper sums the terms, and the test compares it with
 * GetTimeCourse at several times, for a chain with real decay rates and a driven cycle with a
 * complex pair. The jump must be prepared from a start vector before either can be asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/core/model/KineticModels.h"

namespace {

// The current after a jump from its terms: amps[0] + sum of amps[k] times the
// time function of component k - 1.
double CurrentFromTerms(double t, int n, const double* taus, const double* amps, const bool* isReal) {
  double I = amps[0];
  // The step depends on the kind of term: a real one uses one entry, a complex pair two.
  for (int j = 0; j < n;) {
    const double decay = std::exp(-t / taus[j]);
    if (isReal[j]) {
      I += amps[j + 1] * decay;
      j += 1;
    } else {
      // For a pair, taus[j] is the decay time and taus[j + 1] the inverse of the angular
      // frequency.
      I += amps[j + 1] * decay * std::cos(t / taus[j + 1]) - amps[j + 2] * decay * std::sin(t / taus[j + 1]);
      j += 2;
    }
  }
  return I;
}

TEST(RelaxationTerms, AmplitudesReproduceTheTimeCourse) {
  struct Case {
    const char* name;
    std::vector<TransitionText> transitions;
  };
  const Case cases[] = {
      {"chain", Join({Link(0, 1, "300", "100"), Link(1, 2, "40", "90"), Link(2, 3, "15", "5")})},
      // Driven round a cycle, the generator has a complex pair.
      {"cycle", {{0, 1, "1000"}, {1, 2, "1000"}, {2, 3, "1000"}, {3, 0, "1000"}, {1, 0, "1"}}},
  };
  for (const Case& c : cases) {
    auto model = BuildKineticModel({"0", "-1", "-2.5", "-4"}, c.transitions);
    // A scale other than 1 shows whether the amplitudes include it just as the time course does.
    model->ScaleCurrent = 2.0;
    ASSERT_TRUE(model->SetVoltage(0.0, true)) << c.name;
    const double start[4] = {1.0, 0.0, 0.0, 0.0};
    ASSERT_TRUE(model->PrepareJump(start)) << c.name;
    int n = 0;
    double taus[4], amps[4];
    ASSERT_TRUE(model->GetTausAndAmplitudes(&n, taus, amps)) << c.name;
    // Four states give three decaying terms; the constant one is amps[0].
    ASSERT_EQ(n, 3);
    std::vector<char> real(3);
    for (int j = 0; j < 3; ++j) real[j] = model->IsReal[j];
    const bool* isReal = reinterpret_cast<const bool*>(real.data());
    // All channels start in state 0, which carries no current, so the terms must cancel at time 0.
    EXPECT_NEAR(CurrentFromTerms(0.0, n, taus, amps, isReal), 0.0, 1e-9) << c.name;
    for (double t : {0.0, 0.001, 0.004, 0.03, 0.5}) {
      double I = 0.0, p[4];
      ASSERT_TRUE(model->GetTimeCourse(t, &I, p));
      EXPECT_NEAR(CurrentFromTerms(t, n, taus, amps, isReal), I, 1e-9) << c.name << " " << t;
    }
    if (std::string(c.name) == "cycle") {
      EXPECT_TRUE(model->ComplexEigenvalues);
    }
  }
}

}  // namespace
