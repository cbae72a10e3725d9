/*
 * Converts between model positions, which are fractions of the client area with y upwards, and
 * window pixels with y downwards. StatePixelCentre, StateBox and BoxContains lead from a model
 * position to a box that can be hit-tested, and ClientPointToModel leads back.
 */
#include "app/diagram/DiagramCoordinates.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr double maxPixel = 1e6;

double UnitFraction(double numerator, double denominator) {
  if (denominator == 0.0) return 0.0;
  const double fraction = numerator / denominator;
  // Infinity over infinity ends here; clamp would let a NaN through, as comparisons with it are
  // false.
  if (std::isnan(fraction)) return 0.0;
  return std::clamp(fraction, 0.0, 1.0);
}

}  // namespace

int ToPixel(double value) {
  // Converting a NaN to int is undefined, and clamp would not remove it.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -maxPixel, maxPixel));
}

// In a 400 by 200 area, (0.25, 0.75) gives pixel (100, 50).
POINT StatePixelCentre(double X, double Y, double W, double H) { return {ToPixel(W * X), ToPixel((1.0 - Y) * H)}; }

RECT StateBox(POINT centre) {
  return {centre.x - StateBoxHalfSide, centre.y - StateBoxHalfSide, centre.x + StateBoxHalfSide,
          centre.y + StateBoxHalfSide};
}

bool BoxContains(const RECT& box, int x, int y) {
  return box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
}

// The coordinates become doubles before the subtraction, so extreme values cannot overflow an
// integer.
void ClientPointToModel(const RECT& client, int x, int y, double* X, double* Y) {
  assert(X != nullptr && Y != nullptr);
  *X = UnitFraction(double(x) - client.left, double(client.right) - client.left);
  *Y = UnitFraction(double(client.bottom) - y, double(client.bottom) - client.top);
}
