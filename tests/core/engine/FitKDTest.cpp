/*
 * Checks FitKD against data computed from a known constant, against missing input, and against
 * concentrations that allow no fit. Outputs are preset to values that a correct result would not
 * have, so the tests can tell a written output from an untouched one.
 */
#include "core/engine/FitKD.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Four decades in roughly threefold steps, which enclose every constant in the cases below, from
// 0.02 to 80.
const std::vector<double> Conc = {0.01, 0.03, 0.1, 0.3, 1, 3, 10, 30, 100};

// With fitScale 0 the amplitude has to be 1, since the scale is then expected to stay at 1; the
// rows with fitScale 1 use other amplitudes.
struct Case {
  bool block;
  int fitScale;
  double kd;
  double amplitude;
};

TEST(FitKD, RecoversTheConstantOfExactData) {
  const Case cases[] = {
      {true, 0, 3.7, 1.0},   {false, 0, 3.7, 1.0}, {true, 1, 0.42, 2.5},
      {false, 1, 12.0, 0.8}, {true, 0, 0.02, 1.0}, {false, 0, 80.0, 1.0},
  };
  const int n = static_cast<int>(Conc.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.block << ", fitScale " << c.fitScale << ", KD " << c.kd);
    std::vector<double> data;
    for (double conc : Conc) {
      // For KD 3.7 and concentration 1 this is 1 / 4.7 = 0.213, so a blocking curve has 0.787
      // there.
      const double occupied = conc / (conc + c.kd);
      data.push_back(c.amplitude * (c.block ? 1 - occupied : occupied));
    }
    std::vector<double> fit(n, -1.0);
    double kd = -1.0;
    double scale = -1.0;
    const double sum = FitKD(Conc.data(), data.data(), fit.data(), n, c.fitScale, &kd, &scale, c.block);
    EXPECT_LT(sum, 1e-14);
    // The tolerance is relative because the constants span more than three decades.
    EXPECT_NEAR(kd, c.kd, 1e-6 * c.kd);
    EXPECT_NEAR(scale, c.amplitude, 1e-6);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(fit[i], data[i], 1e-7) << "conc " << Conc[i];
  }
}

TEST(FitKD, MissingInputGivesItsCodeAndWritesNothing) {
  const double data[2] = {1.0, 0.5};
  const double conc[2] = {1.0, 2.0};
  struct Missing {
    const double* conc;
    const double* data;
    int n;
    double result;
  };
  // Missing data alone gives 9, while no points or missing concentrations give 0. The last row
  // lacks everything and still gives 0, so the code for missing data does not take precedence.
  const Missing cases[] = {{conc, data, 0, 0.0}, {conc, nullptr, 2, 9.0}, {nullptr, data, 2, 0.0}, {nullptr, nullptr, 0, 0.0}};
  for (const Missing& m : cases) {
    double fit[2] = {7.0, 7.0};
    double kd = 7.0;
    double scale = 7.0;
    EXPECT_EQ(FitKD(m.conc, m.data, fit, m.n, 1, &kd, &scale, true), m.result) << m.n;
    EXPECT_EQ(kd, 7.0);
    EXPECT_EQ(scale, 7.0);
    EXPECT_EQ(fit[0], 7.0);
    EXPECT_EQ(fit[1], 7.0);
  }
}

TEST(FitKD, NoUsableEvaluationLeavesTheStartValues) {
  // All concentrations 0: every trial KD is 0 and every sum not a number.
  const double conc[3] = {0.0, 0.0, 0.0};
  const double data[3] = {1.0, 0.5, 0.2};
  double fit[3];
  double kd = 7.0;
  double scale = 7.0;
  // The huge starting sum comes back because no NaN sum can compare as smaller.
  EXPECT_EQ(FitKD(conc, data, fit, 3, 0, &kd, &scale, true), 1e200);
  EXPECT_EQ(kd, 0.0);
  EXPECT_EQ(scale, 1.0);
}
}  // namespace
