#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
struct TimeCourseRun : PlotViewFixture, ::testing::Test {
  TwoStateChannel channel;

  TimeCourseRun() {
    document.model = channel.Build();
    Params& s = Settings();
    SetJumpProtocol(s);
    s.dt = 0.125;
    s.PCode[0] = 2;
    s.PCode[1] = s.PCode[2] = s.PCode[3] = 0;
  }

  // The rows that the run exports to the clipboard.
  std::vector<std::vector<double>> ExportedRows(void (PlotView::*run)()) {
    EXPECT_TRUE(view.BeginExport());
    (view.*run)();
    view.EndExport();
    return TableRows(services->clipboardWrites.back());
  }

  // Expects the row (t, current, P(O)) of the channel with open probability p at V.
  void ExpectRow(const std::vector<double>& row, double t, double V, double p) {
    ASSERT_EQ(row.size(), 3u) << t;
    EXPECT_DOUBLE_EQ(row[0], t);
    EXPECT_NEAR(row[1], channel.Current(V, p), SixDigits(channel.Current(V, p))) << t;
    EXPECT_NEAR(row[2], p, SixDigits(p)) << t;
  }

  // Expects the 33 rows of one pulse from row `first` on: the holding row at
  // VHold; pulse 1 at V1 from the holding steady state, with the rates of
  // `switched` from switchTime on; pulse 2 at V2 from the end of pulse 1,
  // with the rates of `switched` when the switch came during pulse 1. The
  // first row of each pulse holds the point the row before it ended at.
  void ExpectPulse(const std::vector<std::vector<double>>& rows, std::size_t first, const TwoStateChannel& switched,
                   double switchTime) {
    const Params& s = Settings();
    ASSERT_GE(rows.size(), first + 33);
    const double pHold = channel.POpen(s.VHold);
    const double pSwitch = channel.POpenAfter(s.V1, pHold, std::min(switchTime, s.t1));
    auto pulse1 = [&](double e) {
      return e <= switchTime ? channel.POpenAfter(s.V1, pHold, e) : switched.POpenAfter(s.V1, pSwitch, e - switchTime);
    };
    const TwoStateChannel& pulse2 = switchTime < s.t1 ? switched : channel;
    ExpectRow(rows[first], 0.0, s.VHold, pHold);
    ExpectRow(rows[first + 1], s.t0, s.VHold, pHold);
    for (int j = 1; j < 16; ++j) ExpectRow(rows[first + 1 + j], s.t0 + j * s.dt, s.V1, pulse1(j * s.dt));
    ExpectRow(rows[first + 17], s.t0 + s.t1, s.V1, pulse1(s.t1));
    for (int j = 1; j < 16; ++j)
      ExpectRow(rows[first + 17 + j], s.t0 + s.t1 + j * s.dt, s.V2, pulse2.POpenAfter(s.V2, pulse1(s.t1), j * s.dt));
  }
};
}  // namespace

TEST_F(TimeCourseRun, RowsFollowTheExponentialRelaxationOfEachPulse) {
  const auto rows = ExportedRows(&PlotView::TimeCourse);
  ASSERT_EQ(rows.size(), 1u + 16 + 16);
  ExpectPulse(rows, 0, channel, 1e300);
  // The guide lines go neither to the export nor into the range; the rows of
  // the result text hold only the probability sums.
  frame.ResultText.clear();
  view.TimeCourse();
  const auto resultRows = TableRows(frame.ResultText);
  ASSERT_GE(resultRows.size(), 33u);
  ASSERT_EQ(resultRows[20].size(), 1u);
  EXPECT_NEAR(resultRows[20][0], rows[20][2], SixDigits(rows[20][2]));
}

TEST_F(TimeCourseRun, AFamilyStepsItsDurationsAndScalesTheAxisToTheLongest) {
  Params& s = Settings();
  s.NPulses = 3;
  s.t0 = 5.0;
  s.t1 = 10.0;
  s.dt1 = -5.0;
  s.dt = 1.0;
  const auto rows = ExportedRows(&PlotView::TimeCourse);
  // Holding, pulse 1 of 10, 5 and 0 steps, pulse 2 of 2 steps.
  ASSERT_EQ(rows.size(), 13u + 8 + 3);
  EXPECT_EQ(rows[21][0], 0.0);
  EXPECT_EQ(rows[22][0], 5.0);
  EXPECT_EQ(rows[23][0], 6.0);
  // The axis ends at 5 + 10 + 2: the guide line at t0 + t1 = 15 lies at
  // 15 x 980 / 17 + 10, the one at the end at 990, both from y = 0 to y = 1.
  bool atPulseEnd = false, atEnd = false;
  for (const RecordingDC::Call& call : window.contexts.back()->CallsOf(RecordingDC::Kind::LineTo)) {
    const bool vertical = call.points[0].x == call.points[1].x && call.points[0].y == 390 && call.points[1].y == 10;
    atPulseEnd = atPulseEnd || (vertical && call.points[0].x == 874);
    atEnd = atEnd || (vertical && call.points[0].x == 990);
  }
  EXPECT_TRUE(atPulseEnd);
  EXPECT_TRUE(atEnd);
}

