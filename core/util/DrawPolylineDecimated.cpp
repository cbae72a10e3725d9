/*
 * Folds consecutive points of one pixel column into a vertical stroke, so the number of lines
 * follows the columns rather than the points. A column is complete only when the next one opens,
 * so the loop keeps one open column and the one before it, and a last call draws what is still
 * open.
 */
#include "core/util/DrawPolylineDecimated.h"

#include <algorithm>

namespace {
struct Column {
  int x;
  int min;
  int max;
  int mid;
};

int Middle(int min, int max) { return static_cast<int>((static_cast<long long>(min) + max) / 2); }

// Draws a complete column after the previous one; following, when given, is
// the first point of the next column.
void DrawColumn(const Column& column, const Column& previous, const POINT* following, CDC* dc) {
  if (column.min == column.max) {
    dc->MoveTo(previous.x, previous.mid);
    dc->LineTo(column.x, column.min);
    // Leaves the pen on the next column's first point, where that column's join may start.
    if (following != nullptr) dc->LineTo(*following);
    return;
  }
  // Ranges that do not overlap are joined at the nearer end: after 7 to 9, a column of 2 to 5 is
  // entered at 5.
  if (column.min > previous.max) {
    dc->LineTo(column.x, column.min);
  } else if (column.max < previous.min) {
    dc->LineTo(column.x, column.max);
  } else if (static_cast<long long>(column.x) - previous.x > 1) {
    dc->MoveTo(previous.x, previous.mid);
    dc->LineTo(column.x, Middle(column.min, column.max));
  }
  dc->MoveTo(column.x, column.min);
  dc->LineTo(column.x, column.max);
}
}  // namespace

void DrawPolylineDecimated(const POINT* points, int n, CDC* dc) {
  if (n < 1) return;
  dc->MoveTo(points[0]);
  if (n < 2) return;
  Column open{points[0].x, points[0].y, points[0].y, points[0].y};
  // Equal to the open column, so the first stroke gets no join.
  Column previous = open;
  for (int i = 1; i < n; ++i) {
    const POINT& point = points[i];
    if (point.x <= open.x) {
      open.min = std::min(open.min, point.y);
      open.max = std::max(open.max, point.y);
      continue;
    }
    DrawColumn(open, previous, &point, dc);
    previous = open;
    previous.mid = Middle(open.min, open.max);
    open = {point.x, point.y, point.y, point.y};
  }
  DrawColumn(open, previous, nullptr, dc);
}
