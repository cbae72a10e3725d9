#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fit/KDTauModel.h"
#include "protocols/Params.h"
#include "tests/fit/KDTauMeasurements.h"

namespace {
// The model values of KD and tau data measured on the block model.
struct KDTauModel : ::testing::Test {
  BlockModel block;
  std::unique_ptr<Model> model = block.MakeModel();
  Params settings;
  KDTauData data;

  KDTauModel() { SetBlockKDTauSettings(settings); }

  Model& ModelInUse() { return *model; }
  KDTauData& Data() { return data; }
  Params& Settings() { return settings; }
  // KD rows at the voltages and tau rows (c, V), measured on the block model.
  void Measure(const std::vector<double>& voltages, const std::vector<std::pair<double, double>>& taus) {
    MeasureOnBlock(block, data, voltages, taus);
  }
  void Calc(const EigenvalueWarning& warn = {}) { CalcKDTauModel(*model, data, settings, warn); }
};
}  // namespace

TEST_F(KDTauModel, TrueTausAndKDsOfTheBlockModel) {
  Measure({-40.0, 0.0, 40.0}, {{1.0, -40.0}, {2.0, 0.0}, {0.5, 60.0}});
  Calc();
  EXPECT_EQ(Data().Fitted, 1);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(Data().KDModel[j] / Data().KD[j], 1.0, 1e-3) << Data().X[j];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Data().TauModel[i] / Data().Tau[i], 1.0, 1e-9) << i;
  EXPECT_LT(Data().CalcCost(), 1e-5);
  EXPECT_EQ(ModelInUse().A[BlockModel::kConcentration], 1.0);
}

TEST_F(KDTauModel, FittedTausOfASingleRelaxation) {
  Measure({}, {{1.0, -40.0}, {3.0, 20.0}});
  Params& s = Settings();
  s.TrueTaus = 0;
  s.FixedOffset = 1;
  s.Toff = 0.0;
  s.FitHowManyExps = 1;
  s.NDataTauFit = 100;
  s.FoldTauExp = 4.0;
  s.Niter = 300;
  s.StepSizeTauFit = 0.1;
  Calc();
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(Data().TauModel[i] / Data().Tau[i], 1.0, 1e-4) << i;
  EXPECT_EQ(ModelInUse().A[BlockModel::kConcentration], 1.0);
}

// C1 <-> C2 <-> O with constant rates: two time constants from the roots of
// l^2 - s l + p.
TEST_F(KDTauModel, FittedTausClampTheExponentialsAndTheIndex) {
  auto model = std::make_unique<Model>();
  State c1, c2, open;
  c1.Label = "C1";
  c2.Label = "C2";
  open.Label = "O";
  open.Current = "0.01*(V-80)";
  model->AddState(c1);
  model->AddState(c2);
  model->AddState(open);
  const long double a = 100, b = 50, c = 200, d = 30;
  model->SetRate(0, 1, "100", 0, 1);
  model->SetRate(1, 0, "50", 0, 1);
  model->SetRate(1, 2, "200", 0, 1);
  model->SetRate(2, 1, "30", 0, 1);
  this->model = std::move(model);
  const long double sum = a + b + c + d, product = a * c + b * d + a * d;
  const long double root = std::sqrt(sum * sum - 4 * product);
  const long double fast = 2 / (sum + root), slow = 2 / (sum - root);

  Measure({}, {{1.0, -40.0}});
  Params& s = Settings();
  s.TrueTaus = 0;
  s.FitHowManyExps = 3;
  s.Niter = 0;
  s.NDataTauFit = -50;
  s.TauToFit = 5;
  Calc();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(slow), 1e-12);
  s.TauToFit = -2;
  Calc();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(fast), 1e-12);
  // True taus count from the fastest; 100 and more mean 0.
  s.TrueTaus = 1;
  s.TauToFit = 1;
  Calc();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(slow), 1e-12);
  s.TauToFit = 100;
  Calc();
  EXPECT_NEAR(Data().TauModel[0], static_cast<double>(fast), 1e-12);
}

TEST_F(KDTauModel, TheWarningIsToldAfterEveryJump) {
  Measure({-40.0}, {{1.0, -40.0}, {2.0, 0.0}});
  std::vector<bool> told;
  const EigenvalueWarning warn = [&told](bool found) { told.push_back(found); };
  // True taus: one jump per tau row.
  Calc(warn);
  EXPECT_EQ(told, std::vector<bool>(2, false));
  // Fitted taus: the time constants, then the jump from the holding voltage.
  told.clear();
  Settings().TrueTaus = 0;
  Settings().FitHowManyExps = 1;
  Settings().NDataTauFit = 20;
  Settings().Niter = 0;
  Calc(warn);
  EXPECT_EQ(told, std::vector<bool>(4, false));
}
