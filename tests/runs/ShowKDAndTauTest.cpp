#include <gtest/gtest.h>

#include "fit/KDTauModel.h"
#include "tests/runs/KDTauRunFixture.h"

namespace {

TEST_F(KDTauRun, ShowDrawsOneGroupPerRunOfEqualConcentrations) {
  view.ShowKDAndTau();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"no data"});

  Measure({-20.0, -20.0}, {{1, -80}, {1, -40}, {2, 0}, {1, 40}});
  Data().KD[1] = 2 * Data().KD[0];
  CalcKDTauModel(DocModel(), Data(), Settings(), {});
  Settings().VLeft = -123.0;
  Settings().Vright = 77.0;
  view.ShowKDAndTau();
  EXPECT_EQ(Settings().VLeft, -123.0);
  EXPECT_EQ(Settings().Vright, 77.0);

  const RecordingDC& dc = window.Last();
  const auto ellipses = dc.CallsOf(RecordingDC::Kind::Ellipse);
  ASSERT_EQ(ellipses.size(), 6u);
  // KD panel: all X equal, so the voltage axis runs from X - 10 to X; X
  // maps to 45 % of the width.
  EXPECT_EQ((ellipses[0].rect.left + ellipses[0].rect.right) / 2, 450);
  // Tau rows: pens red, red, green, blue.
  const COLORREF want[] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ellipses[2 + i].state.pen.Color(), want[i]) << i;
  // The tau panel from 50 % to 90 %: first row at 500, last at 900.
  EXPECT_EQ((ellipses[2].rect.left + ellipses[2].rect.right) / 2, 500);
  EXPECT_EQ((ellipses[5].rect.left + ellipses[5].rect.right) / 2, 900);
  // Model: one KD line, then per tau group a polyline; only group 0 has a
  // second row, so the tau model adds one line.
  const auto lines = dc.CallsOf(RecordingDC::Kind::LineTo);
  ASSERT_EQ(lines.size(), 4u + 1u + 4u + 1u);
  EXPECT_EQ(lines[9].state.pen.Color(), RGB(255, 0, 0));
}

}  // namespace
