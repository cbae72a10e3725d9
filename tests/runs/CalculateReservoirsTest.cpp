#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/util/Keyboard.h"
#include "platform/Keys.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
// The points of the curve drawn in the pen of this colour and width: where
// the pen moved to, then the end of each line.
std::vector<POINT> CurveIn(const RecordingDC& dc, COLORREF colour, int width = 3) {
  std::vector<POINT> points;
  for (const RecordingDC::Call& call : dc.calls) {
    if (call.state.pen.Color() != colour || call.state.pen.Width() != width) continue;
    if (call.kind == RecordingDC::Kind::MoveTo) points = {call.points[0]};
    if (call.kind == RecordingDC::Kind::LineTo) points.push_back(call.points[1]);
  }
  return points;
}

std::vector<std::string> Texts(const RecordingDC& dc) {
  std::vector<std::string> texts;
  for (const RecordingDC::Call& call : dc.CallsOf(RecordingDC::Kind::TextOut)) texts.push_back(call.text);
  return texts;
}

// A channel opening at 2/s and closing at 1/s whatever the concentrations,
// with an open current of 1, and reservoir 0 in parameters 0 (inside) and 1
// (outside) whose flux per transporter is A[2] (ci - co). Three transporters
// between volumes 0.5 and 2 make the difference ci - co decay at the rate
// 3 A[2] (1/0.5 + 1/2) and keep the amount 0.5 ci + 2 co.
struct ReservoirRun : PlotViewFixture, ::testing::Test {
  static constexpr double k = 0.2, rate = 3 * k * (1 / 0.5 + 1 / 2.0), amount = 0.5 * 10.0 + 2.0 * 1.0;

  ReservoirRun() {
    document.model = BuildKineticModel({"0", "A[5]"}, Link(0, 1, "A[3]", "A[4]"));
    Model& m = *document.model;
    m.A[2] = k;
    m.A[3] = 2.0;
    m.A[4] = 1.0;
    m.A[5] = 1.0;
    m.InternalVolume = 0.5;
    m.ExternalVolume = 2.0;
    m.UpdateAfterChange();
    Reservoir& r = m.Reservoirs[0];
    r.Use = r.ShowInside = r.ShowOutside = r.ShowFlux = 1;
    r.InsideIndex = 0;
    r.OutsideIndex = 1;
    r.InitialInside = 10.0;
    r.InitialOutside = 1.0;
    r.FluxString = "A[2]*(A[0]-A[1])";
    Params& s = Settings();
    s.VHold = -40.0;
    s.t0 = 2.0;
    s.dt = 0.05;
    s.NChannels = 3;
  }

  Model& M() { return *document.model; }
  // Inside and outside concentration at time t.
  static double Inside(double t) { return (amount + 2.0 * 9.0 * std::exp(-rate * t)) / 2.5; }
  static double Outside(double t) { return (amount - 0.5 * 9.0 * std::exp(-rate * t)) / 2.5; }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
    return texts;
  }
};
}  // namespace

