#include <gtest/gtest.h>

#include <QImage>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/dialogs/DiagFitTau.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "tests/app/AppFixture.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
using KDTauCommands = AppFixture;

TEST_F(KDTauCommands, LoadShowsAndTheTauSettingsAreClamped) {
  ASSERT_TRUE(Start());
  WriteBytes(Scratch("kd.txt"), "2 -40 1.5 40 0.5\n4 1 -80 2 1 -40 1 2 0 0.5 1 40 0.25\n");
  host->openAnswers.push_back(Scratch("kd.txt"));
  ASSERT_TRUE(Frame().Dispatch(32865));
  EXPECT_EQ(Frame().Program().KDTau.NKD, 2);
  EXPECT_EQ(Frame().Program().NTauValues, 4);

  ASSERT_TRUE(Frame().Dispatch(32864));
  const QImage image = Frame().GetPlotView()->Image();
  image.save("/tmp/kdtau-show.png");
  // The KD frame's left edge at 5 % of the width, the tau frame's at 50 %.
  const int y = image.height() / 2;
  EXPECT_EQ(image.pixel(image.width() * 5 / 100, y) & 0xffffff, 0u);
  EXPECT_EQ(image.pixel(image.width() / 2, y) & 0xffffff, 0u);

  WhenModal([](CDialog& dialog) {
    EXPECT_EQ(Text(dialog, DiagFitTau::StepSizeField), "0.1");
    SetText(dialog, DiagFitTau::FitHowManyExpsField, "12");
    SetText(dialog, DiagFitTau::StepSizeField, "-0.2");
    SetText(dialog, DiagFitTau::ToffField, "-3");
    EXPECT_TRUE(IsChecked(dialog, DiagFitTau::TrueTausRadio));
    SetChecked(dialog, DiagFitTau::FittedTausRadio, true);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(32870));
  const Params& s = Frame().Runs().Settings;
  EXPECT_EQ(s.FitHowManyExps, 9);
  EXPECT_EQ(s.StepSizeTauFit, 0.2);
  EXPECT_EQ(s.Toff, 0.0);
  EXPECT_EQ(s.TrueTaus, 0);
}

}  // namespace
