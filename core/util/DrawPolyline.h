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

// Both drawers below walk the points column by column with MoveTo and LineTo
// only: consecutive points of one pixel column become one vertical stroke
// from their smallest to their largest y, joined to the neighbouring columns.
// They differ in three ways, which their drawings keep:
// - a column of one y is joined from the pen by DrawPolylineCompressed, but
//   from the middle of the previous column by DrawPolylineDecimated;
// - DrawPolylineCompressed also draws a curve that runs right to left (the
//   direction from its first to its last point), DrawPolylineDecimated
//   takes x as not decreasing;
// - one point is a zero-length line for DrawPolylineCompressed, only a move
//   of the pen for DrawPolylineDecimated.

// The compressed columns of DrawPolyline. Nothing for n < 1.
void DrawPolylineCompressed(const POINT* pts, int n, CDC* dc);

// The long point lists of the pulse preview, so that many thousands of
// points cost a few lines per column. Nothing for n < 1.
void DrawPolylineDecimated(const POINT* points, int n, CDC* dc);
