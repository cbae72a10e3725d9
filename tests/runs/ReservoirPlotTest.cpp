/*
 * Checks the two-panel plot of reservoir concentrations and fluxes, from its empty state to
 * drawing and clipboard export. The mapping tests set scales and margins by hand, while the
 * drawing tests let Draw derive them from a stored run of two steps. Results are read as strokes
 * and texts from a recording device context, or as the text written to the scripted clipboard.
 * Several checks rely on the order of the texts and on pen colour and width to tell the parts of
 * the drawing apart.
 */
#include "runs/ReservoirPlot.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/RecordingDC.h"
#include "runs/PixelMapping.h"
#include "tests/runs/PlotFakes.h"

namespace {
// Sets by hand the layout and scales that Draw would otherwise compute, so that mapping and curves
// can be tested alone.
ReservoirPlot DrawnPlot() {
  ReservoirPlot plot;
  plot.LeftMargin = 150;
  plot.Panel2Left = 600;
  plot.PanelBottom = 395;
  plot.CMin = 0.25;
  plot.CScale = 200.0;
  plot.FluxMin = -1.0;
  plot.FluxScale = 190.0;
  plot.XScale = 2.5;
  return plot;
}
}  // namespace

TEST(ReservoirPlot, StartsEmptyWithItsPens) {
  ReservoirPlot plot;
  EXPECT_EQ(plot.NPoints, 0);
  EXPECT_TRUE(plot.Current.empty());
  const COLORREF colours[8] = {RGB(0, 0, 153),   RGB(136, 192, 255), RGB(0, 0, 255), RGB(0, 153, 0),
                               RGB(136, 255, 192), RGB(0, 255, 0),   RGB(0, 0, 0),   RGB(150, 150, 150)};
  for (int k = 0; k < 8; ++k) {
    EXPECT_TRUE(plot.Pens[k].IsCreated());
    EXPECT_EQ(plot.Pens[k].Color(), colours[k]) << k;
    // The seven pens before the grey one are 3 wide. Later tests find the curves by this width and
    // the zero line by the grey colour.
    EXPECT_EQ(plot.Pens[k].Width(), k < 7 ? 3 : 2) << k;
  }
}

TEST(ReservoirPlot, ResetEmptiesEveryCurve) {
  ReservoirPlot plot;
  plot.Current = {1.0, 2.0};
  plot.NPoints = 2;
  // Reservoir 3 stands in for all of them; its three curves and its mark must go together with the
  // shared current.
  plot.Inside[3] = plot.Outside[3] = plot.Flux[3] = {0.5, 0.25};
  plot.Used[3] = true;
  plot.Reset();
  EXPECT_EQ(plot.NPoints, 0);
  EXPECT_TRUE(plot.Current.empty());
  EXPECT_TRUE(plot.Inside[3].empty() && plot.Outside[3].empty() && plot.Flux[3].empty());
  EXPECT_FALSE(plot.Used[3]);
}

TEST(ReservoirPlot, ValuesMapOntoTheirPanelsAxis) {
  const ReservoirPlot plot = DrawnPlot();
  // Concentration: 395 - trunc((0.5 - 0.25) * 200) = 395 - 50.
  EXPECT_EQ(plot.ValueToPixel(0, 0.5), 345);
  // The lower end of the range lies on the bottom edge of the panel.
  EXPECT_EQ(plot.ValueToPixel(0, 0.25), 395);
  // Flux: 395 - trunc(1.5 * 190); the truncation comes before the subtraction.
  EXPECT_EQ(plot.ValueToPixel(1, 0.5), 110);
  // 0.01 x 190 = 1.9 is cut to 1, giving 394; cutting after the subtraction would give 393.
  EXPECT_EQ(plot.ValueToPixel(1, -0.99), 394);
}

TEST(ReservoirPlot, AnInfiniteScaleStaysInsideThePixelRange) {
  ReservoirPlot plot = DrawnPlot();
  plot.CScale = std::numeric_limits<double>::infinity();
  // 0.25 times infinity is limited to the largest pixel distance before it is subtracted.
  EXPECT_EQ(plot.ValueToPixel(0, 0.5), 395 - static_cast<int>(kPixelLimit));
  // Zero times infinity is NaN, which counts as distance 0, so the point stays on the bottom edge.
  EXPECT_EQ(plot.ValueToPixel(0, 0.25), 395);
}

