/*
 * Runs the channel spectrum on a fake window and checks its frequencies, values, frame, export and
 * refusals. Each test builds its own SpectrumRun, changes the model or the settings, queues a
 * dialog answer where it wants an export, and then calls Spectrum(). The outcome is read from what
 * the fakes recorded: clipboard texts, message boxes, device contexts and the choices proposed to
 * the dialog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "runs/PlotView.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
// A view with the channel as its model and scripted answers in place of a real dialog. The view
// gets only the address of dialogs, so they are a member and last as long as the run.
struct SpectrumRun : PlotViewFixture {
  ScriptedRunDialogs dialogs;
  TwoStateChannel channel;
  SpectrumRun() {
    view.Dialogs = &dialogs;
    document.model = channel.Build();
  }
  // The corner frequency of the channel at the holding potential.
  double Corner() {
    // The rates add up to 1 / tau, so 2 pi f tau is 1 at this frequency and the Lorentzian is
    // halved.
    const double V = Settings().VHold;
    return (channel.a(V) + channel.b(V)) / (2 * std::numbers::pi);
  }
};
}  // namespace

TEST(Spectrum, ATwoStateChannelHasALorentzianHalfAsHighAtItsCorner) {
  SpectrumRun run;
  const double fc = run.Corner();
  // Five points over a factor of 10000 lie a factor of 10 apart, so the middle one falls on the
  // corner itself.
  run.Settings().f1 = fc / 100;
  run.Settings().f2 = fc * 100;
  run.Settings().NFreq = 5;
  run.dialogs.spectrumAnswers.push_back(0);
  run.view.Spectrum();
  ASSERT_EQ(run.services->clipboardWrites.size(), 1u);
  const auto rows = TableRows(run.services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 5u);
  // S(f) = 4 i^2 p (1 - p) tau / (1 + (2 pi f tau)^2) with the open current i.
  const double V = run.Settings().VHold, p = run.channel.POpen(V), tau = run.channel.Tau(V);
  const double i = run.channel.Current(V, 1.0);
  for (int k = 0; k < 5; ++k) {
    const double f = fc * std::pow(10.0, k - 2);
    const double w = 2 * std::numbers::pi * f * tau;
    const double S = 4 * i * i * p * (1 - p) * tau / (1 + w * w);
    ASSERT_EQ(rows[k].size(), 2u);
    EXPECT_NEAR(rows[k][0], f, 1e-6 * f) << k;
    EXPECT_NEAR(rows[k][1], S, 1e-6 * S) << k;
  }
  // The denominator is 1 + 0.01^2 = 1 + 1e-4 at fc / 100 and 2 at fc, which gives this ratio.
  EXPECT_NEAR(rows[2][1] / rows[0][1], (1 + 1e-4) / 2, 1e-6);
  EXPECT_TRUE(run.services->boxes.empty());
}

TEST(Spectrum, TheFrequenciesSpanTheBoundsLogarithmicallyWhateverTheirOrderAndSign) {
  // The second pair is the first one swapped and negated; both must give 1, 10, 100, 1000, 10000
  // in rising order.
  for (auto [f1, f2] : {std::pair{1.0, 10000.0}, std::pair{-10000.0, -1.0}}) {
    SpectrumRun run;
    run.Settings().f1 = f1;
    run.Settings().f2 = f2;
    run.Settings().NFreq = 5;
    run.view.Spectrum();
    ASSERT_EQ(run.view.SpectrumFreq.Count, 5);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(run.view.SpectrumFreq.Data[k], std::pow(10.0, k), 1e-9 * std::pow(10.0, k));
    // The frame from the lowest frequency, 30 pixels right of the left edge, to the highest at the right edge.
    const std::vector<Segment> frame = Lines(run.window.Last());
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(frame[0].from.x, 30);
    EXPECT_EQ(frame[1].to.x, 1000);
    EXPECT_EQ(frame[0].from.y, 400 - 25);
    EXPECT_EQ(frame[0].to.y, 400 - 370 - 25);
  }
}

TEST(Spectrum, AValueOfZeroIsExportedAsZero) {
  SpectrumRun run;
  // Neither state carries a current, so S is 0 at both frequencies and has no finite logarithm;
  // the range of log S must still end up as 0 to 0.
  run.document.model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "2"));
  run.Settings().NFreq = 2;
  run.dialogs.spectrumAnswers.push_back(0);
  run.view.Spectrum();
  ASSERT_EQ(run.services->clipboardWrites.size(), 1u);
  EXPECT_EQ(run.services->clipboardWrites[0], "1.\t0.\r\n10000.\t0.\r\n");
  EXPECT_EQ(run.view.LogSMin, 0.0);
  EXPECT_EQ(run.view.LogSMax, 0.0);
}

TEST(Spectrum, TheExportDialogRemembersTheChoiceOfItsLastOk) {
  SpectrumRun run;
  // Cancel, OK with 1, cancel: the first cancel leaves the proposal at 2, the OK makes 1 the next
  // proposal and is the only run that writes to the clipboard.
  run.dialogs.spectrumAnswers = {std::nullopt, 1, std::nullopt};
  run.view.Spectrum();
  run.view.Spectrum();
  run.view.Spectrum();
  EXPECT_EQ(run.dialogs.proposedChoices, (std::vector<int>{2, 2, 1}));
  ASSERT_EQ(run.services->clipboardWrites.size(), 1u);
  std::string formula;
  run.document.model->GetChannelSpectrumFormula(formula);
  EXPECT_FALSE(formula.empty());
  EXPECT_EQ(run.services->clipboardWrites[0], formula);
}

TEST(Spectrum, RefusalsComeBeforeTheDrawingAndTheDialog) {
  // The bounds are compared by size, so f1 = -f2 counts as equal.
  struct Case {
    const char* what;
    void (*set)(Model&, Params&);
    const char* message;
    const char* caption;
  } cases[] = {
      {"not ready", [](Model& m, Params&) { m.Clear(); }, "Model not ready", "Sorry"},
      {"no current", [](Model& m, Params&) { m.UseChannelCurrent = 0; }, "No current function defined", "Sorry"},
      {"explicit transporter current",
       [](Model& m, Params&) {
         m.Changecurrent("p[1]");
         m.SetUseCurrentFunction(1);
       },
       "the transporter / gating spectrum  works only for automatic transporter / gating current function", "Sorry"},
      {"one frequency", [](Model&, Params& s) { s.NFreq = 1; }, "NFreq < 2", "Sorry"},
      {"too many frequencies", [](Model&, Params& s) { s.NFreq = 2000000000; }, "NFreq > 1000000", "Sorry"},
      {"equal bounds", [](Model&, Params& s) { s.f1 = -s.f2; }, "Freq1 == Freq2", "Alert"},
      {"bound 0", [](Model&, Params& s) { s.f1 = 0.0; }, "f1<1e-100", "Alert"},
  };
  for (const Case& c : cases) {
    SpectrumRun run;
    // An answer is queued although no dialog may open, so a run that got that far would leave a
    // proposed choice behind.
    run.dialogs.spectrumAnswers.push_back(0);
    c.set(*run.document.model, run.Settings());
    run.view.Spectrum();
    ASSERT_EQ(run.services->boxes.size(), 1u) << c.what;
    EXPECT_EQ(run.services->boxes[0].text, c.message) << c.what;
    EXPECT_EQ(run.services->boxes[0].caption, c.caption) << c.what;
    EXPECT_TRUE(run.window.contexts.empty()) << c.what;
    EXPECT_TRUE(run.dialogs.proposedChoices.empty()) << c.what;
  }
}
