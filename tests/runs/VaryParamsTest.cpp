/*
 * Runs the vary driver, which repeats a plot run for each combination of the varied parameter
 * values, and compares it with the exact currents and rates of a two-state channel. A test sets
 * vary entries and box answers, starts one run through the view, then reads the step boxes, the
 * clipboard table, the drawn lines or the scale left in the view. The driver changes the
 * parameters in the model itself, so several tests also check that the old values come back. Tests
 * that need several independent runs build a fresh fixture for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/ProtocolFixture.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
// The vary driver over the two-state channel: the opening factor A[0] and
// the conductance A[4] are the varied parameters.
struct VaryFixture : PlotViewFixture {
  TwoStateChannel channel;

  VaryFixture() {
    document.model = channel.Build();
    Settings().VLeft = -100.0;
    Settings().Vright = 100.0;
    Settings().dV = 50.0;
    Settings().PCode[0] = 2;
    Settings().PCode[1] = Settings().PCode[2] = Settings().PCode[3] = 0;
  }

  void Use(int slot, int index, double low, double high, int steps) {
    // In order: in use, index in A, logarithmic steps, vary the alternative value, the two bounds
    // and the number of steps. Use sets up linear steps of the ordinary value.
    Settings().Vary[slot] = {1, index, 0, 0, low, high, steps};
  }

  std::vector<MessageBoxRequest> StepBoxes() {
    std::vector<MessageBoxRequest> found;
    // The box that ends a step is told from refusals and alerts by its caption.
    for (const MessageBoxRequest& box : services->boxes)
      if (box.caption == "Actual values") found.push_back(box);
    return found;
  }

  int ClearedWindows() const {
    int cleared = 0;
    for (const auto& dc : window.contexts) cleared += static_cast<int>(dc->CallsOf(RecordingDC::Kind::FillRect).size());
    return cleared;
  }

  // Holds after finished, cancelled and refused runs alike, so a driver that returns early must
  // still put these flags back to 0.
  void ExpectFlagsReset() const {
    EXPECT_EQ(view.NoDrawing, 0);
    EXPECT_EQ(view.MeasurePass, 0);
    EXPECT_EQ(view.VaryStepping, 0);
    EXPECT_EQ(view.Exporting, 0);
  }

  // The current of the channel in its steady state at V with A[0] = a0,
  // A[4] = g and A[5] = E.
  double SteadyCurrent(double V, double a0, double g, double E = 0.0) const {
    // Works on a copy, since the tests compare the model's restored parameters with the untouched
    // channel.
    TwoStateChannel changed = channel;
    changed.a0 = a0;
    changed.g = g;
    changed.E = E;
    return changed.Current(V, changed.POpen(V));
  }

  // Whether a line of any context handed out starts at (x, y).
  bool LineStartsAt(int x, int y) const {
    for (const auto& dc : window.contexts)
      for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::LineTo))
        if (call.points[0].x == x && call.points[0].y == y) return true;
    return false;
  }
};

// VaryFixture itself stays free of ::testing::Test, which is abstract, so that tests can also
// create fixtures as local variables, one for each case.
struct VaryRun : VaryFixture, ::testing::Test {};
}  // namespace

TEST_F(VaryRun, StepsComeInOdometerOrderEachEndedByItsBoxAndTheParametersComeBack) {
  Use(0, 0, 0.5, 1.5, 3);
  // The bounds are given from high to low, yet the steps run 10, then 20. The lower slot turns
  // fastest: A[0] goes through its three values for each value of A[4].
  Use(3, 4, 20.0, 10.0, 2);
  // The two Yes answers account for the two cleared windows expected below; No goes on to the next
  // step without clearing.
  services->boxAnswers = {MessageResult::Yes, MessageResult::No, MessageResult::Yes,
                          MessageResult::No,  MessageResult::No, MessageResult::No};
  view.VarySteadyState();

  const auto boxes = StepBoxes();
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[0].text, "a[0] 0.5; a[4] 10.\r\nDo you want to clear the screen?");
  EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNoCancel);
  const std::vector<std::string> steps = {"a[0] 0.5; a[4] 10.", "a[0] 1.; a[4] 10.", "a[0] 1.5; a[4] 10.",
                                          "a[0] 0.5; a[4] 20.", "a[0] 1.; a[4] 20.", "a[0] 1.5; a[4] 20."};
  for (std::size_t k = 0; k < steps.size(); ++k)
    EXPECT_EQ(boxes[k].text.substr(0, boxes[k].text.find('\r')), steps[k]) << k;
  EXPECT_EQ(services->boxes.size(), 6u);
  EXPECT_EQ(ClearedWindows(), 2);

  // Each step's rows lie side by side, with the currents of its parameters.
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  // Four voltages and a closing row: 100 mV, the right end, gets no row of its own. Each step adds
  // three columns, voltage, current and open probability, so six steps make 18.
  const auto rows = TableRows(services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 5u);
  const double voltages[] = {-100.0, -50.0, 0.0, 50.0};
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(rows[r].size(), 18u) << r;
    for (int k = 0; k < 6; ++k) {
      // Step k = 4, for example, has a0 = 0.5 + 0.5 * 1 = 1 and g = 20, which is the fifth text in
      // the list above.
      const double a0 = 0.5 + 0.5 * (k % 3), g = k < 3 ? 10.0 : 20.0;
      const double I = SteadyCurrent(voltages[r], a0, g);
      EXPECT_EQ(rows[r][3 * k], voltages[r]);
      EXPECT_NEAR(rows[r][3 * k + 1], I, SixDigits(I) + 1e-300) << r << " " << k;
    }
  }
  EXPECT_EQ(document.model->A[0], channel.a0);
  EXPECT_EQ(document.model->A[4], channel.g);
  ExpectFlagsReset();
  EXPECT_EQ(window.Outstanding(), 0);
}

TEST_F(VaryRun, SteadyStateTablesAreCombinedSideBySideEndingInARowOfTabs) {
  Use(0, 4, 10.0, 30.0, 3);
  view.VarySteadyState();
  ASSERT_EQ(StepBoxes().size(), 3u);
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  const std::string& table = services->clipboardWrites[0];
  std::vector<std::string> lines;
  // Splits the raw text, as the tabs of the last line matter here. Text after the last line end
  // would be dropped.
  for (std::size_t start = 0, end; (end = table.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(table.substr(start, end - start));
  ASSERT_EQ(lines.size(), 5u);
  // Each single table ends in an empty line; joining three of them side by side leaves just the
  // two tabs between them.
  EXPECT_EQ(lines[4], "\t\t");
  const auto rows = TableRows(table);
  for (int r = 0; r < 4; ++r) {
    const double V = -100.0 + 50.0 * r;
    ASSERT_EQ(rows[r].size(), 9u) << r;
    for (int k = 0; k < 3; ++k) {
      const double I = SteadyCurrent(V, channel.a0, 10.0 + 10.0 * k);
      EXPECT_NEAR(rows[r][3 * k + 1], I, SixDigits(I) + 1e-300) << r << " " << k;
      EXPECT_NEAR(rows[r][3 * k + 2], channel.POpen(V), SixDigits(channel.POpen(V))) << r << " " << k;
    }
  }
}

TEST_F(VaryRun, CancelInTheFirstBoxRestoresTheParametersAndCopiesTheFirstStepOnly) {
  Use(0, 0, 0.5, 1.5, 3);
  Use(1, 4, 10.0, 20.0, 2);
  services->boxAnswers = {MessageResult::Cancel};
  view.VarySteadyState();
  EXPECT_EQ(StepBoxes().size(), 1u);
  EXPECT_EQ(document.model->A[0], channel.a0);
  EXPECT_EQ(document.model->A[4], channel.g);
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  // Only one of the six steps was run, so the rows have three columns and the closing row has no
  // tab.
  const auto rows = TableRows(services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].size(), 3u);
  EXPECT_NEAR(rows[0][1], SteadyCurrent(-100.0, 0.5, 10.0), SixDigits(SteadyCurrent(-100.0, 0.5, 10.0)));
  EXPECT_TRUE(rows[4].empty());
  ExpectFlagsReset();
}

TEST_F(VaryRun, TheDriverRefusesBeforeAnyStep) {
  struct Case {
    const char* what;
    void (*spoil)(VaryFixture&);
    std::string text;     // the one box shown, empty for none
    std::string caption;
  };
  // Each case spoils one thing in a setup that would otherwise run. The last two leave slot 0
  // valid and spoil slot 1, so all entries in use have to be checked before the first step.
  const Case cases[] = {
      {"model not ready", [](VaryFixture& t) { t.document.model = std::make_unique<Model>(); }, "Model not ready",
       "Sorry"},
      {"one effective state",
       [](VaryFixture& t) {
         // The model lists two states and is still refused, so the number of listed states is not
         // what counts.
         t.document.model = BuildKineticModel({"0", "1"}, Link(0, 1, "1", "1", 1));
         t.document.model->UpdateAfterChange();
       },
       "less than 2 states", "Sorry"},
      {"no vary entry in use", [](VaryFixture& t) { t.Settings().Vary[0].Use = 0; }, "", ""},
      {"alternative beyond 63", [](VaryFixture& t) { t.Settings().Vary[1] = {1, 70, 0, 1, 1.0, 2.0, 2}; },
       "The alternative value of a[70] cannot be varied: only a[0] to a[63] have alternative values", "Alert"},
      {"logarithmic from -1", [](VaryFixture& t) { t.Settings().Vary[1] = {1, 9, 1, 0, -1.0, 2.0, 2}; },
       "The logarithmic steps of a[9] need bounds above 0", "Alert"},
  };
  for (const Case& c : cases) {
    VaryFixture t;
    t.Use(0, 0, 0.5, 1.5, 3);
    t.Settings().UseFixedScale = 0;
    t.Settings().ScaleEachRound = 0;
    c.spoil(t);
    // Taken after spoil, which may have replaced the whole model.
    const std::vector<double> before(t.document.model->A, t.document.model->A + MAXPARAMETERS);
    t.view.VarySteadyState();
    if (c.text.empty()) {
      EXPECT_TRUE(t.services->boxes.empty()) << c.what;
    } else {
      ASSERT_EQ(t.services->boxes.size(), 1u) << c.what;
      EXPECT_EQ(t.services->boxes[0].text, c.text) << c.what;
      EXPECT_EQ(t.services->boxes[0].caption, c.caption) << c.what;
    }
    EXPECT_TRUE(t.services->clipboardWrites.empty()) << c.what;
    EXPECT_TRUE(t.window.contexts.empty()) << c.what;
    EXPECT_EQ(std::vector<double>(t.document.model->A, t.document.model->A + MAXPARAMETERS), before) << c.what;
    t.ExpectFlagsReset();
  }
}

TEST_F(VaryRun, TheScaleComesFromTheSettingsAllStepsOrEachStep) {
  // The reversal potential A[5] at -50, 0 and 50 mV: each step has its own
  // range of steady currents.
  const double reversals[] = {-50.0, 0.0, 50.0};
  double low = 1e300, high = 1e-300, lastLow = 1e300, lastHigh = 1e-300;
  for (double E : reversals)
    for (double V = -100.0; V <= 100.0; V += 50.0) {
      const double I = SteadyCurrent(V, channel.a0, channel.g, E);
      low = std::min(low, I);
      high = std::max(high, I);
      if (E != 50.0) continue;
      lastLow = std::min(lastLow, I);
      lastHigh = std::max(lastHigh, I);
    }
  // Makes sure the two autoscaled cases below expect different ranges: the highest current is
  // about 1500 at a reversal of -50 mV, but only about 500 at 50 mV.
  ASSERT_LT(lastHigh, high);
  // A fixed scale wins even when a scale for each round is asked for. Otherwise the view ends with
  // the range of all steps, or with that of the last step alone.
  struct Case {
    int fixed, eachRound;
    double low, high;
  } cases[] = {{1, 1, -500.0, 2000.0}, {0, 0, low, high}, {0, 1, lastLow, lastHigh}};
  for (const Case& c : cases) {
    VaryFixture t;
    t.Use(0, 5, -50.0, 50.0, 3);
    t.Settings().UseFixedScale = c.fixed;
    t.Settings().ScaleEachRound = c.eachRound;
    t.Settings().Ymin = -500.0;
    t.Settings().Ymax = 2000.0;
    t.services->boxAnswers = {MessageResult::No, MessageResult::No, MessageResult::No};
    t.view.VarySteadyState();
    EXPECT_NEAR(t.view.YMin, c.low, 1e-9 * std::fabs(c.low)) << c.fixed << c.eachRound;
    EXPECT_NEAR(t.view.YMax, c.high, 1e-9 * std::fabs(c.high)) << c.fixed << c.eachRound;
    if (c.fixed) {
      // No measuring run scanned a value.
      EXPECT_EQ(t.view.ScanYMin, 1e200);
      EXPECT_EQ(t.view.ScanYMax, -1e200);
    }
    // The last step's segment from -50 mV lies on that scale.
    const int y = PlotY(t.SteadyCurrent(-50.0, channel.a0, channel.g, 50.0), c.low, c.high, 400);
    EXPECT_TRUE(t.LineStartsAt(t.view.VoltageToPixel(-50.0), y)) << c.fixed << c.eachRound << " at y " << y;
  }
}

TEST_F(VaryRun, RunsWithTheirOwnRangeAreScaledFromItOverAllSteps) {
  // Show Rates of the opening rate with its factor A[0] at 0.5, 1 and 2.
  Settings().Vary[0] = {1, 0, 1, 0, 0.5, 2.0, 3};
  Settings().ShowRate[0] = 1;
  Settings().RateFrom[0] = 0;
  Settings().RateTo[0] = 1;
  Settings().Ymin = -2.0;
  Settings().Ymax = 3.0;
  for (int eachRound : {0, 1}) {
    VaryFixture t;
    t.Settings() = Settings();
    t.Settings().UseFixedScale = 0;
    t.Settings().ScaleEachRound = eachRound;
    t.view.VaryShowRates();
    ASSERT_EQ(t.StepBoxes().size(), 3u);
    // The plot's y range stays the settings' one: the run scans none.
    EXPECT_EQ(t.view.YMin, -2.0) << eachRound;
    EXPECT_EQ(t.view.YMax, 3.0) << eachRound;
    // The rates are compared as natural logarithms: ln 0.5 - 4.8 = -5.49 at the lower end and ln 2
    // + 4.8 = 5.49 at the upper. Both settings end on this range, as the last step completes it
    // either way.
    const double lowest = std::log(0.5 * std::exp(channel.za * -100.0 / 25.0));
    const double highest = std::log(2.0 * std::exp(channel.za * 100.0 / 25.0));
    EXPECT_NEAR(t.view.RateLogMin, lowest, 1e-9);
    EXPECT_NEAR(t.view.RateLogMax, highest, 1e-9);
    // Without a scale for each round, the first step is drawn on the range
    // of all steps; with it, on the range of the steps so far.
    const double stepHigh = std::log(0.5 * std::exp(channel.za * 100.0 / 25.0));
    const double y2 = std::log(0.5 * std::exp(channel.za * -50.0 / 25.0));
    // The first step has the lowest rates, so the lower end is the same in both cases. Only the
    // upper end differs: 4.11 from the first step alone, 5.49 from all steps.
    const int expected = PlotY(y2, lowest, eachRound ? stepHigh : highest, 400);
    bool found = false;
    for (const auto& dc : t.window.contexts)
      for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::LineTo))
        found = found || (call.points[1].x == t.view.VoltageToPixelRightHalf(-50.0) && call.points[1].y == expected);
    EXPECT_TRUE(found) << eachRound << " at y " << expected;
  }
}

namespace {
struct VaryPgf : ProtocolSetup, ::testing::Test {};
}  // namespace

TEST_F(VaryPgf, StepsRecordIntoANewRecordingOfOneScale) {
  Select(VeStimulation::CreateDefault());
  document.pRecording = std::make_unique<RecordingRoot>();
  // This series must be gone afterwards: two steps leave two series, whereas appending to the old
  // recording would make three.
  document.pRecording->AppendSeries(new VeSeries);
  Settings().Vary[0] = {1, 4, 0, 0, 10.0, 30.0, 2};
  Settings().UseFixedScale = 0;
  Settings().ScaleEachRound = 0;
  view.VaryPgfExecution();
  EXPECT_EQ(BoxTexts().size(), 2u);
  ASSERT_EQ(SeriesCount(), 2);
  auto* first = static_cast<VeSeries*>(ListObject::GetAt(document.pRecording->Series, 0));
  auto* second = static_cast<VeSeries*>(ListObject::GetAt(document.pRecording->Series, 1));
  // The conductances 10 and 30 give currents of different size, so equal scales show that one
  // scale was found for both steps together.
  EXPECT_EQ(first->ChannelScale[0], second->ChannelScale[0]);
  EXPECT_EQ(document.model->A[4], channel.g);
}

TEST_F(VaryRun, AutocovarianceRangesAccumulateOverAllSteps) {
  // The autocovariance grows with the square of the single-channel current,
  // so doubling the conductance A[4] quadruples the range.
  auto ranges = [this](double highG) {
    VaryFixture t;
    t.Settings() = Settings();
    // With highG equal to channel.g the two bounds coincide, and the driver makes one step of them
    // instead of two equal ones.
    t.Settings().Vary[0] = {1, 4, 0, 0, channel.g, highG, 2};
    t.Settings().UseFixedScale = 0;
    t.Settings().ScaleEachRound = 0;
    t.Settings().NPulses = 2;
    t.Settings().V1 = -80.0;
    t.Settings().V2 = 20.0;
    t.Settings().t0 = 4.0;
    t.Settings().t1 = 5.0;
    t.Settings().t2 = 10.0;
    t.Settings().dt = 0.1;
    t.Settings().Ymin = -2.0;
    t.Settings().Ymax = 3.0;
    t.view.VaryAutocovariance();
    EXPECT_EQ(t.StepBoxes().size(), highG == channel.g ? 1u : 2u);
    // The plot's y range keeps the values of the settings, since this run gathers its range in
    // AcRangeMin and AcRangeMax.
    EXPECT_EQ(t.view.YMin, -2.0);
    EXPECT_EQ(t.view.YMax, 3.0);
    EXPECT_EQ(t.document.model->A[4], channel.g);
    return std::make_pair(t.view.AcRangeMin, t.view.AcRangeMax);
  };
  const auto single = ranges(channel.g);
  const auto both = ranges(2.0 * channel.g);
  ASSERT_GT(single.second, 0.0);
  // The upper end comes from the second step and the lower one still from the first, so the range
  // covers both steps.
  EXPECT_NEAR(both.second, 4.0 * single.second, 1e-9 * single.second);
  EXPECT_NEAR(both.first, single.first, 1e-9 * std::fabs(single.first) + 1e-300);
}
