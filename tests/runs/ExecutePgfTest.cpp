/*
 * Runs voltage protocols through ExecutePgf and compares the sweep currents with closed-form
 * solutions for a small channel model. Each test selects a protocol, adjusts the settings, runs,
 * and then reads the currents from the frame's buffers and the series from the document's
 * recording. Further tests cover refused protocols, when a series is recorded or dropped, and the
 * two passes of an autoscaled run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "runs/PlotView.h"
#include "runs/TwoPass.h"
#include "tests/runs/ProtocolFixture.h"

namespace {
struct ExecutePgf : ::testing::Test, ProtocolSetup {};

constexpr double kDt = 1e-4;  // 0.1 ms

// The currents of the points of a sweep through voltage steps, each held
// for its number of points, from the steady state at hold: each point at
// the end of its sample interval.
std::vector<double> StepCurrents(const TwoStateChannel& c, double hold,
                                 const std::vector<std::pair<double, int>>& steps) {
  std::vector<double> out;
  // p is the open probability at the start of the current step. Each point is computed from there
  // over j intervals, not from the point before, so rounding errors do not add up within a step.
  double p = c.POpen(hold);
  for (const auto& [V, n] : steps) {
    for (int j = 1; j <= n; ++j) out.push_back(c.Current(V, c.POpenAfter(V, p, j * kDt)));
    // The next step starts from the state this one ends in, as the membrane voltage jumps but the
    // channel's occupancy does not.
    p = c.POpenAfter(V, p, n * kDt);
  }
  return out;
}

// ASSERT leaves this helper at the first point that is off, but the calling test goes on. Points
// are numbered from 1 in the message.
void ExpectCurrents(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                    int sweep) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    ASSERT_NEAR(actual[k], expected[k], tolerance) << "sweep " << sweep << " point " << k + 1;
}

double LargestMagnitude(const std::vector<double>& values) {
  double m = 0.0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}
}  // namespace

TEST_F(ExecutePgf, TheDefaultProtocolFollowsTheClosedFormSweepBySweep) {
  Select(VeStimulation::CreateDefault());
  // Leak pulses are asked for to show that this run ignores them: the recorded stimulation carries
  // 0, while the protocol in the list keeps its 2.
  frame.pStimList->NumberLeaks = 2;
  view.ExecutePgf();
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(window.Outstanding(), 0);
  EXPECT_EQ(frame.VHold, -80.0);

  double largest = 0.0;
  for (int i = 0; i < 5; ++i) {
    // The five sweeps step to 100, 80, 60, 40 and 20 mV. Each part of 100 points lasts 10 ms.
    const double V = 100.0 - 20.0 * i;
    const std::vector<double> expected = StepCurrents(channel, -80.0, {{-80.0, 100}, {V, 100}, {-80.0, 100}});
    ExpectCurrents(Row(i, 300), expected, 1e-9, i + 1);
    largest = std::max(largest, LargestMagnitude(expected));
  }

  // One series of five sweeps of 300 samples, scaled so that the largest
  // current (pA) is 8000 units.
  ASSERT_EQ(SeriesCount(), 1);
  const VeSeries& series = *document.pRecording->Series;
  EXPECT_EQ(view.pSeries, &series);
  EXPECT_EQ(series.Comment, "Trellisoria generated");
  EXPECT_EQ(series.Numbers[2], -80.0);
  ASSERT_NE(series.Stimulation, nullptr);
  EXPECT_EQ(series.Stimulation->NumberLeaks, 0);
  EXPECT_EQ(frame.pStimList->NumberLeaks, 2);
  // The currents are in pA and the scale is in A per unit, hence the factor 1e-12. The tolerance
  // is relative to the largest current.
  EXPECT_NEAR(series.ChannelScale[0] * 8000.0, largest * 1e-12, 1e-12 * largest * 1e-12);
  ASSERT_EQ(series.SweepCount, 5);
  int extreme = 0;
  int number = 1;
  for (const Sweep* s = series.Sweeps; s != nullptr; s = s->Next(), ++number) {
    EXPECT_EQ(s->SweepNumber, number);
    EXPECT_EQ(s->Points, 300);
    EXPECT_EQ(s->LeakFlag, 0);
    EXPECT_EQ(s->LeakData[0], nullptr);
    for (int j = 0; j < s->Points; ++j) {
      const double current = frame.SweepData[number - 1][j];
      EXPECT_NEAR(s->Data[0][j], current * 8000.0 / largest, 1.0);
      extreme = std::max(extreme, std::abs(static_cast<int>(s->Data[0][j])));
    }
  }
  // The largest current may come out just under 8000 after scaling and lose its fraction, so 7999
  // is accepted too.
  EXPECT_TRUE(extreme == 8000 || extreme == 7999) << extreme;
}

TEST_F(ExecutePgf, RampsStartWhereTheSegmentBeforeEndedAndAWavePlaysItsSamples) {
  // Voltage-independent rates: the open probability stays 1/2 and the
  // current is linear in the voltage.
  channel.za = channel.zb = 0.0;
  UseChannel();
  // The step of 0.05 ms is shorter than the sample interval of 0.1 ms and yields no point, yet the
  // ramp after it still starts from its voltage. The points add up to 10 + 10 + 0 + 5 + 3 + 3 =
  // 31.
  Select(Stimulation({Ramp(-40.0, 1.0), Step(0.0, 1.0), Step(0.0, 0.05), Ramp(40.0, 0.5), Wave({10.0, 20.0, 35.0}),
                      Ramp(60.0, 0.3)}));
  view.ExecutePgf();
  EXPECT_TRUE(services->boxes.empty());

  std::vector<double> expected;
  auto ramp = [&](double from, double to, int points) {
    // A point shows the voltage at the end of its interval: from 0 to 40 mV in 5 points gives 8,
    // 16, 24, 32 and 40.
    for (int j = 1; j <= points; ++j) expected.push_back(channel.Current(from + (to - from) * j / points, 0.5));
  };
  ramp(-80.0, -40.0, 10);
  for (int j = 0; j < 10; ++j) expected.push_back(0.0);
  ramp(0.0, 40.0, 5);
  for (double sample : {10.0, 20.0, 35.0}) expected.push_back(channel.Current(sample, 0.5));
  // The last ramp starts from 35 mV, the final sample of the wave.
  ramp(35.0, 60.0, 3);
  ExpectCurrents(Row(0, static_cast<int>(expected.size())), expected, 1e-6, 1);
  EXPECT_EQ(document.pRecording->Series->Sweeps->Points, 31);
}

TEST_F(ExecutePgf, AWaveHoldsEachSampleForOneSampleInterval) {
  Select(Stimulation({Hold(0.5), Wave({-40.0, 0.0, 40.0, 20.0}), Hold(0.3)}));
  view.ExecutePgf();
  // The holds of 0.5 and 0.3 ms give 5 and 3 points and the wave one per sample, 12 in all. The
  // channel relaxes from one wave sample to the next instead of starting anew.
  const std::vector<double> expected =
      StepCurrents(channel, -80.0, {{-80.0, 5}, {-40.0, 1}, {0.0, 1}, {40.0, 1}, {20.0, 1}, {-80.0, 3}});
  ExpectCurrents(Row(0, 12), expected, 1e-9, 1);
}

TEST_F(ExecutePgf, ASineIsIntegratedAroundTheSegmentVoltage) {
  channel.za = channel.zb = 0.0;
  UseChannel();
  Select(Stimulation({Sine(-20.0, 2.0, 30.0, 250.0)}, 0.1));
  view.ExecutePgf();
  std::vector<double> expected;
  for (int j = 1; j <= 20; ++j) {
    const double t = j * kDt;
    // The 2 ms hold half a period of 250 Hz. At the tenth point, after 1 ms, the sine is 1 and the
    // voltage is -20 + 30 = 10 mV.
    expected.push_back(channel.Current(-20.0 + 30.0 * std::sin(2.0 * M_PI * 250.0 * t), 0.5));
  }
  ExpectCurrents(Row(0, 20), expected, 1e-6, 1);
}

TEST_F(ExecutePgf, ASwitchRelaxesTowardTheSegmentVoltageAndEverySweepStartsAnew) {
  // The alternative opening rate is ten times the rate; the switch comes
  // 15 ms into the sweep, in the middle of the step.
  Model& model = *document.model;
  model.UseAltParam[0] = 1;
  model.A[64] = 10.0 * channel.a0;
  Settings().SwitchParams = 1;
  Settings().TSwitchToAlt = 15.0;
  // Far beyond the 30 ms of a sweep, so the alternative rate holds until the sweep ends.
  Settings().TSwitchBack = 1000.0;
  Select(VeStimulation::CreateDefault());
  frame.pStimList->NumberSweeps = 2;
  view.ExecutePgf();
  EXPECT_TRUE(services->boxes.empty());

  TwoStateChannel alt = channel;
  alt.a0 = 10.0 * channel.a0;
  for (int i = 0; i < 2; ++i) {
    const double V = 100.0 - 20.0 * i;
    // The first part lasts 10 ms and 50 points of the step another 5 ms, which is where the switch
    // falls. Each sweep begins with the normal rates again, although the one before ended on the
    // alternative.
    std::vector<double> expected = StepCurrents(channel, -80.0, {{-80.0, 100}, {V, 50}});
    // The open probability at the moment of the switch. It carries over unchanged, and just the
    // rates differ from here on.
    double p = channel.POpenAfter(V, channel.POpenAfter(-80.0, channel.POpen(-80.0), 100 * kDt), 50 * kDt);
    for (int j = 1; j <= 50; ++j) expected.push_back(alt.Current(V, alt.POpenAfter(V, p, j * kDt)));
    p = alt.POpenAfter(V, p, 50 * kDt);
    for (int j = 1; j <= 100; ++j) expected.push_back(alt.Current(-80.0, alt.POpenAfter(-80.0, p, j * kDt)));
    ExpectCurrents(Row(i, 300), expected, 1e-9, i + 1);
  }
  // The switch is still set once the run is over.
  EXPECT_EQ(model.UseAltArray, 1);
}

TEST_F(ExecutePgf, RefusalsComeBeforeAnythingIsDrawn) {
  struct Case {
    const char* message;
    void (*arrange)(ProtocolSetup&);
  };
  // Each entry spoils one thing in a setup that would otherwise run, so the message can be put
  // down to that.
  const Case cases[] = {
      {"Model not ready", [](ProtocolSetup& f) { f.document.model = std::make_unique<Model>(); }},
      {"SelectedStimIndex <0", [](ProtocolSetup& f) { f.frame.PgfCurrentSeq = -1; }},
      {"SelectedStimIndex too large", [](ProtocolSetup& f) { f.frame.PgfCurrentSeq = 1; }},
      {"SelectedStimIndex too large", [](ProtocolSetup& f) { f.Select(nullptr); }},
      {"No stim segments", [](ProtocolSetup& f) { f.Select(new VeStimulation); }},
      {"dt too small", [](ProtocolSetup& f) { f.Select(Stimulation({Hold(1.0)}, 1e-28)); }},
      {"all durations are 0", [](ProtocolSetup& f) { f.Select(Stimulation({Hold(0.0), Step(20.0, 0.0)})); }},
  };
  for (const Case& c : cases) {
    ProtocolSetup f;
    f.Select(VeStimulation::CreateDefault());
    // A recording is in place beforehand, so that finding none afterwards shows that even a
    // refused run discards the old one.
    f.document.pRecording = std::make_unique<RecordingRoot>();
    c.arrange(f);
    f.view.ExecutePgf();
    ASSERT_EQ(f.BoxTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(f.services->boxes[0].caption, "Sorry");
    EXPECT_TRUE(f.window.contexts.empty()) << c.message;
    EXPECT_EQ(f.document.pRecording, nullptr) << c.message;
  }

  // A negative duration is reported by two boxes in a row, which the table, with its one message
  // per case, cannot express.
  ProtocolSetup f;
  f.Select(Stimulation({Hold(1.0), Step(0.0, -1.0)}));
  f.view.ExecutePgf();
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{
                              "negative time",
                              "Error in getting max time for this protocol - probably there are negative times"}));
}

TEST_F(ExecutePgf, NoSweepsRecordNothing) {
  Select(VeStimulation::CreateDefault());
  view.ExecutePgf();
  ASSERT_EQ(SeriesCount(), 1);

  // Under the vary driver the series accumulate; a run without sweeps
  // appends none.
  view.VaryStepping = 1;
  view.ExecutePgf();
  EXPECT_EQ(SeriesCount(), 2);
  frame.pStimList->NumberSweeps = 0;
  view.ExecutePgf();
  EXPECT_EQ(SeriesCount(), 2);
  EXPECT_TRUE(services->boxes.empty());

  // Outside it every run starts a new recording.
  view.VaryStepping = 0;
  // The number of sweeps is still 0, so the new recording replaces the two series and stays
  // without any.
  view.ExecutePgf();
  EXPECT_EQ(SeriesCount(), 0);
}

TEST_F(ExecutePgf, OnlyTheDrawingPassOfAnAutoscaledRunRecords) {
  Select(VeStimulation::CreateDefault());
  // A measuring pass still obtains a device context but makes no calls on it, and it leaves no
  // series.
  view.MeasurePass = 1;
  view.ExecutePgf();
  view.MeasurePass = 0;
  EXPECT_EQ(SeriesCount(), 0);
  ASSERT_EQ(window.contexts.size(), 1u);
  EXPECT_TRUE(window.Last().calls.empty());

  Settings().UseFixedScale = 0;
  // The callback runs once per pass. A single series afterwards shows that the measuring pass
  // added none.
  RunTwoPass(view, Settings(), [this](bool) {
    view.ExecutePgf();
    return true;
  });
  EXPECT_EQ(SeriesCount(), 1);
  double low = 0.0, high = 0.0;
  for (int i = 0; i < 5; ++i)
    for (double I : Row(i, 300)) {
      low = std::min(low, I);
      high = std::max(high, I);
    }
  // The holding current at the start of each sweep is part of the range.
  EXPECT_DOUBLE_EQ(view.YMin, low);
  EXPECT_DOUBLE_EQ(view.YMax, high);
}

TEST_F(ExecutePgf, AllStatesSpreadsTheIntegratedGroupsOverTheirMembers) {
  // Two closed states in fast equilibrium (half each) and an open state:
  // P(O) = (a / 2) / (a / 2 + b) = 1/2 with voltage-independent rates.
  document.model = BuildKineticModel({"0", "0", "A[4]*(V-A[5])"},
                                     Join({Link(0, 1, "1", "1", 1), Link(1, 2, "1000", "500")}));
  document.model->A[4] = 10.0;
  document.model->UpdateAfterChange();
  ASSERT_TRUE(document.model->IsReady());
  // The two closed states in fast equilibrium count as one, which leaves two groups to integrate
  // for three states.
  ASSERT_EQ(document.model->GetNEffectiveStates(), 2);
  Settings().AllStates = 1;
  Select(Stimulation({Ramp(20.0, 1.0)}));
  view.ExecutePgf();
  EXPECT_TRUE(services->boxes.empty());

  std::vector<double> expected;
  // The ramp climbs from -80 to 20 mV in 10 mV steps. At its end the current is 10 * 20 * 0.5 =
  // 100 pA.
  for (int j = 1; j <= 10; ++j) expected.push_back(10.0 * (-80.0 + 100.0 * j / 10) * 0.5);
  ExpectCurrents(Row(0, 10), expected, 1e-6, 1);
  // Each drawn step records the probabilities of the three states.
  const auto rows = TableRows(frame.ResultText);
  ASSERT_EQ(rows.size(), 11u);
  for (int k = 0; k < 10; ++k) {
    ASSERT_EQ(rows[k].size(), 3u) << k;
    // The closed group holds 1/2, split evenly between its two members because their rates are
    // equal.
    EXPECT_NEAR(rows[k][0], 0.25, 1e-6) << k;
    EXPECT_NEAR(rows[k][1], 0.25, 1e-6) << k;
    EXPECT_NEAR(rows[k][2], 0.5, 1e-6) << k;
  }
}