TEST_F(TimeCourseRun, ASwitchedPulseFollowsTheAlternativeValuesAndTheNextPulseStartsAfresh) {
  Params& s = Settings();
  s.NPulses = 2;
  s.SwitchParams = 1;
  s.TSwitchToAlt = 1.0;
  s.TSwitchBack = 100.0;
  TwoStateChannel alternative = channel;
  alternative.a0 = 4.0;
  document.model->UseAltParam[0] = 1;
  document.model->A[64] = alternative.a0;
  const auto rows = ExportedRows(&PlotView::TimeCourse);
  ASSERT_EQ(rows.size(), 2u * 33);
  ExpectPulse(rows, 0, alternative, 1.0);
  ExpectPulse(rows, 33, alternative, 1.0);
}

// Long pulses, whose points are computed many steps ahead, with a switch in
// the middle of such a stretch, over effective and over all states.
TEST_F(TimeCourseRun, LongPulsesFollowTheRelaxationAcrossASwitch) {
  for (const int allStates : {0, 1}) {
    SCOPED_TRACE(allStates);
    Params& s = Settings();
    s.AllStates = allStates;
    s.t1 = s.t2 = 20.0;
    s.SwitchParams = 1;
    s.TSwitchToAlt = 10.0;
    s.TSwitchBack = 100.0;
    TwoStateChannel alternative = channel;
    alternative.a0 = 4.0;
    document.model->UseAltParam[0] = 1;
    document.model->A[64] = alternative.a0;
    const auto rows = ExportedRows(&PlotView::TimeCourse);
    const int steps = 160;
    ASSERT_EQ(rows.size(), 1u + 2 * steps);
    const double pHold = channel.POpen(s.VHold);
    const double pSwitch = channel.POpenAfter(s.V1, pHold, 10.0);
    auto pulse1 = [&](double e) {
      return e <= 10.0 ? channel.POpenAfter(s.V1, pHold, e) : alternative.POpenAfter(s.V1, pSwitch, e - 10.0);
    };
    for (int j = 1; j <= steps; ++j) ExpectRow(rows[1 + j], s.t0 + j * s.dt, s.V1, pulse1(j * s.dt));
    for (int j = 1; j < steps; ++j)
      ExpectRow(rows[1 + steps + j], s.t0 + s.t1 + j * s.dt, s.V2,
                alternative.POpenAfter(s.V2, pulse1(s.t1), j * s.dt));
  }
}

TEST_F(TimeCourseRun, FixedInitialProbabilitiesAreLumpedIntoFastGroupsAndScaled) {
  // C0 - O1 with rates 2 and 4, O1 - O2 fast with rates 1 and 3: O1 holds
  // 3/4 of the open group, whose current is 3/4 x 1 + 1/4 x 2 = 1.25.
  document.model = BuildKineticModel({"0", "1", "2"}, Join({Link(0, 1, "2", "4"), Link(1, 2, "1", "3", 1)}));
  document.model->UpdateAfterChange();
  document.model->ScaleCurrent = 2.0;
  ASSERT_EQ(document.model->GetNEffectiveStates(), 2);
  ASSERT_EQ(document.model->EffectiveStates[1].NMembers, 2);
  Params& s = Settings();
  s.UseVHold = 0;
  s.InitProb[0] = 0.0;
  s.InitProb[1] = s.InitProb[2] = 0.5;
  s.t1 = 1.0;
  s.t2 = 0.0;
  const double pInf = 2.0 / (2.0 + 4.0 * 0.75), rate = 2.0 + 4.0 * 0.75;
  for (int allStates : {0, 1}) {
    s.AllStates = allStates;
    const double share = allStates ? 0.75 : 1.0;
    const auto rows = ExportedRows(&PlotView::TimeCourse);
    ASSERT_EQ(rows.size(), 1u + 8) << allStates;
    // The holding row: the current of the fixed probabilities, scaled like the rest.
    EXPECT_NEAR(rows[0][1], (0.5 * 1 + 0.5 * 2) / 2.0, 1e-12);
    EXPECT_NEAR(rows[0][2], allStates ? 0.5 : 1.0, 1e-12);
    for (int j = 2; j < 9; ++j) {
      const double group = pInf + (1.0 - pInf) * std::exp(-rate * (j - 1) * s.dt);
      EXPECT_NEAR(rows[j][1], 1.25 * group / 2.0, SixDigits(1.25 * group / 2.0)) << j;
      EXPECT_NEAR(rows[j][2], share * group, SixDigits(share * group)) << j;
    }
  }
}

