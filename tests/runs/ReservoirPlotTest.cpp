#include "runs/ReservoirPlot.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/RecordingDC.h"
#include "runs/PixelMapping.h"
#include "tests/runs/PlotFakes.h"

namespace {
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
    EXPECT_EQ(plot.Pens[k].Width(), k < 7 ? 3 : 2) << k;
  }
}

TEST(ReservoirPlot, ResetEmptiesEveryCurve) {
  ReservoirPlot plot;
  plot.Current = {1.0, 2.0};
  plot.NPoints = 2;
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
  EXPECT_EQ(plot.ValueToPixel(0, 0.25), 395);
  // Flux: 395 - trunc(1.5 * 190); the truncation comes before the subtraction.
  EXPECT_EQ(plot.ValueToPixel(1, 0.5), 110);
  EXPECT_EQ(plot.ValueToPixel(1, -0.99), 394);
}

TEST(ReservoirPlot, AnInfiniteScaleStaysInsideThePixelRange) {
  ReservoirPlot plot = DrawnPlot();
  plot.CScale = std::numeric_limits<double>::infinity();
  EXPECT_EQ(plot.ValueToPixel(0, 0.5), 395 - static_cast<int>(kPixelLimit));
  EXPECT_EQ(plot.ValueToPixel(0, 0.25), 395);
}

TEST(ReservoirPlot, CurvesRunThroughTheirSteps) {
  const ReservoirPlot plot = DrawnPlot();
  RecordingDC dc;
  plot.DrawCurve(&dc, 0, {});
  EXPECT_TRUE(dc.calls.empty());
  plot.DrawCurve(&dc, 0, {0.5});
  EXPECT_EQ(Strokes(dc), (std::vector<std::string>{"M 150 345"}));
  dc.calls.clear();
  plot.DrawCurve(&dc, 1, {0.5, -1.0, 0.0});
  EXPECT_EQ(Strokes(dc), (std::vector<std::string>{"M 600 110", "L 600 110 602 395", "L 602 395 605 205"}));
}
