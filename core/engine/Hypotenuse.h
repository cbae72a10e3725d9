#pragma once

#include <cmath>

// sqrt(x^2 + y^2), through the library's careful hypot only where the
// squares could overflow or underflow.
inline double Hypotenuse(double x, double y) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const double big = ax > ay ? ax : ay;
  if (big < 1e150 && big > 1e-150) return std::sqrt(x * x + y * y);
  return std::hypot(x, y);
}
