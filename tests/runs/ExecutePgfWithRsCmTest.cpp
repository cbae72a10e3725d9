#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runs/PlotView.h"
#include "tests/runs/ProtocolFixture.h"

namespace {
// A channel without current behind 2 MOhm and 20 pF: tau = 40 us, sampled
// every 10 us through 1 ms at the holding potential, 1 ms at 0 mV and 1 ms
// back.
struct RsCm : ::testing::Test, ProtocolSetup {
  RsCm() {
    channel.g = 0.0;
    UseChannel();
    Settings().Rs = 2.0;
    Settings().Cm = 20.0;
    Settings().TEquilibrate = 1.0;
    Settings().LeakFunction = "0";
    Select(Stimulation({Hold(1.0), Step(0.0, 1.0), Hold(1.0)}, 0.01));
  }
  static constexpr double tau = 2.0 * 20.0 * 1e-6;
  static constexpr double dt = 1e-5;
};

// The current through the series resistance of the RC circuit (pA) at the
// 300 points, the membrane following each command exponentially.
std::vector<double> TotalCurrents(double hold, double step) {
  std::vector<double> out;
  double vm = hold;
  for (double command : {hold, step, hold}) {
    const double start = vm;
    for (int j = 1; j <= 100; ++j) {
      vm = command + (start - command) * std::exp(-j * RsCm::dt / RsCm::tau);
      out.push_back(1000.0 * (command - vm) / 2.0);
    }
  }
  return out;
}
}  // namespace

TEST_F(RsCm, TheTotalCurrentIsTheCapacitiveTransientOfTheClamp) {
  view.ExecutePgfWithRsCm(false);
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(window.Outstanding(), 0);
  const std::vector<double> expected = TotalCurrents(-80.0, 0.0);
  const std::vector<double> actual = Row(0, 300);
  for (int k = 0; k < 300; ++k) ASSERT_NEAR(actual[k], expected[k], 1e-2) << k;
  EXPECT_NEAR(actual[100], 40000.0 * std::exp(-0.25), 1e-2);

  // Without the capacitive part no current flows.
  Settings().UseRsCmLeak = 0;
  view.ExecutePgfWithRsCm(false);
  for (double I : Row(0, 300)) ASSERT_NEAR(I, 0.0, 1e-9);
}

TEST_F(RsCm, LeakSubtractionCancelsTheTransients) {
  VeStimulation& stim = *frame.pStimList;
  stim.NumberLeaks = 1;
  stim.LeakSize = 0.25;
  stim.LeakHolding = -120.0;
  view.ExecutePgfWithRsCm(false);
  EXPECT_TRUE(services->boxes.empty());

  // The leak pulse from -120 to -100 mV, scaled back by 4, is the pulse's
  // transient, which it leaves at about 0.
  const std::vector<double> expected = TotalCurrents(-80.0, 0.0);
  const std::vector<double> leak = LeakRow(0, 300);
  const std::vector<double> subtracted = Row(0, 300);
  for (int k = 0; k < 300; ++k) {
    ASSERT_NEAR(leak[k], expected[k], 5e-2) << k;
    ASSERT_NEAR(subtracted[k], 0.0, 5e-2) << k;
  }
  EXPECT_EQ(frame.VHold, -120.0);

  ASSERT_EQ(SeriesCount(), 1);
  const VeSeries& series = *document.pRecording->Series;
  ASSERT_NE(series.Stimulation, nullptr);
  EXPECT_EQ(series.Stimulation->NumberLeaks, 1);
  const Sweep& sweep = *series.Sweeps;
  EXPECT_EQ(sweep.LeakFlag, 1);
  ASSERT_NE(sweep.LeakData[0], nullptr);
  // The leak samples carry the scale; the subtracted currents round to 0.
  EXPECT_TRUE(std::abs(sweep.LeakData[0][100]) == 8000 || std::abs(sweep.LeakData[0][100]) == 7999);
  for (int j = 0; j < sweep.Points; ++j) ASSERT_EQ(sweep.Data[0][j], 0) << j;
}

TEST_F(RsCm, TheLeakRunScalesEveryPulseAroundTheLeakHoldingPotential) {
  // The leak current 0.01 pA/mV times the membrane voltage, without the
  // capacitive current: the leak run's currents show its voltages.
  Settings().LeakFunction = "0.01*v";
  Settings().UseRsCmLeak = 0;
  VeStimulation& stim = *frame.pStimList;
  stim.NumberLeaks = 3;
  stim.LeakSize = 0.25;
  stim.LeakHolding = -120.0;
  view.ExecutePgfWithRsCm(false);
  EXPECT_TRUE(services->boxes.empty());
  const std::vector<double> leak = LeakRow(0, 300);
  EXPECT_NEAR(leak[199], 0.01 * -100.0 / 0.25, 1e-3);
  EXPECT_NEAR(leak[299], 0.01 * -120.0 / 0.25, 1e-3);
  const std::vector<double> subtracted = Row(0, 300);
  EXPECT_NEAR(subtracted[199], 0.0 - 0.01 * -100.0 / 0.25, 1e-3);
  EXPECT_NEAR(subtracted[299], 0.01 * -80.0 - 0.01 * -120.0 / 0.25, 1e-3);
}

TEST_F(RsCm, WithoutLeakPulsesThereIsNoLeakRun) {
  VeStimulation& stim = *frame.pStimList;
  stim.LeakSize = 0.0;
  stim.LeakHolding = -120.0;
  frame.AllocSweepBuffers(1, 300);
  frame.LeakData[0][0] = 12345.0;
  view.ExecutePgfWithRsCm(false);
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(frame.LeakData[0][0], 12345.0);
  EXPECT_EQ(frame.VHold, -80.0);
  EXPECT_EQ(document.pRecording->Series->Sweeps->LeakFlag, 0);

  stim.NumberLeaks = 1;
  view.ExecutePgfWithRsCm(false);
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Leak Size must not be 0 with leak pulses"});
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
}
