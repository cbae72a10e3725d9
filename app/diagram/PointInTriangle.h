#pragma once

#include "platform/GdiTypes.h"

// True when p lies in the triangle a, b, c, its edges and corners included:
// each barycentric coordinate of p lies in 0..1. A triangle without area
// contains no point.
bool PointInTriangle(POINT a, POINT b, POINT c, POINT p);
