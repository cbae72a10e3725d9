#pragma once

#include "platform/CDC.h"
#include "platform/GdiTypes.h"

// Draws the polyline through n device points (x not decreasing) in the
// current pen with MoveTo and LineTo only; the points of one pixel column
// become one vertical stroke from their smallest to their largest y, so a
// list of many thousands of points costs a few lines per column.
void DrawPolylineDecimated(const POINT* points, int n, CDC* dc);
