/*
 * Checks that a relaxation taken from a prepared model gives the model's own currents, both over
 * an even time grid and at single times, and that taking one is refused when it would not stand
 * for the channel current alone. Take depends on the order SetVoltage, then PrepareJumpAllStates,
 * then Take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/CurrentRelaxation.h"
#include "tests/fit/TwoStateModel.h"

namespace {
// A cycle 0 -> 1 -> 2 -> 0 driven much harder forwards than backwards, whose
// relaxation oscillates; state 1 carries the current.
std::unique_ptr<Model> DrivenCycle() {
  auto m = std::make_unique<Model>();
  for (int i = 0; i < 3; ++i) {
    State s;
    s.Current = i == 1 ? "-2.5" : "0";
    m->AddState(s);
  }
  for (int i = 0; i < 3; ++i) {
    // Forward 1000 and backward 1 give the eigenvalues -1501.5 +- 865.2i, so the time course has a
    // sine and a cosine part; equal rates would make them real.
    m->SetRate(i, (i + 1) % 3, "1000", 0, 1);
    m->SetRate((i + 1) % 3, i, "1", 0, 1);
  }
  return m;
}
}  // namespace

TEST(CurrentRelaxation, FollowsTheModelsTimeCourseAlsoWhenItOscillates) {
  auto m = DrivenCycle();
  ASSERT_TRUE(m->SetVoltage(0.0, true));
  const double p0[] = {1.0, 0.0, 0.0};
  ASSERT_TRUE(m->PrepareJumpAllStates(p0));
  ASSERT_TRUE(m->ComplexEigenvalues);
  CurrentRelaxation relaxation;
  ASSERT_TRUE(relaxation.Take(*m));
  const int n = 5000;
  const double t0 = 3e-5, dt = 1e-6;
  std::vector<double> even(n);
  relaxation.AtEvenTimes(t0, dt, n, even.data());
  double p[3];
  for (int k = 0; k < n; k += 7) {
    double I = 0.0;
    ASSERT_TRUE(m->GetTimeCourseAllStates(t0 + k * dt, &I, p));
    EXPECT_NEAR(even[k], I, 1e-12) << k;
    EXPECT_NEAR(relaxation.At(t0 + k * dt), I, 1e-13) << k;
  }
}

TEST(CurrentRelaxation, RefusesCurrentsThatAreNotTheChannelCurrentAlone) {
  auto m = TwoStateChannel().MakeModel();
  CurrentRelaxation relaxation;
  ASSERT_TRUE(m->SetVoltage(-20.0, true));
  // No relaxation prepared yet.
  EXPECT_FALSE(relaxation.Take(*m));
  const double p0[] = {1.0, 0.0};
  ASSERT_TRUE(m->PrepareJumpAllStates(p0));
  EXPECT_TRUE(relaxation.Take(*m));
  m->UseCurrentFunction = 1;
  EXPECT_FALSE(relaxation.Take(*m));
  // Cleared again so that the next refusal can come from UseChannelCurrent alone.
  m->UseCurrentFunction = 0;
  m->UseChannelCurrent = 0;
  EXPECT_FALSE(relaxation.Take(*m));
}
