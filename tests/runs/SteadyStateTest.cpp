/*
 * Runs the steady-state sweep over voltage and compares its table, pixels and messages with the
 * closed formulas of a two-state channel. GoSteadyState goes through the two-pass helper, which
 * runs the sweep twice when the scale is not fixed and copies the result text to the clipboard;
 * the export test instead calls the view directly between BeginExport and EndExport. Lines and
 * texts are gathered from all recorded device contexts, so the checks do not depend on which pass
 * drew them. The last test leaves out the sweep and calls the drawers for a single step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/NumberText.h"
#include "runs/TwoPass.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
struct SteadyStateRun : PlotViewFixture, ::testing::Test {
  TwoStateChannel channel;
  // The values the sweep visits with the settings below, -100 to 100 in steps of 50. Change them
  // together with VLeft, Vright and dV, since the tests index this list by row.
  const std::vector<double> voltages = {-100.0, -50.0, 0.0, 50.0, 100.0};

  SteadyStateRun() {
    document.model = channel.Build();
    Settings().VLeft = -100.0;
    Settings().Vright = 100.0;
    Settings().dV = 50.0;
    // State codes count from 1, so 2 is the open state, the second of the channel; 0 leaves a
    // curve out. This one curve adds the third column of the table.
    Settings().PCode[0] = 2;
    Settings().PCode[1] = Settings().PCode[2] = Settings().PCode[3] = 0;
  }

  void GoSteadyState() {
    RunTwoPassCopyingResultText(view, frame, [this] { view.SteadyState(); });
  }

  // The line calls of all device contexts handed out, with their pens' colours.
  std::vector<std::pair<std::string, COLORREF>> Lines() const {
    // Each line becomes the text "x1 y1 x2 y2" paired with its pen colour, the form that HasLine
    // builds for its search.
    std::vector<std::pair<std::string, COLORREF>> lines;
    for (const auto& dc : window.contexts)
      for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::LineTo))
        lines.emplace_back(std::to_string(call.points[0].x) + " " + std::to_string(call.points[0].y) + " " +
                               std::to_string(call.points[1].x) + " " + std::to_string(call.points[1].y),
                           call.state.pen.Color());
    return lines;
  }

  // The match is exact to the pixel and depends on direction: the start point comes first, as the
  // sweep draws from the lower voltage to the higher.
  bool HasLine(int x1, int y1, int x2, int y2, COLORREF color) const {
    const std::string text =
        std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2);
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), std::make_pair(text, color)) != lines.end();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& dc : window.contexts)
      for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::TextOut)) texts.push_back(call.text);
    return texts;
  }
};

// The pixel row of y on an axis from low to high in the 400-pixel window.
int Row(double y, double low, double high) { return static_cast<int>(400 - (y - low) * 380 / (high - low) - 10); }
}  // namespace

TEST_F(SteadyStateRun, RowsAreTheAnalyticSteadyStatesOfTheStartVoltages) {
  Settings().UseFixedScale = 0;
  GoSteadyState();
  const auto rows = TableRows(frame.ResultText);
  // Five voltages make four steps, and each step writes a row for its start only, so 100 appears
  // in no row.
  ASSERT_EQ(rows.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    const double V = voltages[k];
    ASSERT_EQ(rows[k].size(), 3u) << V;
    EXPECT_EQ(rows[k][0], V);
    EXPECT_NEAR(rows[k][1], channel.Current(V, channel.POpen(V)), SixDigits(channel.Current(V, channel.POpen(V))));
    EXPECT_NEAR(rows[k][2], channel.POpen(V), SixDigits(channel.POpen(V))) << V;
  }
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  EXPECT_EQ(services->clipboardWrites[0], frame.ResultText);
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(window.Outstanding(), 0);
}

TEST_F(SteadyStateRun, CurvesLieWhereTheCurrentsAndTimeConstantsAre) {
  Settings().UseFixedScale = 0;
  GoSteadyState();
  // The limits start beyond any real value so that the first voltage replaces them. Time constants
  // are compared as logarithms because their panel has a logarithmic axis.
  double iMin = 1e300, iMax = -1e300, logMin = 1e300, logMax = -1e300;
  for (double V : voltages) {
    iMin = std::min(iMin, channel.Current(V, channel.POpen(V)));
    iMax = std::max(iMax, channel.Current(V, channel.POpen(V)));
    logMin = std::min(logMin, std::log(channel.Tau(V)));
    logMax = std::max(logMax, std::log(channel.Tau(V)));
  }
  const COLORREF black = RGB(0, 0, 0), red = RGB(255, 0, 0);
  for (int k = 0; k < 4; ++k) {
    const double V1 = voltages[k], V2 = voltages[k + 1];
    // The left panel spans 5% to 45% of the 1000 pixels, the right one 50% to 90%.
    const int x1 = static_cast<int>(2 * V1 + 250), x2 = static_cast<int>(2 * V2 + 250);
    // Panel x is 2 V + 250, so -100 lies at 50 and 100 at 450. Row puts the highest value at 10
    // and the lowest at 390.
    const double I1 = channel.Current(V1, channel.POpen(V1)), I2 = channel.Current(V2, channel.POpen(V2));
    EXPECT_TRUE(HasLine(x1, Row(I1, iMin, iMax), x2, Row(I2, iMin, iMax), black)) << V1;
    // The open probability shares the axis of the current and does not widen it, hence iMin and
    // iMax here too.
    EXPECT_TRUE(HasLine(x1, Row(channel.POpen(V1), iMin, iMax), x2, Row(channel.POpen(V2), iMin, iMax), red)) << V1;
    // The right panel has the same width and starts at 500 instead of 50, hence the shift by 450.
    EXPECT_TRUE(HasLine(x1 + 450, Row(std::log(channel.Tau(V1)), logMin, logMax), x2 + 450,
                        Row(std::log(channel.Tau(V2)), logMin, logMax), red))
        << V1;
  }
  const std::vector<std::string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "min = " + NumberText(iMin, 5) + "; max = " + NumberText(iMax, 5)),
            texts.end());
  // The label shows the time constant itself, not the logarithm used to place it.
  EXPECT_NE(std::find(texts.begin(), texts.end(), NumberText(std::exp(logMin), 4)), texts.end());
}

TEST_F(SteadyStateRun, EachExportKindTakesItsOwnRows) {
  Settings().UseFixedScale = 1;
  // Choice 4 exports the time constants, choice 2 further down the steady states. Rows of the
  // chosen kind go to the export instead of their usual place.
  program.ExportChoice = 4;
  ASSERT_TRUE(view.BeginExport());
  view.SteadyState();
  // The run leaves the export open; it is EndExport that puts the rows on the clipboard.
  EXPECT_EQ(view.Exporting, 1);
  view.EndExport();
  // The time constants go to the export, ended by an empty row; the steady states to the result text.
  auto rows = TableRows(services->clipboardWrites.back());
  ASSERT_EQ(rows.size(), 5u);
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(rows[k].size(), 2u);
    EXPECT_EQ(rows[k][0], voltages[k]);
    EXPECT_NEAR(rows[k][1], channel.Tau(voltages[k]), SixDigits(channel.Tau(voltages[k])));
  }
  EXPECT_TRUE(rows[4].empty());
  EXPECT_EQ(TableRows(frame.ResultText).size(), 4u);

  // The rows of the first run would otherwise still be here and hide whether the second run adds
  // any.
  frame.ResultText.clear();
  program.ExportChoice = 2;
  ASSERT_TRUE(view.BeginExport());
  view.SteadyState();
  view.EndExport();
  rows = TableRows(services->clipboardWrites.back());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3][0], 50.0);
  EXPECT_NEAR(rows[3][2], channel.POpen(50.0), SixDigits(channel.POpen(50.0)));
  EXPECT_EQ(frame.ResultText, "");
}

TEST_F(SteadyStateRun, ARefusedRunDrawsAndWritesNothing) {
  struct Case {
    bool ready;
    double dV;
    std::string message;
  };
  // The step must be positive and also not vanishingly small: 1e-20 is above 0 and still refused.
  for (const Case& c : {Case{false, 50.0, "Model not ready"}, Case{true, 0.0, "dV too small"},
                        Case{true, -1.0, "dV too small"}, Case{true, 1e-20, "dV too small"}}) {
    if (!c.ready) document.model = std::make_unique<Model>();
    Settings().dV = c.dV;
    Settings().UseFixedScale = 0;
    services->boxes.clear();
    GoSteadyState();
    // With a free scale both passes run and each one reports the refusal.
    ASSERT_EQ(services->boxes.size(), 2u) << c.message;
    EXPECT_EQ(services->boxes[0].text, c.message);
    EXPECT_EQ(services->boxes[0].caption, "Sorry");
    EXPECT_TRUE(window.contexts.empty());
    EXPECT_EQ(frame.ResultText, "");
    EXPECT_TRUE(services->clipboardWrites.empty());
    // The first case has replaced the model by an empty one; the next cases need the channel back
    // to reach the check of dV.
    document.model = channel.Build();
  }
}

// A third state joined by new rates whose parameters are still 0: no rate
// leads to it, and it is a closed group beside the other two.
TEST_F(SteadyStateRun, AStateNoRateLeadsToIsNamedInTheRefusal) {
  auto model = BuildKineticModel({"0", "A[4]*(V-A[5])", "0"},
                                 Join({Link(0, 1, "A[0]*EXP(A[1]*V/25)", "A[2]*EXP(-A[3]*V/25)"),
                                       Link(1, 2, "A[6]", "A[7]")}));
  // Copies the six parameters of the channel, A[0] to A[5]; A[6] and A[7], the rates to and from
  // the third state, are left alone.
  for (int i = 0; i < 6; ++i) model->A[i] = document.model->A[i];
  ASSERT_TRUE(model->SetStateLabel(2, "B"));
  model->UpdateAfterChange();
  document.model = std::move(model);
  GoSteadyState();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "No rate leads to the state B, so the model has no steady state");
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
  EXPECT_TRUE(window.contexts.empty());
  EXPECT_EQ(frame.ResultText, "");

  // Once the state can be left and entered the run goes on.
  services->boxes.clear();
  // A[6] is the rate into B and A[7] the rate out of it.
  document.model->A[6] = 1.0;
  document.model->A[7] = 2.0;
  document.model->UpdateAfterChange();
  GoSteadyState();
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_NE(frame.ResultText, "");
}

// A start above the end is not an error: the sweep has no values, so the run shows no message and
// draws just the frames.
TEST_F(SteadyStateRun, AReversedRangeWritesNoRowAndDrawsNoCurve) {
  Settings().VLeft = 100.0;
  Settings().Vright = -100.0;
  Settings().UseFixedScale = 1;
  GoSteadyState();
  EXPECT_EQ(frame.ResultText, "");
  // The current is drawn in black like the frames, so the colour rules out only the probability
  // and time constant curves; the count of 8, four edges for each panel, rules out the current.
  for (const auto& [line, color] : Lines()) EXPECT_EQ(color, RGB(0, 0, 0)) << line;
  EXPECT_EQ(Lines().size(), 8u);  // the two frames
}

TEST_F(SteadyStateRun, AVoltageIndependentModelDrawsFlatLinesInTheMiddle) {
  document.model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "2"));
  document.model->UpdateAfterChange();
  Settings().PCode[0] = 0;
  Settings().UseFixedScale = 0;
  GoSteadyState();
  // Every current is 0 and every time constant 1/3: both ranges are empty
  // and widened around their one value, which lies in the middle row.
  int sloping = 0;
  for (const auto& dc : window.contexts)
    for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::LineTo)) {
      // This holds for the frames as well: their edges follow the lowest and highest value, which
      // are the same here, so they fall together at 400 - 190 - 10 = 200.
      EXPECT_EQ(call.points[0].y, 200);
      EXPECT_EQ(call.points[1].y, 200);
      // Counts the lines that have a width; the side edges of the frames have shrunk to points and
      // are left out.
      if (call.points[0].x != call.points[1].x) ++sloping;
    }
  // The frames' lower and upper edges, the current twice per step and the time constant.
  EXPECT_EQ(sloping, 4 + 4 * 2 + 4);
  const std::vector<std::string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "min = 0.; max = 0."), texts.end());
}

TEST_F(SteadyStateRun, ComplexEigenvaluesAreReportedOnThePlot) {
  // A cycle that runs one way only, with all rates 1, has the eigenvalues 0 and -3/2 +- i
  // sqrt(3)/2. The run is not refused; the notice is written into the plot.
  document.model = BuildKineticModel({"0", "0", "0"}, {{0, 1, "1"}, {1, 2, "1"}, {2, 0, "1"}});
  document.model->UpdateAfterChange();
  Settings().UseFixedScale = 1;
  GoSteadyState();
  const std::vector<std::string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ATTENTION   *****   COMPLEX EIGENVALUES FOUND *****  "),
            texts.end());
}

// Both drawers draw the current, then the probability curves, then the current again, so the pen
// must return to black after a coloured curve.
TEST(StepDrawers, ThePenOfTheCurrentComesBackWhicheverCurvesAreDrawn) {
  struct Case {
    const char* drawer;
    bool steady;
  };
  for (const Case& c : {Case{"steady state", true}, Case{"time course", false}}) {
    PlotViewFixture fixture;
    fixture.document.model = TwoStateChannel().Build();
    fixture.Settings().PCode[0] = 0;
    // The second curve slot draws in green. It shows state 2, whose probability goes from 0.25 to
    // 0.5 in this step.
    fixture.Settings().PCode[1] = 2;
    fixture.Settings().PCode[2] = fixture.Settings().PCode[3] = 0;
    PlotRun run(fixture.view);
    const double p1[2] = {0.75, 0.25}, p2[2] = {0.5, 0.5};
    if (c.steady)
      fixture.view.DrawSteadyStateStep(-10.0, 10.0, 0.2, 0.4, p1, p2);
    else
      fixture.view.DrawTimeCourseStep(1.0, 2.0, 4.0, 0.2, 0.4, p1, p2);
    const auto lines = fixture.window.Last().CallsOf(RecordingDC::Kind::LineTo);
    ASSERT_EQ(lines.size(), 3u) << c.drawer;
    EXPECT_EQ(lines[0].state.pen.Color(), RGB(0, 0, 0)) << c.drawer;
    EXPECT_EQ(lines[1].state.pen.Color(), RGB(0, 255, 0)) << c.drawer;
    EXPECT_EQ(lines[2].state.pen.Color(), RGB(0, 0, 0)) << c.drawer;
    // The same starting height shows that the third line is the current again and not another
    // curve.
    EXPECT_EQ(lines[2].points[0].y, lines[0].points[0].y) << c.drawer;
    // The result row holds what the step records of its start: V and I, or only the sum.
    EXPECT_EQ(fixture.frame.ResultText, c.steady ? "-10. \t0.2 \t0.25 \r\n" : "0.25 \r\n") << c.drawer;
  }
}
