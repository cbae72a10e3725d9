/*
 * Checks that RecordingDC behaves like a device context while keeping a list of the calls made on
 * it. Each test selects objects or sets state, draws, and then inspects the records, which carry
 * the points together with the pen, brush, clip and background mode in force at the time of the
 * call. Later selections must therefore leave earlier records unchanged.
 */
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

using Kind = RecordingDC::Kind;

TEST(RecordingDCTest, SelectionReturnsThePreviousObjectAndRefusesUncreatedOnes) {
  RecordingDC dc;
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen uncreated;
  CPen* stock = dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->Color(), RGB(0, 0, 0));
  // A refused selection returns null and leaves the red pen selected.
  EXPECT_EQ(dc.SelectObject(&uncreated), nullptr);
  EXPECT_EQ(dc.GetCurrentPen(), &red);
  EXPECT_EQ(dc.SelectObject(stock), &red);
  // The cast picks the brush overload; a bare nullptr would be ambiguous.
  EXPECT_EQ(dc.SelectObject(static_cast<CBrush*>(nullptr)), nullptr);
}

TEST(RecordingDCTest, CallsKeepTheStateTheyWereDrawnIn) {
  RecordingDC dc;
  CPen dotted(PS_DOT, 1, RGB(255, 0, 0));
  CBrush green(RGB(0, 255, 0));
  dc.MoveTo(1, 2);
  dc.LineTo(3, 4);
  CPen* previous = dc.SelectObject(&dotted);
  dc.LineTo(5, 6);
  dc.SelectObject(previous);
  dc.SelectObject(&green);
  dc.Ellipse(0, 0, 10, 10);
  POINT points[] = {{0, 0}, {5, 5}, {9, 1}};
  dc.Polyline(points, 3);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(7, 8, "abc");
  dc.FillRect({0, 0, 4, 4}, nullptr);

  std::vector<RecordingDC::Call> lines = dc.CallsOf(Kind::LineTo);
  ASSERT_EQ(lines.size(), 2u);
  // A line is recorded with its start, taken from the current position, so the second one begins
  // at (3,4), where the first ended.
  EXPECT_EQ(lines[0].points, (std::vector<POINT>{{1, 2}, {3, 4}}));
  EXPECT_EQ(lines[0].state.pen.Color(), RGB(0, 0, 0));
  EXPECT_EQ(lines[1].points, (std::vector<POINT>{{3, 4}, {5, 6}}));
  EXPECT_EQ(lines[1].state.pen.Style(), PS_DOT);
  EXPECT_EQ(dc.CallsOf(Kind::Ellipse).at(0).state.brush.Color(), RGB(0, 255, 0));
  EXPECT_EQ(dc.CallsOf(Kind::Polyline).at(0).points.size(), 3u);
  // Neither the ellipse nor the polyline moved the current position.
  EXPECT_EQ(dc.GetCurrentPosition(), (POINT{5, 6}));
  EXPECT_EQ(dc.CallsOf(Kind::TextOut).at(0).state.bkMode, TRANSPARENT);
  // A null brush means the selected one, here green.
  EXPECT_EQ(dc.CallsOf(Kind::FillRect).at(0).fill, RGB(0, 255, 0));
}

TEST(RecordingDCTest, PointFontsScaleWithTheDevice) {
  RecordingDC dc;
  CFont font;
  // 8 points at 96 pixels per inch: 8 * 96 / 72, rounded.
  ASSERT_TRUE(font.CreatePointFont(80, "times", &dc));
  // The quotient is 10.67; the negative sign marks a character height, while the metrics report a
  // positive one.
  EXPECT_EQ(font.Height(), -11);
  dc.SelectObject(&font);
  TEXTMETRIC metrics;
  ASSERT_TRUE(dc.GetTextMetrics(&metrics));
  EXPECT_EQ(metrics.tmHeight, 11);
}

TEST(RecordingDCTest, ClipRectanglesIntersect) {
  RecordingDC dc;
  dc.IntersectClipRect(0, 0, 100, 50);
  dc.IntersectClipRect(20, 10, 200, 200);
  dc.LineTo(1, 1);
  // The larger left and top and the smaller right and bottom remain.
  EXPECT_EQ(dc.calls.at(0).state.clip, (RECT{20, 10, 100, 50}));
}
