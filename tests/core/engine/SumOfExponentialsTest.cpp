/*
 * Checks the value and the printed formula of a sum of decaying terms given as parallel arrays of
 * rates, amplitudes and real flags. A real entry is one exponential, while two consecutive entries
 * that are not real form one damped oscillation. Both functions must read the arrays by this same
 * convention.
 */
#include "core/engine/SumOfExponentials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The flags are kept as char because vector<bool> packs its bits and offers no array of bool to
// point to.
struct Terms {
  std::vector<double> rates;
  std::vector<double> amps;
  std::vector<char> isReal;

  int n() const { return static_cast<int>(rates.size()); }
  const bool* real() const { return reinterpret_cast<const bool*>(isReal.data()); }
};

TEST(SumOfExponentials, ValueAtTime) {
  const double t = 0.013;
  EXPECT_EQ(SumOfExponentials(t, 0, nullptr, nullptr, nullptr), 0.0);
  // A lone real term is taken with amplitude 1: the 5.0 given here must not affect the value.
  const Terms single{{200.0}, {5.0}, {true}};
  EXPECT_DOUBLE_EQ(SumOfExponentials(t, 1, single.rates.data(), single.amps.data(), single.real()),
                   std::exp(-200.0 * t));
  const Terms real{{1000.0, 50.0}, {0.7, 0.3}, {true, true}};
  EXPECT_DOUBLE_EQ(SumOfExponentials(t, 2, real.rates.data(), real.amps.data(), real.real()),
                   0.7 * std::exp(-1000.0 * t) + 0.3 * std::exp(-50.0 * t));
  // In the pair, the first rate, 80, is the decay and the second, 400, the angular frequency;
  // their amplitudes belong to the cosine and the sine in that order.
  const Terms mixed{{30.0, 80.0, 400.0}, {0.2, 0.5, -0.1}, {true, false, false}};
  EXPECT_DOUBLE_EQ(SumOfExponentials(t, 3, mixed.rates.data(), mixed.amps.data(), mixed.real()),
                   0.2 * std::exp(-30.0 * t) +
                       std::exp(-80.0 * t) * (0.5 * std::cos(400.0 * t) - 0.1 * std::sin(400.0 * t)));
}

TEST(SumOfExponentials, FormulaText) {
  struct Case {
    Terms terms;
    std::string text;
    double maxTau;
  };
  // Times are printed as 1 / rate, shortened to 0.3333 for rate 3, while maxTau keeps full
  // precision. A frequency takes no part in maxTau: the last case compares 1/20 with 1/3 and
  // ignores 300.
  const Case cases[] = {
      {{{500.0}, {1.0}, {true}}, "exp(-t/0.002)", 0.002},
      {{{1000.0, 50.0}, {0.7, 0.3}, {true, true}}, "0.7*exp(-t/0.001)+0.3*exp(-t/0.02)", 0.02},
      {{{100.0, 100.0}, {0.5, 0.5}, {false, false}}, "exp(-t/0.01)*(0.5*cos(t*100)+0.5*sin(t*100))", 0.01},
      {{{100.0, 10.0}, {0.8, -0.2}, {true, true}}, "0.8*exp(-t/0.01)-0.2*exp(-t/0.1)", 0.1},
      {{{1000.0, 20.0, 300.0}, {-0.4, 1.3, -0.25}, {true, false, false}},
       "-0.4*exp(-t/0.001)+exp(-t/0.05)*(1.3*cos(t*300)-0.25*sin(t*300))", 0.05},
      {{{20.0, 300.0, 3.0}, {0.6, 0.1, -0.5}, {false, false, true}},
       "exp(-t/0.05)*(0.6*cos(t*300)+0.1*sin(t*300))+-0.5*exp(-t/0.3333)", 1.0 / 3.0},
  };
  for (const Case& c : cases) {
    std::string text = "old";
    double maxTau = -1.0;
    MakeSumOfExponentialsString(text, &maxTau, c.terms.n(), c.terms.rates.data(), c.terms.amps.data(),
                                c.terms.real());
    EXPECT_EQ(text, c.text);
    EXPECT_DOUBLE_EQ(maxTau, c.maxTau) << c.text;
  }
  // With no terms, both outputs must still be overwritten, so neither the old text nor the -1 may
  // survive.
  std::string empty = "old";
  double maxTau = -1.0;
  MakeSumOfExponentialsString(empty, &maxTau, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(maxTau, 0.0);
}

}  // namespace
