#pragma once

#include "platform/CDC.h"
#include "platform/GdiTypes.h"

// The most points one Polyline call of the device context is given.
constexpr int kMaxPolylinePoints = 16000;

// Draws the polyline through n points in the current pen. When there are
// more points than pixel columns between the first and the last point, the
// columns are drawn compressed; otherwise in Polyline calls of at most
// kMaxPolylinePoints points, each piece beginning at the last point of the
// one before. Nothing for n < 1.
void DrawPolyline(const POINT* pts, int n, CDC* dc);

// Draws the points column by column: consecutive points of one pixel column
// become one vertical stroke from their smallest to their largest y, joined
// to the neighbouring columns. The curve may run left to right or right to
// left (the direction from its first to its last point).
void DrawPolylineCompressed(const POINT* pts, int n, CDC* dc);
