#include "core/util/DrawPolyline.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {
struct Column {
  int x;
  int min;
  int max;
  int mid;
};

// Where the line to a column of one y starts.
enum class FlatJoin { FromPen, FromPreviousMiddle };

int Middle(int min, int max) { return static_cast<int>((static_cast<long long>(min) + max) / 2); }

long long Distance(int a, int b) { return std::llabs(static_cast<long long>(a) - b); }

// Draws a finished column after the previous one, the pen being where the
// last drawing left it; opening is the point that opens the next column,
// null after the last one.
void DrawColumn(const Column& column, const Column& previous, const POINT* opening, FlatJoin join, CDC* dc) {
  if (column.min == column.max) {
    if (join == FlatJoin::FromPreviousMiddle) dc->MoveTo(previous.x, previous.mid);
    dc->LineTo(column.x, column.min);
    if (opening != nullptr) dc->LineTo(*opening);
    return;
  }
  if (column.min > previous.max) {
    dc->LineTo(column.x, column.min);
  } else if (column.max < previous.min) {
    dc->LineTo(column.x, column.max);
  } else if (Distance(column.x, previous.x) >= 2) {
    dc->MoveTo(previous.x, previous.mid);
    dc->LineTo(column.x, Middle(column.min, column.max));
  }
  dc->MoveTo(column.x, column.min);
  dc->LineTo(column.x, column.max);
}

// Draws the columns of n >= 1 points, the pen standing on the first point;
// direction is +1 for columns that follow each other to the right, -1 to
// the left.
void DrawColumns(const POINT* pts, int n, long long direction, FlatJoin join, CDC* dc) {
  assert(n >= 1);
  Column open{pts[0].x, pts[0].y, pts[0].y, pts[0].y};
  Column previous = open;
  for (int i = 1; i < n; ++i) {
    const POINT& point = pts[i];
    if (direction * (static_cast<long long>(point.x) - open.x) <= 0) {
      open.min = std::min(open.min, point.y);
      open.max = std::max(open.max, point.y);
      continue;
    }
    DrawColumn(open, previous, &point, join, dc);
    previous = open;
    previous.mid = Middle(open.min, open.max);
    open = {point.x, point.y, point.y, point.y};
  }
  DrawColumn(open, previous, nullptr, join, dc);
}
}  // namespace

void DrawPolylineCompressed(const POINT* pts, int n, CDC* dc) {
  if (n < 1) return;
  assert(pts != nullptr && dc != nullptr);
  dc->MoveTo(pts[0]);
  const long long direction = pts[n - 1].x < pts[0].x ? -1 : 1;
  DrawColumns(pts, n, direction, FlatJoin::FromPen, dc);
}

void DrawPolylineDecimated(const POINT* points, int n, CDC* dc) {
  if (n < 1) return;
  assert(points != nullptr && dc != nullptr);
  dc->MoveTo(points[0]);
  if (n < 2) return;
  DrawColumns(points, n, 1, FlatJoin::FromPreviousMiddle, dc);
}

void DrawPolyline(const POINT* pts, int n, CDC* dc) {
  if (n < 1) return;
  assert(pts != nullptr && dc != nullptr);
  if (Distance(pts[n - 1].x, pts[0].x) < n) {
    DrawPolylineCompressed(pts, n, dc);
    return;
  }
  for (int start = 0; start < n - 1; start += kMaxPolylinePoints - 1)
    dc->Polyline(pts + start, std::min(kMaxPolylinePoints, n - start));
}
