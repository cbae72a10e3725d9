/*
 * Checks how a model of one channel is rewritten in place as a model of N identical, independent
 * channels. Each new state is one way of spreading the channels over the old states, and the texts
 * for label, current, sigma and rates are built from the old ones. The tests go from the bare
 * enumeration, through a two-state model whose results follow the binomial law, to the texts of
 * scaled rates and the refusals. Message boxes are captured by the scripted services, so that
 * object must exist before MakeNChannels runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ChannelDistributions.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

// C <-> O with the given opening and closing texts.
std::unique_ptr<Model> TwoState(const std::string& opening, const std::string& closing) {
  auto model = BuildKineticModel({"0", "-2*V/50"}, Link(0, 1, opening, closing));
  model->SetStateLabel(0, "C");
  model->SetStateLabel(1, "O");
  model->SetStateSigma(1, "0.1+V/1000");
  return model;
}

// Every state carries the current "0", because only the number of states matters to the refusal
// cases. With n = 1 the loop adds no transition.
std::unique_ptr<Model> LinearChain(int n) {
  std::vector<TransitionText> transitions;
  for (int i = 0; i + 1 < n; ++i)
    for (const TransitionText& t : Link(i, i + 1, "10", "20")) transitions.push_back(t);
  return BuildKineticModel(std::vector<std::string>(static_cast<std::size_t>(n), "0"), transitions);
}

// Two channels over three states give C(3+2-1, 2) = 6 rows. The order matters because the row
// index becomes the index of the new state.
TEST(NChannelsTest, DistributionsInDescendingOrder) {
  // There is room for ten rows although six are filled, so the returned count is what tells how
  // many are valid.
  std::vector<int> cells(10 * 3);
  std::vector<int*> rows(10);
  for (int r = 0; r < 10; ++r) rows[r] = cells.data() + 3 * r;
  ASSERT_EQ(FillChannelDistributions(rows.data(), 0, 0, 3, 2), 6);
  const int expected[6][3] = {{2, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 2, 0}, {0, 1, 1}, {0, 0, 2}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rows[r][c], expected[r][c]) << r << "," << c;
}

TEST(NChannelsTest, TwoChannelsOfTwoStates) {
  ScopedScriptedServices services;
  auto model = TwoState("100*exp(V/50) ' opens", "A[1]+20");
  // With A[1] = 30 the closing text A[1]+20 evaluates to 50, the value of b further down.
  model->SetParameter(30.0, 1);
  model->MakeNChannels(2);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].caption, "New states");
  EXPECT_EQ(services->boxes[0].text, "3.");

  ASSERT_EQ(model->GetNStates(), 3);
  EXPECT_TRUE(model->IsReady());
  EXPECT_EQ(model->GetNEffectiveStates(), 3);
  // The label counts the channels in C, then those in O. A count of one adds a text without a
  // factor, and a count above one multiplies it, with parentheses only where the text is a sum:
  // "2*-2*V/50" but "2*(0.1+V/1000)".
  const std::string labels[3] = {"2, 0", "1, 1", "0, 2"};
  const std::string currents[3] = {"2*0", "0+-2*V/50", "2*-2*V/50"};
  const std::string sigmas[3] = {"2*0", "0+0.1+V/1000", "2*(0.1+V/1000)"};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(model->States[s].Label, labels[s]);
    EXPECT_EQ(model->States[s].Current, currents[s]);
    EXPECT_EQ(model->States[s].SigmaString, sigmas[s]);
    // The states are placed on a diagonal: 0.09, 0.39 and 0.69 for s = 0, 1 and 2.
    EXPECT_NEAR(model->States[s].X, (s / 3.0 + 0.1) * 0.9, 1e-15);
    EXPECT_DOUBLE_EQ(model->States[s].Y, model->States[s].X);
  }
  // The rate-text table: a comment is dropped where the text is multiplied.
  const char* rates[3][3] = {{nullptr, "2*100*exp(V/50) ", nullptr},
                             {"A[1]+20", nullptr, "100*exp(V/50) ' opens"},
                             {nullptr, "2*(A[1]+20)", nullptr}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // This must be an ASSERT, since the pointer is dereferenced below whenever a text is
      // expected.
      ASSERT_EQ(model->Rates[i][j] != nullptr, rates[i][j] != nullptr) << i << "->" << j;
      if (rates[i][j]) {
        EXPECT_EQ(model->Rates[i][j]->Expression, rates[i][j]);
        EXPECT_NE(model->Rates[i][j]->Tree, nullptr);
      }
    }

  // Binomial steady state and the time constants 1/(a+b), 1/(2(a+b)).
  const double V = 10.0;
  const double a = 100.0 * std::exp(V / 50.0);
  const double b = 50.0;
  ASSERT_TRUE(model->SetVoltage(V, true));
  double I = 0.0;
  double p[3];
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, p, nullptr));
  const double pc = b / (a + b);
  const double po = a / (a + b);
  EXPECT_NEAR(p[0], pc * pc, 1e-12);
  EXPECT_NEAR(p[1], 2 * pc * po, 1e-12);
  EXPECT_NEAR(p[2], po * po, 1e-12);
  // Each open channel carries -2*10/50 = -0.4, and on average 2*po channels are open.
  EXPECT_NEAR(I, 2 * po * (-2 * V / 50), 1e-12);
  double taus[2];
  ASSERT_TRUE(model->GetTimeConstants(taus));
  // Sorting keeps the check independent of the order in which the time constants are returned.
  std::sort(taus, taus + 2);
  EXPECT_NEAR(taus[0], 1.0 / (2 * (a + b)), 1e-12);
  EXPECT_NEAR(taus[1], 1.0 / (a + b), 1e-12);
}

TEST(NChannelsTest, RateTextTimesThreeChannels) {
  struct Case {
    const char* opening;
    const char* scaled;
  };
  // The first of three channels to open may be any of them, hence the factor 3. Sums and quotients
  // get parentheses, products and a leading minus do not. The "(of" inside the comment must not
  // upset the result: the comment goes, while the blank before it stays.
  const Case cases[] = {
      {"A[1]+A[2]", "3*(A[1]+A[2])"},
      {"2*A[1]", "3*2*A[1]"},
      {"5", "3*5"},
      {"A[1]+A[2] ' sum (of", "3*(A[1]+A[2] )"},
      {"A[1]/A[2]", "3*(A[1]/A[2])"},
      {"-A[1]", "3*-A[1]"},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    auto model = TwoState(c.opening, "1");
    model->SetParameter(4.0, 1);
    model->SetParameter(8.0, 2);
    model->MakeNChannels(3);
    ASSERT_EQ(model->GetNStates(), 4) << c.opening;
    ASSERT_NE(model->Rates[0][1], nullptr);
    EXPECT_EQ(model->Rates[0][1]->Expression, c.scaled);
    EXPECT_NE(model->Rates[0][1]->Tree, nullptr) << c.opening;
  }
}

TEST(NChannelsTest, RefusalsLeaveTheModelAlone) {
  struct Case {
    int states;
    int channels;
    std::vector<std::string> boxes;
  };
  // The first box shows the number of states that would be needed, C(n+N-1, N), and the second the
  // refusal: 30 states and 2 channels need C(31, 2) = 465. For 100 states the count stops near
  // 2^63 instead of overflowing. Too few channels or an unready model are refused before any count
  // is shown.
  const std::vector<Case> cases = {
      {30, 2, {"465.", "T>MAXSTATESMODEL"}},
      {20, 50, {"4.62527e+016", "T>MAXSTATESMODEL"}},
      // n + N - 1 beyond the int range.
      {2, 2147483647, {"2.14748e+009", "T>MAXSTATESMODEL"}},
      {100, 2147483647, {"9.22337e+018", "T>MAXSTATESMODEL"}},
      {2, 1, {"NChannels < 2"}},
      {0, 2, {"not ready"}},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    // LinearChain makes a model that is ready, while the default-constructed one has no states and
    // gives the "not ready" case.
    auto model = c.states > 0 ? LinearChain(c.states) : std::make_unique<Model>();
    model->MakeNChannels(c.channels);
    EXPECT_EQ(model->GetNStates(), c.states);
    ASSERT_EQ(services->boxes.size(), c.boxes.size()) << c.states << " states, N = " << c.channels;
    for (std::size_t k = 0; k < c.boxes.size(); ++k) EXPECT_EQ(services->boxes[k].text, c.boxes[k]);
  }
}

}  // namespace
