/*
 * Works out in screen pixels where the arrow, arrow head, label and band of a transition between
 * two state boxes go. TransitionLine picks the facing sides from the model positions and joins one
 * anchor point on each; GetArrowHead and GetLabelCorner take the two ends of such a line. Model y
 * grows upwards and pixel y downwards, so only the choice of sides may use model differences.
 */
#include "app/diagram/TransitionGeometry.h"

#include <cassert>
#include <cmath>

#include "app/diagram/DiagramCoordinates.h"

namespace {

constexpr int anchorOffset = 10;
constexpr double headLength = 20.0;
constexpr double headCos = 0.707;
constexpr double labelDistance = 10.0;
constexpr int reverseLabelDrop = 10;
constexpr double bandHalfWidth = 25.0;

struct Direction {
  double x;
  double y;
};

// The unit vector across a line of extent (dx, dy): (1, -dx/dy) normalised,
// or (0, 1) for a line that is nearly horizontal.
Direction Across(double dx, double dy) {
  if (std::fabs(dy) < 0.1) return {0.0, 1.0};
  const double x = 1.0, y = -dx / dy;
  const double length = std::sqrt(x * x + y * y);
  return {x / length, y / length};
}

}  // namespace

// On the right and left sides first is the lower point on the screen, at the top and bottom it is
// the left one. Opposite sides keep the same order, so joining first to first and second to second
// gives lines that do not cross.
void GetAnchorPoints(int side, POINT centre, POINT* first, POINT* second) {
  assert(first != nullptr && second != nullptr);
  const int h = StateBoxHalfSide, a = anchorOffset;
  const int x = centre.x, y = centre.y;
  switch (side) {
    case SideRight:
      *first = {x + h, y + a};
      *second = {x + h, y - a};
      break;
    case SideTop:
      *first = {x - a, y - h};
      *second = {x + a, y - h};
      break;
    case SideLeft:
      *first = {x - h, y + a};
      *second = {x - h, y - a};
      break;
    default:
      assert(side == SideBottom);
      *first = {x - a, y + h};
      *second = {x + a, y + h};
      break;
  }
}

// With dx = 3 and dy = -5 the transition leaves by SideBottom and enters by SideTop. Equal
// positions count as dy >= 0 and give SideTop to SideBottom.
void ChooseTransitionSides(double dx, double dy, int* fromSide, int* toSide) {
  assert(fromSide != nullptr && toSide != nullptr);
  if (std::fabs(dy) >= std::fabs(dx)) {
    *fromSide = dy >= 0.0 ? SideTop : SideBottom;
    *toSide = dy >= 0.0 ? SideBottom : SideTop;
  } else {
    *fromSide = dx >= 0.0 ? SideRight : SideLeft;
    *toSide = dx >= 0.0 ? SideLeft : SideRight;
  }
}

ArrowLine TransitionLine(POINT fromCentre, double fromX, double fromY, POINT toCentre, double toX, double toY,
                         bool lowerToHigher) {
  int fromSide = 0, toSide = 0;
  ChooseTransitionSides(toX - fromX, toY - fromY, &fromSide, &toSide);
  POINT fromFirst, fromSecond, toFirst, toSecond;
  GetAnchorPoints(fromSide, fromCentre, &fromFirst, &fromSecond);
  GetAnchorPoints(toSide, toCentre, &toFirst, &toSecond);
  // For two boxes level with each other, one direction runs 10 pixels above the centres and the
  // other 10 below, 20 pixels apart.
  if (lowerToHigher) return {fromSecond, toSecond};
  return {fromFirst, toFirst};
}

bool GetArrowHead(POINT from, POINT to, POINT* first, POINT* second) {
  assert(first != nullptr && second != nullptr);
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length < 0.1) return false;
  // f scales the line to the head's length, and c and s turn it by the same angle to either side.
  // A line from (0, 0) to (100, 0) has f = 0.2 and strokes ending near (86, 14) and (86, -14).
  const double c = headCos, s = std::sqrt(1.0 - headCos * headCos), f = headLength / length;
  *first = {ToPixel(to.x - f * (c * dx + s * dy)), ToPixel(to.y + f * (s * dx - c * dy))};
  *second = {ToPixel(to.x - f * (c * dx - s * dy)), ToPixel(to.y - f * (s * dx + c * dy))};
  return true;
}

POINT GetLabelCorner(POINT from, POINT to, bool forward, int q) {
  const int midX = (from.x + to.x) / 2, midY = (from.y + to.y) / 2;
  const double dx = to.x - from.x, dy = to.y - from.y;
  const Direction p = Across(dx, dy);
  const double length = std::sqrt(dx * dx + dy * dy);
  // Anchors that coincide give no direction to shift along.
  const double alongX = length > 0.0 ? q * dx / length : 0.0;
  const double alongY = length > 0.0 ? q * dy / length : 0.0;
  // p.x is never negative and p is (0, 1) for a level line, so subtracting p puts the corner to
  // the left of a steep line or above a level one, whichever way the arrow points. From (0, 0) to
  // (0, 100) with q = 5 the corner is (-10, 55), or (-10, 65) when not forward.
  POINT corner = {ToPixel(midX - labelDistance * p.x + alongX), ToPixel(midY - labelDistance * p.y + alongY)};
  if (!forward) corner.y += reverseLabelDrop;
  return corner;
}

void GetBandCorners(POINT ci, POINT cj, POINT corners[4]) {
  assert(corners != nullptr);
  const Direction p = Across(double(ci.x) - cj.x, double(ci.y) - cj.y);
  const double ox = bandHalfWidth * p.x, oy = bandHalfWidth * p.y;
  // The corners go round the outline, both at ci and then back along cj; another order would make
  // the polygon cross itself.
  corners[0] = {ToPixel(ci.x + ox), ToPixel(ci.y + oy)};
  corners[1] = {ToPixel(ci.x - ox), ToPixel(ci.y - oy)};
  corners[2] = {ToPixel(cj.x - ox), ToPixel(cj.y - oy)};
  corners[3] = {ToPixel(cj.x + ox), ToPixel(cj.y + oy)};
}
