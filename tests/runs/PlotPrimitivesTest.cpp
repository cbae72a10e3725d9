/*
 * Checks how the plot view turns values into pixels and how it takes and returns device contexts.
 * The mapping tests use a client rectangle set by hand and compare exact pixels, including empty
 * ranges, infinities and NaN. The remaining tests count the contexts handed out by the fake
 * window, which must all be released once a call or the outermost run has ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runs/PixelMapping.h"
#include "tests/runs/PlotFakes.h"

namespace {
struct PlotPrimitives : PlotViewFixture, ::testing::Test {
  // Set directly because the mapping tests start no run; the size differs from the fake window's
  // 1000 x 400.
  PlotPrimitives() { view.ClientRect = {0, 0, 997, 401}; }
};
}  // namespace

TEST_F(PlotPrimitives, YAxisEndsLieTenPixelsInside) {
  EXPECT_EQ(view.YToPixel(-3.0, -3.0, 5.0), 391);
  EXPECT_EQ(view.YToPixel(5.0, -3.0, 5.0), 10);
  // Halfway up: 391 - 0.5 x 381 = 200.5, cut to 200.
  EXPECT_EQ(view.YToPixel(1.0, -3.0, 5.0), 200);
  // A scale factor stretches from the lower end.
  Settings().Scalep = 0.5;
  EXPECT_EQ(view.YToPixel(5.0, -3.0, 5.0), 200);
}

TEST_F(PlotPrimitives, DegenerateYRangesAreWidened) {
  // An empty range puts its value in the middle of the plot.
  EXPECT_EQ(view.YToPixel(2.0, 2.0, 2.0), 200);
  EXPECT_EQ(view.YToPixel(0.0, 0.0, 0.0), 200);
  // The range a measuring pass leaves when it found nothing maps as 0..1.
  EXPECT_EQ(view.YToPixel(0.0, kUntouchedScanMin, kUntouchedScanMax), 391);
  EXPECT_EQ(view.YToPixel(1.0, kUntouchedScanMin, kUntouchedScanMax), 10);
}

TEST_F(PlotPrimitives, ValuesThatAreNotFiniteStayInsideThePixelRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Pixels grow downwards, so plus infinity ends at the negative limit.
  EXPECT_EQ(view.YToPixel(inf, 0.0, 1.0), -static_cast<int>(kPixelLimit));
  EXPECT_EQ(view.YToPixel(-inf, 0.0, 1.0), static_cast<int>(kPixelLimit));
  EXPECT_EQ(view.YToPixel(nan, 0.0, 1.0), 0);
  // The quotient overflows to infinity and is limited in the same way.
  EXPECT_EQ(view.YToPixel(1e300, 0.0, 1e-300), -static_cast<int>(kPixelLimit));
  EXPECT_EQ(view.VoltageToPixel(nan), 0);
  // Truncation goes towards zero; rounding down would give -3.
  EXPECT_EQ(TruncToPixel(-2.7), -2);
  EXPECT_EQ(TruncToPixel(2.7), 2);
}

TEST_F(PlotPrimitives, AxesCoverTheirShareOfTheWidth) {
  // right = 997, voltages -100..100 mV, concentrations 0.1..20.
  struct Case {
    const char* name;
    int (PlotView::*map)(double) const;
    double low;
    double high;
    int atLow;
    int atHigh;
  };
  // The pixels are shares of 997 with the fraction cut off. The left axes run from 5% to 45%
  // (49.85 and 448.65), the right half from 50% to 90%, and the thirds start at 1%, 33% and 65%
  // with a width of 31%.
  const Case cases[] = {
      {"VoltageToPixel", &PlotView::VoltageToPixel, -100.0, 100.0, 49, 448},
      {"VoltageToPixelThird1", &PlotView::VoltageToPixelThird1, -100.0, 100.0, 9, 319},
      {"VoltageToPixelThird2", &PlotView::VoltageToPixelThird2, -100.0, 100.0, 329, 638},
      {"VoltageToPixelThird3", &PlotView::VoltageToPixelThird3, -100.0, 100.0, 648, 957},
      {"VoltageToPixelRightHalf", &PlotView::VoltageToPixelRightHalf, -100.0, 100.0, 498, 897},
      {"ConcentrationToPixel", &PlotView::ConcentrationToPixel, 0.1, 20.0, 49, 448},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((view.*c.map)(c.low), c.atLow) << c.name;
    EXPECT_EQ((view.*c.map)(c.high), c.atHigh) << c.name;
  }
  // Linear in between: the middle of the voltage range lies at 25% of the width.
  EXPECT_EQ(view.VoltageToPixel(0.0), 249);
  // 10.05 is the middle of 0.1 and 20, so it shares the pixel of 0 mV.
  EXPECT_EQ(view.ConcentrationToPixel(10.05), 249);
}

TEST_F(PlotPrimitives, AnEmptyVoltageRangeIsWidened) {
  // The single value lands in the middle of each axis: 25% of 997 is 249, and 70% is 697.
  Settings().VLeft = Settings().Vright = -40.0;
  EXPECT_EQ(view.VoltageToPixel(-40.0), 249);
  EXPECT_EQ(view.VoltageToPixelRightHalf(-40.0), 697);
  // Zero is a case of its own, as widening by a share of the value would leave the range empty.
  Settings().c1 = Settings().c2 = 0.0;
  EXPECT_EQ(view.ConcentrationToPixel(0.0), 249);
}

TEST_F(PlotPrimitives, ClearFillsTheClientAreaWithTheDefaultBrush) {
  view.ClearWindow();
  ASSERT_EQ(window.contexts.size(), 1u);
  EXPECT_EQ(window.Outstanding(), 0);
  const auto fills = window.Last().CallsOf(RecordingDC::Kind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // The rectangle comes from the window, not from the 997 x 401 set in the constructor.
  EXPECT_EQ(fills[0].rect, window.client);
  EXPECT_EQ(fills[0].fill, RGB(255, 255, 255));
}

TEST_F(PlotPrimitives, ComplexEigenvaluesAreAnnouncedOnlyWhenFound) {
  view.WarnComplexEigenvalues(false);
  // Without a finding not even a device context is requested.
  EXPECT_TRUE(window.contexts.empty());
  view.WarnComplexEigenvalues(true);
  ASSERT_EQ(window.contexts.size(), 1u);
  EXPECT_EQ(window.Outstanding(), 0);
  const auto texts = window.Last().CallsOf(RecordingDC::Kind::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "ATTENTION   *****   COMPLEX EIGENVALUES FOUND *****  ");
  EXPECT_EQ(texts[0].points[0], (POINT{50, 10}));
}

TEST_F(PlotPrimitives, ARunHoldsOneDeviceContextAcrossNestedRuns) {
  {
    PlotRun outer(view);
    EXPECT_EQ(view.pModel, &document.DocModel());
    // Starting the run has replaced the rectangle set by the constructor.
    EXPECT_EQ(view.ClientRect, window.client);
    CDC* dc = view.pDC;
    ASSERT_NE(dc, nullptr);
    {
      PlotRun inner(view);
      EXPECT_EQ(view.pDC, dc);
    }
    // The end of the inner run must not release the context, since the outer one still draws with
    // it.
    EXPECT_EQ(view.pDC, dc);
    EXPECT_EQ(window.Outstanding(), 1);
  }
  EXPECT_EQ(window.Outstanding(), 0);
  EXPECT_EQ(view.pDC, nullptr);
}