TEST_F(ReservoirRun, TheDifferenceDecaysAtTheRateOfTheVolumesAndTheAmountIsKept) {
  M().ReservoirOption = 1;
  view.CalculateReservoirs();
  EXPECT_TRUE(services->boxes.empty()) << services->boxes.front().text;
  const ReservoirPlot& store = view.ReservoirStore;
  ASSERT_EQ(store.NPoints, 40);
  ASSERT_EQ(store.Current.size(), 40u);
  EXPECT_TRUE(store.Used[0]);
  EXPECT_FALSE(store.Used[1]);
  EXPECT_TRUE(store.Inside[1].empty());
  EXPECT_EQ(store.TotalTime, 2.0);
  EXPECT_EQ(store.Dt, 0.05);
  EXPECT_EQ(store.HoldingVoltage, -40.0);
  for (int i = 0; i < 40; ++i) {
    const double t = (i + 1) * 0.05, ci = store.Inside[0][i], co = store.Outside[0][i];
    EXPECT_NEAR(ci - co, 9.0 * std::exp(-rate * t), 1e-6) << t;
    EXPECT_NEAR(0.5 * ci + 2.0 * co, amount, 1e-9) << t;
    EXPECT_NEAR(ci, Inside(t), 1e-6) << t;
    EXPECT_NEAR(store.Flux[0][i], k * (ci - co), 1e-12) << t;
    EXPECT_NEAR(store.Current[i], 2.0 / 3.0, 1e-9) << t;
  }

  // One line per step, its time i dt: inside, outside, the current, the flux.
  view.ExportReservoirsToClipboard();
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  const auto rows = TableRows(services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(rows[i].size(), 5u) << i;
    EXPECT_NEAR(rows[i][0], i * 0.05, 1e-12);
    EXPECT_NEAR(rows[i][1], store.Inside[0][i], 5e-8 * store.Inside[0][i]);
    EXPECT_NEAR(rows[i][2], store.Outside[0][i], 5e-8 * store.Outside[0][i]);
    EXPECT_NEAR(rows[i][3], 2.0 / 3.0, 5e-8);
    EXPECT_NEAR(rows[i][4], store.Flux[0][i], 5e-8 * store.Flux[0][i]);
  }
}

TEST_F(ReservoirRun, CalculateDrawsBothPanelsOfTheStoredRun) {
  view.CalculateReservoirs();
  ASSERT_EQ(window.Outstanding(), 0);
  ASSERT_GE(window.contexts.size(), 2u);
  // The run's status line, then the drawing on a fresh context.
  const std::vector<std::string> status = Texts(*window.contexts[0]);
  ASSERT_EQ(status.size(), 80u);
  EXPECT_EQ(status[0], std::string(64, ' '));
  EXPECT_EQ(status[1], " t = 0.; hit 's' to interrupt");
  const RecordingDC& dc = window.Last();
  // 1000 x 400: panels 414 wide from 150 and from 574, rows 5 to 395.
  const std::vector<std::string> strokes = Strokes(dc);
  const std::vector<std::string> frames = {
      "M 150 5", "L 150 5 564 5", "L 564 5 564 395", "L 564 395 150 395", "L 150 395 150 5",
      "M 574 5", "L 574 5 988 5", "L 988 5 988 395", "L 988 395 574 395", "L 574 395 574 5"};
  ASSERT_GE(strokes.size(), frames.size());
  EXPECT_EQ(std::vector<std::string>(strokes.begin(), strokes.begin() + 10), frames);
  const std::vector<std::string> texts = Texts(dc);
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0], "t: 2.");
  EXPECT_EQ(texts[2], "v: -40.");
  EXPECT_EQ(texts[7], "concentrations");
  EXPECT_EQ(texts[8], "current / fluxes");
  // The concentrations span the left panel: the inside starts at the top,
  // the outside at the bottom; the flux falls from the top of the right panel.
  const std::vector<POINT> inside = CurveIn(dc, RGB(0, 0, 153)), outside = CurveIn(dc, RGB(136, 192, 255)),
                           flux = CurveIn(dc, RGB(0, 0, 255));
  ASSERT_EQ(inside.size(), 40u);
  ASSERT_EQ(outside.size(), 40u);
  ASSERT_EQ(flux.size(), 40u);
  EXPECT_EQ(inside[0].x, 150);
  EXPECT_NEAR(inside[0].y, 5, 1);
  EXPECT_EQ(outside[0].y, 395);
  EXPECT_EQ(flux[0].x, 574);
  EXPECT_NEAR(flux[0].y, 5, 1);
  EXPECT_EQ(flux[39].x, 574 + 413);
  EXPECT_EQ(flux[39].y, 395);
  EXPECT_TRUE(CurveIn(dc, RGB(0, 0, 0)).empty());

  // Replot draws the same again.
  view.ReplotReservoirs();
  EXPECT_EQ(Strokes(window.Last()), strokes);
}

