/*
 * Pins down the pixel arithmetic of the state diagram with hand-computed cases: state positions
 * and boxes, hit tests, and the arrows, heads, labels and bands of transitions. Model positions
 * lie in a unit square with Y pointing up, while pixel y points down, so vertical results are
 * mirrored. Results are compared exactly, which makes truncation part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/PointInTriangle.h"
#include "app/diagram/TransitionGeometry.h"

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
}

TEST(DiagramCoordinates, StatesMapToTruncatedPixelCentres) {
  struct Case {
    double X, Y;
    POINT centre;
  };
  // x is X * 400 and y is (1 - Y) * 300, so (0.25, 0.75) gives (100, 75). Truncation is toward
  // zero: -0.011 * 400 = -4.4 becomes -4. NaN maps to 0 and huge values stop at 1000000, so the
  // conversion to int stays in range.
  const Case cases[] = {
      {0.5, 0.5, {200, 150}},  {0.25, 0.75, {100, 75}}, {1.0, 1.0, {400, 0}},      {0.0, 0.0, {0, 300}},
      {-0.011, 0.5, {-4, 150}}, {notANumber, 0.5, {0, 150}},   {1e300, -1e300, {1000000, 1000000}},
  };
  for (const Case& c : cases) EXPECT_EQ(StatePixelCentre(c.X, c.Y, 400, 300), c.centre) << c.X << " " << c.Y;
}

TEST(DiagramCoordinates, BoxesIncludeTheirEdges) {
  const RECT box = StateBox({200, 150});
  // The box reaches 25 pixels from the centre each way. BoxContains counts the right and bottom
  // edges as inside, so 225 is in and 226 is out.
  EXPECT_EQ(box, (RECT{175, 125, 225, 175}));
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case c : {Case{175, 125, true}, Case{225, 175, true}, Case{200, 150, true}, Case{226, 150, false},
                       Case{200, 124, false}, Case{174, 176, false}})
    EXPECT_EQ(BoxContains(box, c.x, c.y), c.inside) << c.x << " " << c.y;
}

TEST(DiagramCoordinates, ClientPointsMapIntoTheUnitSquare) {
  struct Case {
    RECT client;
    int x, y;
    double X, Y;
  };
  // The reverse mapping: 100 / 400 = 0.25 and 1 - 225 / 300 = 0.25. Points outside the client area
  // are clamped to 0 or 1, and an empty area gives (0, 0) instead of a division by zero.
  const Case cases[] = {
      {{0, 0, 400, 300}, 0, 0, 0.0, 1.0},     {{0, 0, 400, 300}, 400, 300, 1.0, 0.0},
      {{0, 0, 400, 300}, 100, 225, 0.25, 0.25}, {{0, 0, 400, 300}, -50, 350, 0.0, 0.0},
      {{0, 0, 400, 300}, 500, -20, 1.0, 1.0},  {{0, 0, 0, 0}, 10, 10, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // -1 is never an expected result, so an output left unwritten fails the test.
    double X = -1.0, Y = -1.0;
    ClientPointToModel(c.client, c.x, c.y, &X, &Y);
    EXPECT_EQ(X, c.X) << c.x << " " << c.y;
    EXPECT_EQ(Y, c.Y) << c.x << " " << c.y;
  }
}

TEST(PointInTriangle, CornersAndEdgesAreInside) {
  struct Case {
    POINT a, b, c, p;
    bool inside;
  };
  // Either winding order works. (6, 5) is just outside, because 6 + 5 exceeds the 10 of the
  // slanted edge. A triangle without area contains nothing, not even its own corners.
  const Case cases[] = {
      {{0, 0}, {10, 0}, {0, 10}, {0, 0}, true},    {{0, 0}, {10, 0}, {0, 10}, {10, 0}, true},
      {{0, 0}, {10, 0}, {0, 10}, {0, 10}, true},   {{0, 0}, {10, 0}, {0, 10}, {5, 0}, true},
      {{0, 0}, {10, 0}, {0, 10}, {5, 5}, true},    {{0, 0}, {10, 0}, {0, 10}, {3, 3}, true},
      {{0, 0}, {10, 0}, {0, 10}, {6, 5}, false},   {{0, 0}, {10, 0}, {0, 10}, {-1, 0}, false},
      {{0, 0}, {0, 10}, {10, 0}, {2, 2}, true},    {{0, 0}, {0, 10}, {10, 0}, {11, 0}, false},
      {{0, 0}, {5, 5}, {10, 10}, {5, 5}, false},   {{3, 3}, {3, 3}, {3, 3}, {3, 3}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointInTriangle(c.a, c.b, c.c, c.p), c.inside) << c.p.x << " " << c.p.y;
}

TEST(TransitionGeometry, AnchorPointsLieTenPixelsEitherSideOfEachSide) {
  struct Case {
    int side;
    POINT first, second;
  };
  // The centre is (100, 200) and each side lies 25 pixels away: the right side has x = 125 and y =
  // 200 + 10 and 200 - 10. On vertical sides the first point is the lower one, on horizontal sides
  // the left one.
  const Case cases[] = {{SideRight, {125, 210}, {125, 190}},
                        {SideTop, {90, 175}, {110, 175}},
                        {SideLeft, {75, 210}, {75, 190}},
                        {SideBottom, {90, 225}, {110, 225}}};
  for (const Case& c : cases) {
    POINT first, second;
    GetAnchorPoints(c.side, {100, 200}, &first, &second);
    EXPECT_EQ(first, c.first) << c.side;
    EXPECT_EQ(second, c.second) << c.side;
  }
}

TEST(TransitionGeometry, SidesFollowTheModelDirectionWithTiesVertical) {
  struct Case {
    double dx, dy;
    int from, to;
  };
  // The larger of |dx| and |dy| picks the axis and its sign the direction: (2, 1) leaves at the
  // right, (0.5, -0.7) at the bottom. A tie counts as vertical, and zero distance as upward.
  const Case cases[] = {{1, 1, SideTop, SideBottom},   {-1, -1, SideBottom, SideTop}, {0, 0, SideTop, SideBottom},
                        {2, 1, SideRight, SideLeft},    {-2, 1, SideLeft, SideRight}, {0.5, -0.7, SideBottom, SideTop},
                        {-0.3, 0.2, SideLeft, SideRight}};
  for (const Case& c : cases) {
    int from = -1, to = -1;
    ChooseTransitionSides(c.dx, c.dy, &from, &to);
    EXPECT_EQ(from, c.from) << c.dx << " " << c.dy;
    EXPECT_EQ(to, c.to) << c.dx << " " << c.dy;
  }
}

TEST(TransitionGeometry, TwoStatesSideBySideGetParallelArrowsAndLabels) {
  // Pixel centres (100, 150) and (300, 150): the middle of the line is x = 200.
  const POINT left{100, 150}, right{300, 150};
  // The forward arrow joins the second anchor points at y = 150 - 10 and the backward one the
  // first at 150 + 10, so the pair runs 20 pixels apart.
  const ArrowLine forward = TransitionLine(left, 0.25, 0.5, right, 0.75, 0.5, true);
  EXPECT_EQ(forward.from, (POINT{125, 140}));
  EXPECT_EQ(forward.to, (POINT{275, 140}));
  const ArrowLine backward = TransitionLine(right, 0.75, 0.5, left, 0.25, 0.5, false);
  EXPECT_EQ(backward.from, (POINT{275, 160}));
  EXPECT_EQ(backward.to, (POINT{125, 160}));
  const int q = 3;
  EXPECT_EQ(GetLabelCorner(forward.from, forward.to, true, q), (POINT{200 + q, 130}));
  EXPECT_EQ(GetLabelCorner(backward.from, backward.to, false, q), (POINT{200 - q, 160}));
}

TEST(TransitionGeometry, VerticalPairsRunBottomToTopWithTheLowerIndexOnTheRight) {
  // State 0 below state 1: 0->1 leaves 0's top at its second point.
  const ArrowLine up = TransitionLine({100, 250}, 0.25, 1.0 / 6, {100, 50}, 0.25, 5.0 / 6, true);
  EXPECT_EQ(up.from, (POINT{110, 225}));
  EXPECT_EQ(up.to, (POINT{110, 75}));
  const ArrowLine down = TransitionLine({100, 50}, 0.25, 5.0 / 6, {100, 250}, 0.25, 1.0 / 6, false);
  EXPECT_EQ(down.from, (POINT{90, 75}));
  EXPECT_EQ(down.to, (POINT{90, 225}));
  // Across the line to the left of its middle, shifted q along it.
  EXPECT_EQ(GetLabelCorner(up.from, up.to, true, 3), (POINT{100, 147}));
  // The middle of this arrow is (90, 150); the corner ends up 10 to its left and 13 below it.
  EXPECT_EQ(GetLabelCorner(down.from, down.to, false, 3), (POINT{80, 163}));
}

TEST(TransitionGeometry, ArrowHeadsAreTwoStrokesBackFromTheTip) {
  POINT first, second;
  // 20 * 0.707 is about 14.14, so the strokes end at x = 275 - 14.14 = 260.86 and y = 140 + 14.14
  // or 140 - 14.14, cut to 260, 154 and 125.
  ASSERT_TRUE(GetArrowHead({125, 140}, {275, 140}, &first, &second));
  // 20 (0.707, +-0.70721) back from the tip, truncated toward zero.
  EXPECT_EQ(first, (POINT{260, 154}));
  EXPECT_EQ(second, (POINT{260, 125}));
  ASSERT_TRUE(GetArrowHead({100, 100}, {100, 40}, &first, &second));
  EXPECT_EQ(first, (POINT{114, 54}));
  EXPECT_EQ(second, (POINT{85, 54}));
  // A line of no length has no direction, so no head is computed.
  EXPECT_FALSE(GetArrowHead({150, 140}, {150, 140}, &first, &second));
  // Coincident anchors: the label sits above the point, unshifted.
  EXPECT_EQ(GetLabelCorner({150, 140}, {150, 140}, true, 3), (POINT{150, 130}));
}

TEST(TransitionGeometry, BandsAreFiftyPixelsWideAlongTheLine) {
  POINT corners[4];
  // The corners come as the two at the start, then the two at the end, in an order that walks
  // round the outline: 25 pixels either side of y = 150 gives 175 and 125.
  GetBandCorners({100, 150}, {300, 150}, corners);
  EXPECT_EQ(corners[0], (POINT{100, 175}));
  EXPECT_EQ(corners[1], (POINT{100, 125}));
  EXPECT_EQ(corners[2], (POINT{300, 125}));
  EXPECT_EQ(corners[3], (POINT{300, 175}));
  // Along (30, 40) the offset across is 25 (0.8, -0.6).
  GetBandCorners({0, 0}, {30, 40}, corners);
  EXPECT_EQ(corners[0], (POINT{20, -15}));
  EXPECT_EQ(corners[1], (POINT{-20, 15}));
  EXPECT_EQ(corners[2], (POINT{10, 55}));
  EXPECT_EQ(corners[3], (POINT{50, 25}));
}
