/*
 * Solves for the barycentric coordinates of p with c as the origin, in doubles so that products of
 * pixel coordinates do not overflow.
 */
#include "app/diagram/PointInTriangle.h"

bool PointInTriangle(POINT a, POINT b, POINT c, POINT p) {
  const double ax = a.x - c.x, ay = a.y - c.y;
  const double bx = b.x - c.x, by = b.y - c.y;
  const double ex = p.x - c.x, ey = p.y - c.y;
  const double d = ax * by - ay * bx;
  // Twice the signed area; zero means the corners lie on one line and the divisions below would
  // fail.
  if (d == 0.0) return false;
  const double l1 = (by * ex - bx * ey) / d;
  const double l2 = (ax * ey - ay * ex) / d;
  const double l3 = 1.0 - l1 - l2;
  auto inUnitRange = [](double l) { return l >= 0.0 && l <= 1.0; };
  return inUnitRange(l1) && inUnitRange(l2) && inUnitRange(l3);
}