TEST_F(ReservoirRun, WithoutAUsedReservoirTheProbabilitiesRunAlone) {
  M().Reservoirs[0].Use = 0;
  M().ReservoirOption = 1;
  Settings().t0 = 1.0;
  Settings().dt = 0.1;
  view.CalculateReservoirs();
  EXPECT_TRUE(services->boxes.empty()) << services->boxes.front().text;
  const ReservoirPlot& store = view.ReservoirStore;
  // Ten steps: counted, not accumulated.
  ASSERT_EQ(store.NPoints, 10);
  for (bool used : store.Used) EXPECT_FALSE(used);
  EXPECT_EQ(CurveIn(window.Last(), RGB(0, 0, 0)).size(), 10u);
  view.ExportReservoirsToClipboard();
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  EXPECT_EQ(services->clipboardWrites[0], "0.\r\n0.1\r\n0.2\r\n0.3\r\n0.4\r\n0.5\r\n0.6\r\n0.7\r\n0.8\r\n0.9\r\n");
}

TEST_F(ReservoirRun, ARefusedReservoirKeepsTheStoredRun) {
  view.CalculateReservoirs();
  ASSERT_EQ(view.ReservoirStore.NPoints, 40);
  // The run left the last concentrations in the parameters.
  const double a0 = M().A[0], a1 = M().A[1];
  ASSERT_LT(a0, 10.0);
  const struct {
    int inside, outside;
    const char* flux;
    const char* message;
    // The index checks come before any parameter is set; a flux that does
    // not compile is found after its concentrations were set.
    bool initialSet;
  } cases[] = {{500, 1, "A[2]*(A[0]-A[1])", "Reservoir parameter index outside 0..499", false},
               {0, -1, "A[2]*(A[0]-A[1])", "Reservoir parameter index outside 0..499", false},
               {0, 1, "A[2]*(A[0]-", "Flux function not valid", true}};
  for (const auto& c : cases) {
    Reservoir& r = M().Reservoirs[0];
    r.InsideIndex = c.inside;
    r.OutsideIndex = c.outside;
    r.FluxString = c.flux;
    services->boxes.clear();
    view.CalculateReservoirs();
    ASSERT_FALSE(services->boxes.empty()) << c.message;
    EXPECT_EQ(services->boxes.back().text, c.message);
    EXPECT_EQ(services->boxes.back().caption, "Alert");
    EXPECT_EQ(view.ReservoirStore.NPoints, 40) << c.message;
    EXPECT_EQ(view.ReservoirStore.Inside[0].size(), 40u) << c.message;
    EXPECT_EQ(M().A[0], c.initialSet ? 10.0 : a0) << c.message;
    EXPECT_EQ(M().A[1], c.initialSet ? 1.0 : a1) << c.message;
  }
}

TEST_F(ReservoirRun, RunsWithoutStepsLeaveNothingToDraw) {
  view.ReplotReservoirs();
  view.ExportReservoirsToClipboard();
  ASSERT_EQ(services->boxes.size(), 2u);
  for (const MessageBoxRequest& box : services->boxes) {
    EXPECT_EQ(box.text, "no points to draw");
    EXPECT_EQ(box.caption, "Alert");
  }
  EXPECT_TRUE(services->clipboardWrites.empty());

  // No duration, and the stop key at the first step.
  Settings().t0 = 0.0;
  services->boxes.clear();
  view.CalculateReservoirs();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"no points to draw"});
  Settings().t0 = 2.0;
  services->PressKey(Keys::Letter('s'));
  services->boxes.clear();
  view.CalculateReservoirs();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"no points to draw"});

  // A step of 0 fails the preparation, which ends the run.
  Settings().dt = 0.0;
  services->boxes.clear();
  view.CalculateReservoirs();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "SampleTime<=0.0 in numericall integrate");
  EXPECT_EQ(view.ReservoirStore.NPoints, 0);
}

TEST_F(ReservoirRun, ANotReadyModelIsRefused) {
  document.model = std::make_unique<Model>();
  view.CalculateReservoirs();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Model not ready");
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
}