TEST_F(TimeCourseRun, TailRowsHoldTheTimeConstantAndAmplitudesOfTheSecondPulse) {
  Params& s = Settings();
  s.NPulses = 2;
  s.DV2 = 20.0;
  const auto rows = ExportedRows(&PlotView::TailTimeConstants);
  ASSERT_EQ(rows.size(), 2u);
  const double pEnd1 = channel.POpenAfter(s.V1, channel.POpen(s.VHold), s.t1);
  for (int k = 0; k < 2; ++k) {
    const double V2 = s.V2 + k * s.DV2;
    const double a0 = channel.Current(V2, channel.POpen(V2)), a1 = channel.Current(V2, pEnd1 - channel.POpen(V2));
    ASSERT_EQ(rows[k].size(), 7u);
    EXPECT_EQ(rows[k][0], s.VHold);
    EXPECT_EQ(rows[k][1], s.V1);
    EXPECT_EQ(rows[k][2], s.t1);
    EXPECT_EQ(rows[k][3], V2);
    EXPECT_NEAR(rows[k][4], a0, SixDigits(a0));
    EXPECT_NEAR(rows[k][5], channel.Tau(V2), SixDigits(channel.Tau(V2)));
    EXPECT_NEAR(rows[k][6], a1, SixDigits(a1));
  }
  EXPECT_TRUE(window.contexts.empty());
}

TEST_F(TimeCourseRun, RefusedSettingsStopBothRunsBeforeTheyDraw) {
  struct Case {
    const char* what;
    void (*spoil)(Params&, FakePlotDocument&);
    std::string message;
    bool tailToo;
  };
  const Case cases[] = {
      {"empty model", [](Params&, FakePlotDocument& d) { d.model = std::make_unique<Model>(); }, "Model not ready",
       true},
      {"no pulse", [](Params& s, FakePlotDocument&) { s.NPulses = 0; }, "less than 1 pulse ", true},
      {"no time step", [](Params& s, FakePlotDocument&) { s.dt = 0.0; }, "dt too small", true},
      {"no duration", [](Params& s, FakePlotDocument&) { s.t0 = s.t1 = s.t2 = 0.0; }, "all durations are 0", false},
  };
  for (const Case& c : cases) {
    PlotViewFixture fixture;
    fixture.document.model = channel.Build();
    fixture.Settings() = Settings();
    c.spoil(fixture.Settings(), fixture.document);
    fixture.view.TimeCourse();
    fixture.view.TailTimeConstants();
    ASSERT_EQ(fixture.services->boxes.size(), c.tailToo ? 2u : 1u) << c.what;
    EXPECT_EQ(fixture.services->boxes[0].text, c.message) << c.what;
    EXPECT_EQ(fixture.services->boxes[0].caption, "Sorry") << c.what;
    EXPECT_TRUE(fixture.window.contexts.empty()) << c.what;
    EXPECT_EQ(fixture.frame.ResultText, "") << c.what;
  }
}

TEST(SwitchAltParams, SwitchesOnceEachWayAtTheSettingsTimes) {
  PlotViewFixture fixture;
  fixture.document.model = TwoStateChannel().Build();
  Model& model = *fixture.document.model;
  Params& s = fixture.Settings();
  s.SwitchParams = 1;
  s.TSwitchToAlt = 1.0;
  s.TSwitchBack = 0.5;
  s.V2 = -100.0;
  s.DV2 = 10.0;
  struct Call {
    double t;
    int useAlt, toAlt, back;
    bool restarted;
  };
  // The switch back, due earlier, follows at the first step after the switch; NaN never switches.
  const Call calls[] = {
      {0.5, 0, 0, 0, false}, {NAN, 0, 0, 0, false}, {1.0, 1, 1, 0, true}, {1.1, 0, 1, 1, true}, {5.0, 0, 1, 1, false}};
  int toAlt = 0, back = 0;
  double p[2] = {1.0, 0.0};
  for (const Call& call : calls) {
    double t = call.t, r = 0.7;
    fixture.view.SwitchAltParams(2, 2, &toAlt, &back, &t, &r, p);
    EXPECT_EQ(model.UseAltArray, call.useAlt) << call.t;
    EXPECT_EQ(toAlt, call.toAlt) << call.t;
    EXPECT_EQ(back, call.back) << call.t;
    EXPECT_EQ(r, call.restarted ? 0.0 : 0.7) << call.t;
    if (call.restarted) {
      EXPECT_EQ(model.V, -80.0);
      EXPECT_EQ(model.JumpPrepared, 1);
    }
  }
  s.SwitchParams = 0;
  toAlt = back = 0;
  double t = 2.0, r = 0.7;
  fixture.view.SwitchAltParams(0, 1, &toAlt, &back, &t, &r, p);
  EXPECT_EQ(toAlt, 0);
  EXPECT_EQ(r, 0.7);
}
