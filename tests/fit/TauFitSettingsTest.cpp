/*
 * Runs EditTauFitSettings with scripted dialog functions in place of a user: accepted values are
 * brought into range, while a cancelled or empty dialog leaves the settings alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fit/TauFitSettings.h"
#include "protocols/Params.h"

TEST(TauFitSettings, OkClampsAndCancelKeepsEverything) {
  struct Case {
    int exps;
    double toff, step;
    int wantExps;
    double wantToff, wantStep;
  } cases[] = {{0, -3.0, -0.2, 1, 0.0, 0.2}, {12, 0.5, 0.3, 9, 0.5, 0.3}, {9, 0.0, 0.0, 9, 0.0, 0.0}};
  // In the first case 0 exponentials become 1, the offset -3 becomes 0 and the step -0.2 becomes
  // 0.2; the second cuts 12 exponentials to 9.
  for (const Case& c : cases) {
    const TauFitDialog ok = [&](Params& p) {
      p.FitHowManyExps = c.exps;
      p.Toff = c.toff;
      p.StepSizeTauFit = c.step;
      p.WeightTau = 7.0;
      return true;
    };
    auto settings = std::make_unique<Params>();
    EXPECT_EQ(EditTauFitSettings(*settings, ok), 1);
    EXPECT_EQ(settings->FitHowManyExps, c.wantExps);
    EXPECT_EQ(settings->Toff, c.wantToff);
    EXPECT_EQ(settings->StepSizeTauFit, c.wantStep);
    EXPECT_EQ(settings->WeightTau, 7.0);
    const TauFitDialog cancel = [](Params& p) {
      p.FitHowManyExps = 0;
      p.WeightTau = 3.0;
      return false;
    };
    // The dialog writes to its Params before it answers false, so those writes must not survive.
    EXPECT_EQ(EditTauFitSettings(*settings, cancel), 0);
    EXPECT_EQ(EditTauFitSettings(*settings, TauFitDialog()), 0);
    EXPECT_EQ(settings->FitHowManyExps, c.wantExps);
    EXPECT_EQ(settings->WeightTau, 7.0);
  }
}
