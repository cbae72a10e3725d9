/*
 * Runs the calculation, fit and display of KD and tau values on models whose answers are known in
 * closed form. Measure fills the program's KD and tau data from the block model, the view then
 * works on the document's model under the shared settings, and the tests read the results from the
 * data, the model, the message boxes and the recorded drawing. FitFor stops a fit after a chosen
 * number of evaluations by scheduling a key press, so the tests need no real keyboard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit/TauFitSettings.h"
#include "tests/data/MeasuredDataFixture.h"
#include "tests/fit/BlockModel.h"

namespace {
// FlushKeys(100) before the fit loop pumps this often; then each
// evaluation is preceded by one key poll.
constexpr int kFlushPumps = 100;

struct KDTauRun : MeasuredDataFixture, ::testing::Test {
  BlockModel block;
  TauFitDialog previousDialog;
  // What the installed tau-fit dialog answers, and how often it was shown.
  bool dialogAnswer = true;
  int dialogShown = 0;

  KDTauRun() {
    document.model = block.MakeModel();
    document.path = folder.Path("model.mod");
    Params& s = Settings();
    s.DoseConcParam = BlockModel::kConcentration;
    s.c0 = 1e-6;
    s.c1 = 100.0;
    s.c2 = 0.01;
    s.nc = 40;
    s.DoseBlock = 1;
    s.TrueTaus = 1;
    s.TauToFit = 0;
    // The installed dialog refers to this fixture, so the previous one is kept and put back by the
    // destructor before the fixture is gone.
    previousDialog = InstallTauFitDialog([this](Params&) {
      ++dialogShown;
      return dialogAnswer;
    });
  }
  ~KDTauRun() override { InstallTauFitDialog(std::move(previousDialog)); }

  Model& DocModel() { return *document.model; }
  KDTauData& Data() { return program.KDTau; }
  // KD rows at the voltages and tau rows (c, V), measured on the block model.
  void Measure(const std::vector<double>& voltages, const std::vector<std::pair<double, double>>& taus) {
    // The counts have to be set before Allocate, which sizes the vectors by them; the rows can be
    // filled only after that.
    Data().Clear();
    Data().NKD = static_cast<int>(voltages.size());
    Data().NTau = static_cast<int>(taus.size());
    Data().Allocate();
    for (size_t j = 0; j < voltages.size(); ++j) {
      Data().X[j] = voltages[j];
      Data().KD[j] = static_cast<double>(block.KD(voltages[j]));
    }
    for (size_t i = 0; i < taus.size(); ++i) {
      // A row stores the concentration in C1 and the voltage in C2, while the block model takes
      // the voltage first.
      Data().C1[i] = taus[i].first;
      Data().C2[i] = taus[i].second;
      Data().Tau[i] = static_cast<double>(block.Tau(taus[i].second, taus[i].first));
    }
  }
  // Fit KD and Tau, stopped by F12 after n evaluations.
  void FitFor(int n) {
    // The pump count keeps running across fits, so the key is scheduled relative to its present
    // value. With n = 250 it comes at pump 351 from now: 100 for the flush, 250 polls each
    // followed by an evaluation, and the poll that sees F12.
    services->pressAtPump.emplace(services->pumpCount + kFlushPumps + n + 1, Keys::F12);
    view.FitKDAndTau();
  }
};

TEST_F(KDTauRun, TrueTausAndKDsOfTheBlockModel) {
  Measure({-40.0, 0.0, 40.0}, {{1.0, -40.0}, {2.0, 0.0}, {0.5, 60.0}});
  view.CalcKDTauModel();
  EXPECT_EQ(Data().Fitted, 1);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(Data().KDModel[j] / Data().KD[j], 1.0, 1e-3) << Data().X[j];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Data().TauModel[i] / Data().Tau[i], 1.0, 1e-9) << i;
  EXPECT_LT(Data().CalcCost(), 1e-5);
  // The rows ask for concentrations of 2 and 0.5 as well, but the model's own concentration is
  // back at 1 afterwards.
  EXPECT_EQ(DocModel().A[BlockModel::kConcentration], 1.0);
}

TEST_F(KDTauRun, FittedTausOfASingleRelaxation) {
  Measure({}, {{1.0, -40.0}, {3.0, 20.0}});
  Params& s = Settings();
  // With TrueTaus off the time constant comes from fitting exponentials to the relaxation. One
  // exponential without an offset is enough for this model.
  s.TrueTaus = 0;
  s.FixedOffset = 1;
  s.Toff = 0.0;
  s.FitHowManyExps = 1;
  s.NDataTauFit = 100;
  s.FoldTauExp = 4.0;
  s.Niter = 300;
  s.StepSizeTauFit = 0.1;
  view.CalcKDTauModel();
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(Data().TauModel[i] / Data().Tau[i], 1.0, 1e-4) << i;
  EXPECT_EQ(DocModel().A[BlockModel::kConcentration], 1.0);
}

// C1 <-> C2 <-> O with constant rates: two time constants from the roots of
// l^2 - s l + p.
TEST_F(KDTauRun, FittedTausClampTheExponentialsAndTheIndex) {
  auto model = std::make_unique<Model>();
  State c1, c2, open;
  c1.Label = "C1";
  c2.Label = "C2";
  open.Label = "O";
  open.Current = "0.01*(V-80)";
  model->AddState(c1);
  model->AddState(c2);
  model->AddState(open);
  // The sum is 380 and the product 24500, so the root is about 215.4. The time constants follow as
  // 2/595.4 = 3.36 ms and 2/164.6 = 12.15 ms.
  const long double a = 100, b = 50, c = 200, d = 30;
  model->SetRate(0, 1, "100", 0, 1);
  model->SetRate(1, 0, "50", 0, 1);
  model->SetRate(1, 2, "200", 0, 1);
  model->SetRate(2, 1, "30", 0, 1);
  document.model = std::move(model);
  const long double sum = a + b + c + d, product = a * c + b * d + a * d;
  const long double root = std::sqrt(sum * sum - 4 * product);
  const long double fast = 2 / (sum + root), slow = 2 / (sum - root);

  Measure({}, {{1.0, -40.0}});
  Params& s = Settings();
  s.TrueTaus = 0;
  // Three exponentials are asked of a model that has two time constants, with no iterations and a
  // negative number of data points. The calculation must still give them to 1e-12.
  s.FitHowManyExps = 3;
  s.Niter = 0;
  s.NDataTauFit = -50;
  // An index past the end takes the last, slowest time constant, and a negative one below takes
  // the fastest.
  s.TauToFit = 5;
  view.CalcKDTauModel();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(slow), 1e-12);
  s.TauToFit = -2;
  view.CalcKDTauModel();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(fast), 1e-12);
  // True taus count from the fastest; 100 and more mean 0.
  s.TrueTaus = 1;
  s.TauToFit = 1;
  view.CalcKDTauModel();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(slow), 1e-12);
  s.TauToFit = 100;
  view.CalcKDTauModel();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(fast), 1e-12);
}

TEST_F(KDTauRun, FitRecoversTheRatesTheDataCameFrom) {
  Measure({-40.0, 40.0}, {{1.0, -40.0}, {4.0, 0.0}});
  // The data come from 20 and 50, so the fit starts at 1.5 and 0.7 times the true values. Two KDs
  // and two taus determine the two parameters.
  DocModel().A[0] = 30.0;
  DocModel().A[1] = 35.0;
  DocModel().dofit[0] = DocModel().dofit[1] = 1;
  Settings().StepSizeTauFit = 0.2;
  // Set high so that F12 ends the fit and not the iteration limit.
  Settings().MaxIter = 10000;
  FitFor(250);
  EXPECT_EQ(dialogShown, 1);
  EXPECT_NEAR(DocModel().A[0] / 20.0, 1.0, 1e-3);
  EXPECT_NEAR(DocModel().A[1] / 50.0, 1.0, 1e-3);
  EXPECT_EQ(DocModel().UseScaleCurrent, 1);
  // The fit takes the weight of the taus from the settings, so CalcCost below uses the same
  // weight.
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
  // The number of flagged parameters is shown first, even when it leads to a refusal.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"0", "no param to fit"}));
  EXPECT_EQ(services->boxes[0].caption, "NPARAMS");

  // Flags the parameters 40 to 89, one more than the limit. The refusal comes before the settings
  // dialog, which has not been shown yet.
  for (int i = 40; i < 90; ++i) DocModel().dofit[i] = 1;
  services->boxes.clear();
  view.FitKDAndTau();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"50", "At most 49 params can be fitted; 50 are flagged"}));
  EXPECT_EQ(dialogShown, 0);

  // Leaves parameter 40 alone flagged, so that the fit gets as far as the dialog. Cancelling it
  // leaves the parameter and the Fitted flag as they were.
  for (int i = 41; i < 90; ++i) DocModel().dofit[i] = 0;
  dialogAnswer = false;
  const double before = DocModel().A[40];
  view.FitKDAndTau();
  EXPECT_EQ(dialogShown, 1);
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
  ASSERT_TRUE(model->SetStateCurrent(2, "0.01*(V-80)"));
  model->SetRate(0, 1, "A[0]", 0, 1);
  model->SetRate(1, 0, "50", 0, 1);
  model->SetRate(1, 2, "200", 0, 1);
  model->SetRate(2, 1, "30", 0, 1);
  model->A[0] = 100.0;
  model->dofit[0] = 1;
  document.model = std::move(model);
  Measure({}, {{1.0, -40.0}});
  Params& s = Settings();
  struct Case {
    int trueTaus, fitHowManyExps, tauToFit;
    const char* message;
  };
  // The true taus of this model have the indices 0 and 1. The third case fits a single
  // exponential, so only index 0 exists there although the model has two time constants.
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
    // No key was polled, so the refusal came before the flush and the first evaluation.
    EXPECT_EQ(services->pumpCount, pumps);
    EXPECT_EQ(DocModel().A[0], 100.0);
  }
  // 100 and more mean the fastest, which every model has.
  s.TrueTaus = 1;
  s.TauToFit = 100;
  services->boxes.clear();
  // The index 100 is accepted: only the count of flagged parameters is shown, and the fit runs
  // until F12 stops it.
  FitFor(3);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1"});
}

TEST(TauFitSettings, OkClampsAndCancelKeepsEverything) {
  struct Case {
    int exps;
    double toff, step;
    int wantExps;
    // The number of exponentials is held between 1 and 9, a negative offset becomes 0, and a
    // negative step loses its sign: -0.2 gives 0.2, while 0 stays 0.
    double wantToff, wantStep;
  } cases[] = {{0, -3.0, -0.2, 1, 0.0, 0.2}, {12, 0.5, 0.3, 9, 0.5, 0.3}, {9, 0.0, 0.0, 9, 0.0, 0.0}};
  for (const Case& c : cases) {
    TauFitDialog previous = InstallTauFitDialog([&](Params& p) {
      p.FitHowManyExps = c.exps;
      p.Toff = c.toff;
      p.StepSizeTauFit = c.step;
      p.WeightTau = 7.0;
      return true;
    });
    auto settings = std::make_unique<Params>();
    EXPECT_EQ(EditTauFitSettings(*settings), 1);
    EXPECT_EQ(settings->FitHowManyExps, c.wantExps);
    EXPECT_EQ(settings->Toff, c.wantToff);
    EXPECT_EQ(settings->StepSizeTauFit, c.wantStep);
    EXPECT_EQ(settings->WeightTau, 7.0);
    // This dialog changes the values and then cancels. Neither change may reach the settings,
    // which keep what the accepted dialog gave them.
    InstallTauFitDialog([](Params& p) {
      p.FitHowManyExps = 0;
      p.WeightTau = 3.0;
      return false;
    });
    EXPECT_EQ(EditTauFitSettings(*settings), 0);
    EXPECT_EQ(settings->FitHowManyExps, c.wantExps);
    EXPECT_EQ(settings->WeightTau, 7.0);
    InstallTauFitDialog(std::move(previous));
  }
}

TEST_F(KDTauRun, ShowDrawsOneGroupPerRunOfEqualConcentrations) {
  view.ShowKDAndTau();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"no data"});

  // The last row has concentration 1 again but follows a row with 2, so it forms a third group and
  // does not join the first.
  Measure({-20.0, -20.0}, {{1, -80}, {1, -40}, {2, 0}, {1, 40}});
  Data().KD[1] = 2 * Data().KD[0];
  view.CalcKDTauModel();
  // Two unlikely limits, to show that drawing with its own voltage axis leaves the settings as
  // they were.
  Settings().VLeft = -123.0;
  Settings().Vright = 77.0;
  view.ShowKDAndTau();
  EXPECT_EQ(Settings().VLeft, -123.0);
  EXPECT_EQ(Settings().Vright, 77.0);

  const RecordingDC& dc = window.Last();
  const auto ellipses = dc.CallsOf(RecordingDC::Kind::Ellipse);
  // Two KD points and four tau points, in that order, which is why the tau rows begin at index 2
  // below.
  ASSERT_EQ(ellipses.size(), 6u);
  // KD panel: all X equal, so the voltage axis runs from X - 10 to X; X
  // maps to 45 % of the width.
  EXPECT_EQ((ellipses[0].rect.left + ellipses[0].rect.right) / 2, 450);
  // Tau rows: pens red, red, green, blue.
  const COLORREF want[] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ellipses[2 + i].state.pen.Color(), want[i]) << i;
  // The tau panel from 50 % to 90 %: first row at 500, last at 900.
  EXPECT_EQ((ellipses[2].rect.left + ellipses[2].rect.right) / 2, 500);
  EXPECT_EQ((ellipses[5].rect.left + ellipses[5].rect.right) / 2, 900);
  // Model: one KD line, then per tau group a polyline; only group 0 has a
  // second row, so the tau model adds one line.
  const auto lines = dc.CallsOf(RecordingDC::Kind::LineTo);
  ASSERT_EQ(lines.size(), 4u + 1u + 4u + 1u);
  // The tenth and last line is the tau model of the first group, in that group's red.
  EXPECT_EQ(lines[9].state.pen.Color(), RGB(255, 0, 0));
}

}  // namespace
