#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/HiddenMarkov.h"
#include "platform/Keys.h"
#include "tests/data/MeasuredDataFixture.h"
#include "tests/runs/TraceFixture.h"

namespace {
const std::vector<std::int16_t> kChannel{0, 0, 0, -4, -4, -4, 0, 0};  // C C C O O O C C at 1 pA per unit
}  // namespace

TEST(HiddenMarkovCommandsTest, IdealizeGivesANearNoiseFreeTraceItsLevels) {
  TraceFixture f;
  f.UseTwoStateModel(20, 30, -4, 0.05);
  Trace& t = f.Add(kChannel, 1e-12, 1e-4);
  f.view.Idealize();
  EXPECT_TRUE(f.services->boxes.empty());
  ASSERT_TRUE(t.Idealised);
  EXPECT_EQ(f.LevelsOf(t), kChannel);
  EXPECT_EQ(f.window.invalidated, 1);
  // The log-likelihood is that of the forward pass over the same trace.
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(f.document.model.get(), 0, 8, kChannel.data(), 1e-12, 1e-4, 0, nullptr));
  double expected = 0;
  ASSERT_TRUE(engine.LogLikelihood(&expected, false));
  EXPECT_DOUBLE_EQ(t.LogLikelihood, expected);
}

TEST(HiddenMarkovCommandsTest, RefusalsLeaveTheTraceAsItWas) {
  TraceFixture f;
  Trace& empty = f.Add({});
  f.view.Idealize();
  f.view.HMFit();
  Trace& t = f.Add(kChannel, 1e-12, 1e-4);
  f.view.Idealize();  // the empty model is not ready
  f.UseTwoStateModel(20, 30, -4, 0.05);
  t.Gain = 0;
  f.view.Idealize();
  f.view.HMFit();
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{"no points", "no points", "Model not ready",
                                                    "The gain of a trace must not be 0",
                                                    "The gain of a trace must not be 0"}));
  EXPECT_EQ(f.services->boxes[0].caption, "Sorry");
  EXPECT_FALSE(empty.Idealised);
  EXPECT_FALSE(t.Idealised);
  EXPECT_EQ(t.LogLikelihood, 0);
}

TEST(HiddenMarkovCommandsTest, FitRaisesTheLogLikelihoodOfTheTrace) {
  TraceFixture f;
  ScopedKeyScriptedServices keys;
  // A long trace of the channel with rates 200 and 300 per s, fitted from 2000 and 3000.
  f.UseTwoStateModel(2000, 3000, -4, 0.5);
  std::vector<std::int16_t> samples;
  for (int burst = 0; burst < 40; ++burst) {
    samples.insert(samples.end(), 30, 0);
    samples.insert(samples.end(), 20, -4);
  }
  Trace& t = f.Add(samples, 1e-12, 1e-4);
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(f.document.model.get(), 0, static_cast<int>(samples.size()), samples.data(), 1e-12,
                           1e-4, 0, nullptr));
  double start = 0;
  ASSERT_TRUE(engine.LogLikelihood(&start, false));
  f.document.model->dofit[0] = f.document.model->dofit[1] = 1;
  keys->pressAtPump.emplace(150, Keys::Escape);
  f.view.HMFit();
  EXPECT_TRUE(keys->boxes.empty());
  EXPECT_GT(t.LogLikelihood, start + 1);
  // The value is that of the parameters the fit left in the model.
  double left = 0;
  ASSERT_TRUE(engine.LogLikelihood(&left, false));
  EXPECT_DOUBLE_EQ(t.LogLikelihood, left);
  EXPECT_LT(f.document.model->A[0], 2000);
  EXPECT_EQ(f.window.Outstanding(), 0);
}
