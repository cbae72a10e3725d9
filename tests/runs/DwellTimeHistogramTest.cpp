#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/PlotView.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"

namespace {
// C1 <-> C2 <-> O with C1 -> C2 = 2, C2 -> C1 = 3, C2 -> O = 4, O -> C2 = 5.
std::unique_ptr<Model> ClosedClosedOpen(const std::string& openCurrent = "1") {
  return BuildKineticModel({"0", "0", openCurrent}, Join({Link(0, 1, "2", "3"), Link(1, 2, "4", "5")}));
}

// The survivor functions of the dwell times, entered from the steady state.
// Open: exp(-5 t). Closed: entered in C2, exp(Q t) of the closed block
// Q = [[-2, 2], [3, -7]] with the eigenvalues -1 and -8 gives
// (4 exp(-t) + 3 exp(-8 t)) / 7.
double OpenSurvivor(double t) { return std::exp(-5.0 * t); }
double ClosedSurvivor(double t) { return (4.0 * std::exp(-t) + 3.0 * std::exp(-8.0 * t)) / 7.0; }

void ExpectPanel(const std::vector<Segment>& lines, std::size_t first, int left, double xmax,
                 double (*survivor)(double)) {
  const double width = 470.0;
  // The frame: bottom, top, left and right edge of y 0 .. 1.
  EXPECT_EQ(lines[first].from.x, left);
  EXPECT_EQ(lines[first].to.x, left + 470);
  EXPECT_EQ(lines[first].from.y, PlotY(0.0, 0.0, 1.0, 400));
  EXPECT_EQ(lines[first + 1].from.y, PlotY(1.0, 0.0, 1.0, 400));
  for (int i = 0; i < 500; i += 25) {
    const Segment& s = lines[first + 4 + i];
    const double t = i * xmax / 500;
    EXPECT_NEAR(s.from.x, t * width / xmax + left, 1.0) << i;
    EXPECT_NEAR(s.from.y, PlotY(survivor(t), 0.0, 1.0, 400), 1.0) << i;
  }
}
}  // namespace

TEST(DwellTimeHistogram, EachSubsetGetsItsPanelWithTheDistributionOfItsDwellTime) {
  PlotViewFixture f;
  f.document.model = ClosedClosedOpen();
  f.view.DwellTimeHistogram();
  ASSERT_TRUE(f.services->boxes.empty());
  ASSERT_EQ(f.window.contexts.size(), 1u);
  const std::vector<Segment> lines = Lines(*f.window.contexts.front());
  ASSERT_EQ(lines.size(), 2u * 504u);
  // Two panels 1000 / 2 pixels apart, each 30 pixels narrower; the longest
  // time constants are 1 and 1 / 5, the time axes three times as long.
  ExpectPanel(lines, 0, 10, 3.0, ClosedSurvivor);
  ExpectPanel(lines, 504, 510, 0.6, OpenSurvivor);
  const std::vector<std::string> texts = Texts(*f.window.contexts.front());
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "States 0, 1");
  EXPECT_EQ(texts[2], "State 2");
  EXPECT_EQ(f.view.HistogramLeft, 510);
  EXPECT_EQ(f.view.HistogramWidth, 470.0);
}

TEST(DwellTimeHistogram, RefusalsSayWhy) {
  struct Case {
    const char* what;
    std::unique_ptr<Model> model;
    int pulses;
    const char* message;
  };
  Case cases[] = {
      {"not ready", BuildKineticModel({"1"}, {}), 1, "Model not ready"},
      {"no pulse", ClosedClosedOpen(), 0, "less than 1 pulse "},
      {"no current", ClosedClosedOpen("0"), 1, "ERROR"},
  };
  for (Case& c : cases) {
    PlotViewFixture f;
    f.document.model = std::move(c.model);
    f.Settings().NPulses = c.pulses;
    f.view.DwellTimeHistogram();
    ASSERT_EQ(f.services->boxes.size(), 1u) << c.what;
    EXPECT_EQ(f.services->boxes[0].text, c.message) << c.what;
    EXPECT_EQ(f.services->boxes[0].caption, "Sorry") << c.what;
  }
}
