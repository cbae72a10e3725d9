/*
 * Checks the noise spectra that a Model computes from its eigenvalues against independent
 * references: the known Lorentzian for two states, and a direct solution of the linear system for
 * a driven cycle of three. SetVoltage has to solve the model before a spectrum can be prepared,
 * and the getters then evaluate the stored components. A later SetVoltage or model edit ends the
 * prepared state. The other tests fix the refused cases and the exact formula texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "core/expr/FunctionParser.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ComplexResolvent.h"
#include "tests/core/model/KineticModels.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kVoltage = 20.0;

// A cycle 0 -> 1 -> 2 -> 0 far from detailed balance, so that the generator
// has a complex pair; the rates move charges 0.6 / -0.2 (0, 1) and 0.4 (1, 2).
std::unique_ptr<Model> Cycle() {
  auto model = BuildKineticModel({"0", "-1", "-3*V/20"}, {{0, 1, "300*exp(0.6*V/25)"},
                                                          {1, 0, "20*exp(-0.2*V/25)"},
                                                          {1, 2, "500*exp(0.4*V/25)"},
                                                          {2, 0, "900"},
                                                          {0, 2, "5"}});
  // PrepareTransporterSpectrum needs this set-up: RefusedPreparations shows it returning false for
  // a model without it.
  EXPECT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  return model;
}

// k[a][b] is the rate from a to b, written again in plain C++ so that the reference does not
// depend on the expression parser. Change it together with Cycle.
std::vector<std::vector<double>> CycleRates(double V) {
  return {{0.0, 300 * std::exp(0.6 * V / 25), 5.0},
          {20 * std::exp(-0.2 * V / 25), 0.0, 500 * std::exp(0.4 * V / 25)},
          {900.0, 0.0, 0.0}};
}

// Charge moved by a step a -> b, antisymmetric because the way back undoes it: for 0 -> 1 it is
// 0.6 - (-0.2) = 0.8. The entry for 2 -> 1 has no effect, as that rate is zero.
const double kCycleCharge[3][3] = {{0.0, 0.8, 0.0}, {-0.8, 0.0, 0.4}, {0.0, -0.4, 0.0}};

// 4 Re[left^T (i w I - Q^T)^-1 right] + white.
double ResolventSpectrum(const std::vector<std::vector<double>>& k, double f, const std::vector<double>& left,
                         const std::vector<double>& right, double white) {
  const std::vector<std::complex<double>> b(right.begin(), right.end());
  const auto x = Resolvent(k, kTwoPi * f, b);
  std::complex<double> sum = 0.0;
  for (std::size_t i = 0; i < left.size(); ++i) sum += left[i] * x[i];
  return white + 4.0 * sum.real();
}

// The formula text evaluated at f, with f read as the expression argument.
double EvalFormula(std::string text, double f) {
  // Replacing every f works because the formula texts use the letter for nothing but the
  // frequency.
  for (char& c : text)
    if (c == 'f') c = 'x';
  FunctionParser parser;
  const std::unique_ptr<FunctionNode> tree = parser.Compile(text);
  EXPECT_NE(tree, nullptr) << text;
  // ASSERT macros cannot be used in a function that returns a value; the NAN makes the caller's
  // EXPECT_NEAR fail as well.
  if (!tree) return NAN;
  return tree->Eval(f, {}, {}, {}, {});
}

// Zero must stay out: a generator has the eigenvalue 0, so i w I - Q^T cannot be inverted at w =
// 0.
const double kFrequencies[] = {1.0, 30.0, 100.0, 250.0, 1000.0, 1e4};

TEST(SpectrumTest, TwoStatesGiveTheLorentzian) {
  auto model = BuildKineticModel({"0", "-2"}, Link(0, 1, "100", "50"));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_TRUE(model->PrepareChannelSpectrum());
  const NoiseSpectrum& s = model->ChannelSpectrum;
  ASSERT_EQ(s.NComponents, 1);
  EXPECT_TRUE(s.IsReal[0]);
  // The only nonzero eigenvalue is the sum of both rates, 100 + 50, and p_O is 100 / 150 = 2/3.
  EXPECT_NEAR(s.Lambda[0], 150.0, 1e-10);
  // 4 i^2 p_O p_C.
  EXPECT_NEAR(s.Amplitude[0], 4 * 4.0 * (2.0 / 3) * (1.0 / 3), 1e-12);
  EXPECT_EQ(s.WhiteNoise, 0.0);
  const double low = 32.0 / 9 / 150;
  // At f = 0 the spectrum is Amplitude / Lambda = (32/9) / 150, about 0.0237; it falls to half
  // where 2 pi f equals Lambda.
  EXPECT_NEAR(model->GetChannelSpectrum(0.0), low, 1e-14);
  EXPECT_NEAR(model->GetChannelSpectrum(150.0 / kTwoPi), low / 2, 1e-14);
}

TEST(SpectrumTest, CycleWithComplexPairMatchesTheResolvent) {
  auto model = Cycle();
  ASSERT_TRUE(model->SetVoltage(kVoltage, true));
  ASSERT_TRUE(model->PrepareChannelSpectrum());
  ASSERT_TRUE(model->PrepareTransporterSpectrum());
  EXPECT_TRUE(model->ComplexEigenvalues);
  for (const NoiseSpectrum* s : {&model->ChannelSpectrum, &model->TransporterSpectrum}) {
    // Three states give two components, as the zero eigenvalue has none. They are a conjugate
    // pair, the one with the positive imaginary part first.
    ASSERT_EQ(s->NComponents, 2);
    EXPECT_FALSE(s->IsReal[0]);
    EXPECT_FALSE(s->IsReal[1]);
    EXPECT_GT(s->LambdaIm[0], 0.0);
  }

  const auto k = CycleRates(kVoltage);
  const auto p = Stationary(k);
  const std::vector<double> current = {0.0, -1.0, -3.0};
  std::vector<double> weighted(3);
  // The mean current need not be subtracted: its part of the solution is divided by i w, so it is
  // purely imaginary and the real part drops it.
  for (int i = 0; i < 3; ++i) weighted[i] = current[i] * p[i];
  // Charge flux into each state, charge rate out of it, and the shot noise.
  std::vector<double> entering(3, 0.0);
  std::vector<double> leaving(3, 0.0);
  double white = 0.0;
  // A step a -> b carries charge and leaves the system in b, so entering is the start vector and
  // leaving the current each state gives later. For example, leaving[0] = 0.8 * 300 * exp(0.48),
  // about 388, as 0 -> 2 moves no charge.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      entering[b] += kCycleCharge[a][b] * k[a][b] * p[a];
      leaving[a] += kCycleCharge[a][b] * k[a][b];
      white += 2 * kCycleCharge[a][b] * kCycleCharge[a][b] * k[a][b] * p[a];
    }
  EXPECT_NEAR(model->TransporterSpectrum.WhiteNoise, white, 1e-9 * white);
  for (double f : kFrequencies) {
    const double channel = ResolventSpectrum(k, f, current, weighted, 0.0);
    const double transporter = ResolventSpectrum(k, f, leaving, entering, white);
    EXPECT_NEAR(model->GetChannelSpectrum(f), channel, 1e-9 * std::fabs(channel)) << f;
    EXPECT_NEAR(model->GetTransporterSpectrum(f), transporter, 1e-9 * std::fabs(transporter)) << f;
  }

  // A new voltage invalidates both; the stored components stay.
  ScopedScriptedServices services;
  // Read while still prepared. The voltage set next is the same one, so the call itself
  // invalidates. Afterwards the channel getter returns 0 silently, while the transporter getter
  // shows a box and gives the old value.
  const double before = model->GetTransporterSpectrum(100.0);
  ASSERT_TRUE(model->SetVoltage(kVoltage, true));
  EXPECT_EQ(model->GetChannelSpectrum(100.0), 0.0);
  EXPECT_EQ(model->GetTransporterSpectrum(100.0), before);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Not Prepared");
}

TEST(SpectrumTest, AnEditOfTheModelInvalidatesBothSpectra) {
  auto model = Cycle();
  ASSERT_TRUE(model->SetVoltage(kVoltage, true));
  ASSERT_TRUE(model->PrepareChannelSpectrum());
  ASSERT_TRUE(model->PrepareTransporterSpectrum());
  // No voltage is set in between, so the edit alone must clear both flags.
  model->UpdateAfterChange();
  EXPECT_FALSE(model->ChannelSpectrum.Prepared);
  EXPECT_FALSE(model->TransporterSpectrum.Prepared);
  EXPECT_EQ(model->GetChannelSpectrum(100.0), 0.0);
}

TEST(SpectrumTest, FormulaTextsEvaluateToTheSpectrum) {
  auto model = Cycle();
  ASSERT_TRUE(model->SetVoltage(kVoltage, true));
  ASSERT_TRUE(model->PrepareChannelSpectrum());
  ASSERT_TRUE(model->PrepareTransporterSpectrum());
  std::string channel;
  std::string transporter;
  model->GetChannelSpectrumFormula(channel);
  model->GetTransporterSpectrumFormula(transporter);
  for (double f : {0.0, 1.0, 30.0, 100.0, 250.0, 1000.0, 1e4}) {
    const double c = model->GetChannelSpectrum(f);
    const double t = model->GetTransporterSpectrum(f);
    // The coefficients in the texts are rounded to about five significant digits, hence the looser
    // bound.
    EXPECT_NEAR(EvalFormula(channel, f), c, 1e-3 * std::fabs(c)) << channel;
    EXPECT_NEAR(EvalFormula(transporter, f), t, 1e-3 * std::fabs(t)) << transporter;
  }
}

TEST(SpectrumTest, RefusedPreparations) {
  ScopedScriptedServices services;
  // Not solved, and a transporter spectrum without the automatic current.
  auto model = BuildKineticModel({"0", "-2"}, Link(0, 1, "100", "50"));
  EXPECT_FALSE(model->PrepareChannelSpectrum());
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  EXPECT_FALSE(model->PrepareTransporterSpectrum());
  std::string out = "kept";
  model->GetChannelSpectrumFormula(out);
  model->GetTransporterSpectrumFormula(out);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(model->GetChannelSpectrum(10.0), 0.0);
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(model->GetTransporterSpectrum(10.0), 0.0);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Not Prepared");

  // Fast-equilibrium groups: the solver's matrix is smaller than the states.
  auto fast = BuildKineticModel({"0", "0", "-1"}, Join({Link(0, 1, "1000", "2000", 1), Link(1, 2, "10", "20")}));
  ASSERT_TRUE(fast->Changecurrent("AUTO"));
  fast->SetUseCurrentFunction(1);
  ASSERT_TRUE(fast->SetVoltage(0.0, true));
  // States 0 and 1 form one fast group, so three states become two.
  ASSERT_EQ(fast->GetNEffectiveStates(), 2);
  EXPECT_FALSE(fast->PrepareChannelSpectrum());
  EXPECT_FALSE(fast->PrepareTransporterSpectrum());
  EXPECT_FALSE(fast->ChannelSpectrum.Prepared);
  EXPECT_EQ(services->boxes.size(), 3u);
}

TEST(NoiseSpectrumTest, TermAndFormulaTexts) {
  const double b = kTwoPi * 5.0;
  std::string text;
  // 0.25 is 2.5 / 10 and 0.39478 is (2 pi / 10)^2. The cosine and sine terms below have the same
  // width but are centred at f = -5 and f = 5, from b / (2 pi).
  WriteLorentzianTerm(10.0, 2.5, text);
  EXPECT_EQ(text, "0.25/ (1.0 +f*f*0.39478)");
  text.clear();
  WriteCosineTerm(10.0, b, 2.0, text);
  EXPECT_EQ(text, "0.1*( 1.0/ ( 1.0 + 0.39478*(f + 5)*(f + 5))+ 1.0/ ( 1.0 + 0.39478*(f - 5)*(f - 5)))");
  text.clear();
  WriteSineTerm(10.0, b, 2.0, text);
  EXPECT_EQ(text, "0.062832*((5 + f)/ ( 1.0 + 0.39478*(5 + f)*(5 + f))+ (5 - f)/ ( 1.0 + 0.39478*(5 - f)*(5 - f)))");

  struct Case {
    double white;
    std::vector<double> amplitudes;
    const char* full;
    const char* compact;
  };
  // The full text starts with the white noise even when it is 0; the compact one drops 0 and 1e-20
  // but keeps 3e-4. A negative amplitude brings its own minus in place of the plus, and terms of
  // amplitude 0 stay.
  const Case cases[] = {
      {0.0, {2.5, 0.0}, "0 + 0.25/ (1.0 +f*f*0.39478) + 0/ (1.0 +f*f*0.098696)",
       "0.25/ (1.0 +f*f*0.39478) + 0/ (1.0 +f*f*0.098696)"},
      {0.0, {-2.5, 2.0}, "0-0.25/ (1.0 +f*f*0.39478) + 0.1/ (1.0 +f*f*0.098696)",
       "-0.25/ (1.0 +f*f*0.39478) + 0.1/ (1.0 +f*f*0.098696)"},
      {1e-20, {0.0, 0.0}, "1e-20 + 0/ (1.0 +f*f*0.39478) + 0/ (1.0 +f*f*0.098696)",
       "0/ (1.0 +f*f*0.39478) + 0/ (1.0 +f*f*0.098696)"},
      {3e-4, {0.0, -2.0}, "0.0003 + 0/ (1.0 +f*f*0.39478)-0.1/ (1.0 +f*f*0.098696)",
       "0.0003+0/ (1.0 +f*f*0.39478)-0.1/ (1.0 +f*f*0.098696)"},
  };
  for (const Case& c : cases) {
    NoiseSpectrum s;
    s.NComponents = 2;
    s.WhiteNoise = c.white;
    for (int k = 0; k < 2; ++k) {
      s.IsReal[k] = true;
      s.Lambda[k] = 10.0 * (k + 1);
      s.Amplitude[k] = c.amplitudes[k];
    }
    // text still holds the previous result, so both calls must replace it, not append.
    s.MakeFormula(text);
    EXPECT_EQ(text, c.full);
    s.MakeCompactFormula(text);
    EXPECT_EQ(text, c.compact);
  }
}

}  // namespace