TEST(ReservoirPlot, CurvesRunThroughTheirSteps) {
  const ReservoirPlot plot = DrawnPlot();
  RecordingDC dc;
  plot.DrawCurve(&dc, 0, {});
  EXPECT_TRUE(dc.calls.empty());
  // A single value gives only the starting move and no line.
  plot.DrawCurve(&dc, 0, {0.5});
  EXPECT_EQ(Strokes(dc), (std::vector<std::string>{"M 150 345"}));
  dc.calls.clear();
  plot.DrawCurve(&dc, 1, {0.5, -1.0, 0.0});
  // The steps lie at 600 + trunc(k x 2.5), which is 600, 602 and 605. The flux 0 lies at 395 - 190
  // = 205.
  EXPECT_EQ(Strokes(dc), (std::vector<std::string>{"M 600 110", "L 600 110 602 395", "L 602 395 605 205"}));
}

namespace {
// A stored run of two steps of reservoir 0 on a model whose reservoir 0
// shows all three curves.
struct StoredRun {
  // Declared first, so the scripted services are in place before the other members are built and
  // outlive them.
  ScopedScriptedServices services;
  RunFrame frame;
  Model model;
  ReservoirPlot plot;

  StoredRun() {
    Reservoir& r = model.Reservoirs[0];
    r.Use = r.ShowInside = r.ShowOutside = r.ShowFlux = 1;
    // The time per step, which gives the export its time column of 0 and 0.5.
    plot.Dt = 0.5;
    plot.Current = {1.5, -2.25};
    plot.NPoints = 2;
    plot.Inside[0] = {10.0, 9.5};
    plot.Outside[0] = {1.0, 1.125};
    plot.Flux[0] = {0.25, 0.125};
    plot.Used[0] = true;
  }

  // Keeps the order of drawing, so the tests can pick a label by its index.
  std::vector<std::string> Texts(const RecordingDC& dc) const {
    std::vector<std::string> texts;
    for (const RecordingDC::Call& call : dc.CallsOf(RecordingDC::Kind::TextOut)) texts.push_back(call.text);
    return texts;
  }
};
}  // namespace

TEST(ReservoirPlot, DrawingLaysOutTwoPanelsOfTheWindow) {
  // The panels are 10 pixels apart: 150 + 414 + 10 = 574 and 1 + 72 + 10 = 83. Top and bottom keep
  // 5 pixels each, so a height of 400 leaves 390.
  const struct {
    RECT client;
    int left, width, panel2Left, bottom, height;
  } cases[] = {{{0, 0, 1000, 400}, 150, 414, 574, 395, 390}, {{0, 0, 150, 100}, 1, 72, 83, 95, 90}};
  for (const auto& c : cases) {
    StoredRun run;
    RecordingDC dc;
    run.plot.Draw(c.client, &dc, run.model, run.frame.Settings);
    EXPECT_EQ(run.plot.LeftMargin, c.left);
    EXPECT_EQ(run.plot.PanelWidth, c.width);
    EXPECT_EQ(run.plot.Panel1Right, c.left + c.width);
    EXPECT_EQ(run.plot.Panel2Left, c.panel2Left);
    EXPECT_EQ(run.plot.Panel2Right, c.panel2Left + c.width);
    EXPECT_EQ(run.plot.PanelTop, 5);
    EXPECT_EQ(run.plot.PanelBottom, c.bottom);
    EXPECT_EQ(run.plot.PanelHeight, c.height);
    // Two steps span the panel: the second one lies at width / 1.001.
    EXPECT_DOUBLE_EQ(run.plot.XScale, c.width / 1.001);
  }
}

