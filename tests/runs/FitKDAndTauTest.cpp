/*
 * Checks FitKDAndTau from its refusals to a full fit. Measure prepares the data from the model's
 * present rates, so a test changes the rates only afterwards and lets the fit find the way back.
 * The command reports the number of flagged parameters in a box before it judges that number,
 * which is why a count precedes the refusals that concern parameters or the tau index. The tests
 * share one fixture type, but gtest builds a new object for each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/runs/KDTauRunFixture.h"

namespace {

TEST_F(KDTauRun, FitRecoversTheRatesTheDataCameFrom) {
  Measure({-40.0, 40.0}, {{1.0, -40.0}, {4.0, 0.0}});
  // The start values lie on either side of the truth: 30 for a rate of 20, and 35 for one of 50.
  DocModel().A[0] = 30.0;
  DocModel().A[1] = 35.0;
  DocModel().dofit[0] = DocModel().dofit[1] = 1;
  Settings().StepSizeTauFit = 0.2;
  Settings().MaxIter = 10000;
  FitFor(250);
  EXPECT_EQ(dialogs.tauFitShown, 1);
  // Dividing by the true rate makes the tolerance relative, one part in a thousand for both.
  EXPECT_NEAR(DocModel().A[0] / 20.0, 1.0, 1e-3);
  EXPECT_NEAR(DocModel().A[1] / 50.0, 1.0, 1e-3);
  EXPECT_EQ(DocModel().UseScaleCurrent, 1);
  EXPECT_EQ(Data().Weight, Settings().WeightTau);
  EXPECT_LT(Data().CalcCost(), 1e-5);
  EXPECT_TRUE(document.modified);
  // The shown status line ends in the stop key.
  const auto texts = window.Last().CallsOf(RecordingDC::Kind::TextOut);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().text.find(" SD "), std::string::npos);
  EXPECT_NE(texts.back().text.find("  F12 to stop"), std::string::npos);
}

TEST_F(KDTauRun, RefusalsBeforeTheFitStarts) {
  view.FitKDAndTau();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"no data"});
  EXPECT_EQ(services->boxes[0].caption, "Sorry");

  Measure({0.0}, {});
  services->boxes.clear();
  view.FitKDAndTau();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"0", "no param to fit"}));
  EXPECT_EQ(services->boxes[0].caption, "NPARAMS");

  // Indices 40 to 89 are 50 flags, one more than the limit of 49.
  for (int i = 40; i < 90; ++i) DocModel().dofit[i] = 1;
  services->boxes.clear();
  view.FitKDAndTau();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"50", "At most 49 params can be fitted; 50 are flagged"}));
  EXPECT_EQ(dialogs.tauFitShown, 0);

  // Only parameter 40 stays flagged, so the checks pass and the dialog is reached; its refusal
  // must then leave the model untouched.
  for (int i = 41; i < 90; ++i) DocModel().dofit[i] = 0;
  dialogs.tauFitAnswer = false;
  const double before = DocModel().A[40];
  view.FitKDAndTau();
  EXPECT_EQ(dialogs.tauFitShown, 1);
  EXPECT_EQ(DocModel().A[40], before);
  EXPECT_EQ(Data().Fitted, 0);
}

// C1 <-> C2 <-> O gives two time constants, indices 0 and 1.
TEST_F(KDTauRun, AnIndexOfTauTheModelDoesNotGiveIsRefused) {
  auto model = std::make_unique<Model>();
  for (const char* label : {"C1", "C2", "O"}) {
    State s;
    s.Label = label;
    model->AddState(s);
  }
  // States are numbered in the order they were added, so 2 is O.
  ASSERT_TRUE(model->SetStateCurrent(2, "0.01*(V-80)"));
  // The only rate taken from a parameter; the other three are constants, so the fit has just A[0]
  // to move.
  model->SetRate(0, 1, "A[0]", 0, 1);
  model->SetRate(1, 0, "50", 0, 1);
  model->SetRate(1, 2, "200", 0, 1);
  model->SetRate(2, 1, "30", 0, 1);
  model->A[0] = 100.0;
  model->dofit[0] = 1;
  // The local pointer is empty after this; the model is reached through DocModel() from here on.
  document.model = std::move(model);
  Measure({}, {{1.0, -40.0}});
  Params& s = Settings();
  struct Case {
    int trueTaus, fitHowManyExps, tauToFit;
    const char* message;
  };
  // With TrueTaus 1 the three states give two time constants, although FitHowManyExps is 3. With
  // TrueTaus 0 it is FitHowManyExps that counts, so 1 leaves index 0 only.
  for (const Case& c : {Case{1, 3, 2, "which tau to fit is 2, but the model gives 2 time constants: it must lie between 0 and 1"},
                        Case{1, 3, -1, "which tau to fit is -1, but the model gives 2 time constants: it must lie between 0 and 1"},
                        Case{0, 1, 1, "which tau to fit is 1, but the model gives 1 time constants: it must lie between 0 and 0"}}) {
    s.TrueTaus = c.trueTaus;
    s.FitHowManyExps = c.fitHowManyExps;
    s.TauToFit = c.tauToFit;
    services->boxes.clear();
    const int pumps = services->pumpCount;
    view.FitKDAndTau();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"1", c.message}));
    EXPECT_EQ(services->boxes.back().caption, "Sorry");
    // An unchanged pump count shows that the refusal came before the fit began to poll for keys.
    EXPECT_EQ(services->pumpCount, pumps);
    EXPECT_EQ(DocModel().A[0], 100.0);
  }
  // 100 and more mean the fastest, which every model has.
  s.TrueTaus = 1;
  s.TauToFit = 100;
  services->boxes.clear();
  // A few evaluations are enough: the parameter count as the only box shows that the index was
  // accepted.
  FitFor(3);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1"});
}

}  // namespace