TEST(ReservoirPlot, ManualFluxRangeDrawsTheZeroLineInTheMiddle) {
  StoredRun run;
  Params& s = run.frame.Settings;
  // Selects the range given by MinFlux and MaxFlux instead of one taken from the stored fluxes.
  s.FluxScaling = 1;
  s.MinFlux = -1.0;
  s.MaxFlux = 1.0;
  RecordingDC dc;
  run.plot.Draw({0, 0, 1000, 400}, &dc, run.model, run.frame.Settings);
  const std::vector<std::string> strokes = Strokes(dc);
  std::vector<std::string> grey;
  // Strokes returns one text per recorded call, so the same index serves both lists.
  for (std::size_t i = 0; i < dc.calls.size(); ++i)
    if (dc.calls[i].state.pen.Color() == RGB(150, 150, 150)) grey.push_back(strokes[i]);
  // At 395 - trunc(1 x 390 / 2), from step 0 to step 2: 574 + trunc(2 x 414 / 1.001).
  EXPECT_EQ(grey, (std::vector<std::string>{"M 574 200", "L 574 200 1401 200"}));
  const std::vector<std::string> texts = run.Texts(dc);
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(texts.size(), 7u);
  EXPECT_EQ(texts[5], "MinFlux: -1.");
  EXPECT_EQ(texts[6], "MaxFlux: 1.");
}

TEST(ReservoirPlot, AConstantConcentrationIsDrawnInsideItsPanel) {
  StoredRun run;
  // Both shown concentrations are constant and equal, so the measured range is empty.
  run.plot.Inside[0] = run.plot.Outside[0] = {2.0, 2.0};
  RecordingDC dc;
  run.plot.Draw({0, 0, 1000, 400}, &dc, run.model, run.frame.Settings);
  // The empty range is widened by a tenth each side: 1.8 to 2.2.
  EXPECT_DOUBLE_EQ(run.plot.CMin, 1.8);
  EXPECT_DOUBLE_EQ(run.plot.CMax, 2.2);
  // 0.2 of 0.4 is half of the 390 pixels. Rounding in 2.0 - 1.8 can move the truncated result by
  // one, hence the tolerance.
  EXPECT_NEAR(run.plot.ValueToPixel(0, 2.0), 395 - 195, 1);
}

TEST(ReservoirPlot, ReservoirsBeyondTheSecondScaleThePlotButAreNotDrawn) {
  StoredRun run;
  Reservoir& third = run.model.Reservoirs[2];
  third.Use = third.ShowInside = 1;
  run.plot.Inside[2] = {100.0, 50.0};
  run.plot.Used[2] = true;
  RecordingDC dc;
  run.plot.Draw({0, 0, 1000, 400}, &dc, run.model, run.frame.Settings);
  const std::vector<std::string> texts = run.Texts(dc);
  ASSERT_GE(texts.size(), 5u);
  // The lowest value is the outside concentration of reservoir 0, the highest comes from reservoir
  // 2.
  EXPECT_EQ(texts[3], "MinC: 1.");
  EXPECT_EQ(texts[4], "MaxC: 100.");
  // Inside, outside and flux of reservoir 0: three curves of two points.
  int curves = 0;
  // Each curve begins with one move, so counting moves made with a pen of width 3 counts the
  // curves.
  for (const RecordingDC::Call& call : dc.calls)
    if (call.kind == RecordingDC::Kind::MoveTo && call.state.pen.Width() == 3) ++curves;
  EXPECT_EQ(curves, 3);
}

TEST(ReservoirPlot, ExportWritesTheShownValuesOfTheReservoirsInUse) {
  StoredRun run;
  run.model.ReservoirOption = 1;
  // Reservoir 3 is in use now but has no stored values; reservoir 1 has
  // stored values but is not in use now.
  Reservoir& fourth = run.model.Reservoirs[3];
  // Outside is left hidden, so this reservoir adds two columns and not three.
  fourth.Use = fourth.ShowInside = fourth.ShowFlux = 1;
  run.plot.Inside[1] = {7.0, 7.0};
  run.plot.Used[1] = true;
  run.plot.ExportToClipboard(run.model);
  ASSERT_EQ(run.services->clipboardWrites.size(), 1u);
  // The columns are time, inside and outside of reservoir 0, the current, the flux of reservoir 0,
  // then inside and flux of reservoir 3. Values that were not stored appear as 0, and the 7 of
  // reservoir 1 does not appear.
  EXPECT_EQ(run.services->clipboardWrites[0],
            "0.\t10.\t1.\t1.5\t0.25\t0.\t0.\r\n"
            "0.5\t9.5\t1.125\t-2.25\t0.125\t0.\t0.\r\n");
}
