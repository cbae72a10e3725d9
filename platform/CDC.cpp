/*
 * Keeps the state of a drawing surface and passes the drawing itself on to the Draw and Measure
 * functions. A selected tool is held twice: as a pointer, handed back at the next selection so
 * that the caller can restore it, and as a copy in state_.
 */
#include "platform/CDC.h"

#include <algorithm>
#include <utility>

CDC::CDC() {
  stockPen_.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  stockBrush_.CreateSolidBrush(RGB(255, 255, 255));
  stockFont_.CreateFont(0, FW_NORMAL, DEFAULT_PITCH, "");
  // With the stock tools selected from the start, even the first selection has a previous tool to
  // return.
  pen_ = &stockPen_;
  brush_ = &stockBrush_;
  font_ = &stockFont_;
  state_.pen = stockPen_;
  state_.brush = stockBrush_;
  state_.font = stockFont_;
}

CPen* CDC::SelectObject(CPen* pen) {
  // Null means refused, and the earlier pen stays selected. The brush and font versions keep the
  // same rule.
  if (pen == nullptr || !pen->IsCreated()) return nullptr;
  state_.pen = *pen;
  return std::exchange(pen_, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (brush == nullptr || !brush->IsCreated()) return nullptr;
  state_.brush = *brush;
  return std::exchange(brush_, brush);
}

CFont* CDC::SelectObject(CFont* font) {
  if (font == nullptr || !font->IsCreated()) return nullptr;
  state_.font = *font;
  return std::exchange(font_, font);
}

POINT CDC::MoveTo(int x, int y) {
  POINT previous = position_;
  position_ = {x, y};
  DrawMoveTo(position_);
  return previous;
}

bool CDC::LineTo(int x, int y) {
  POINT from = position_;
  // The end of the line becomes the current position, so successive calls draw a connected path.
  position_ = {x, y};
  DrawLine(from, position_);
  return true;
}

bool CDC::Polyline(const POINT* points, int count) {
  // Fewer than two points make no line. The current position is neither used nor moved.
  if (points == nullptr || count < 2) return false;
  DrawPolyline(points, count);
  return true;
}

bool CDC::Rectangle(int left, int top, int right, int bottom) {
  DrawRectangle({left, top, right, bottom});
  return true;
}

bool CDC::Ellipse(int left, int top, int right, int bottom) {
  DrawEllipse({left, top, right, bottom});
  return true;
}

void CDC::FillRect(const RECT& rect, CBrush* brush) {
  // Without a usable brush the selected one fills the rectangle.
  const CBrush& used = brush != nullptr && brush->IsCreated() ? *brush : state_.brush;
  DrawFill(rect, used.Color());
}

bool CDC::TextOut(int x, int y, const std::string& text) {
  DrawText({x, y}, text);
  return true;
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(state_.textColor, color); }

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(state_.bkColor, color); }

int CDC::SetBkMode(int mode) {
  // 0 is neither of the two modes, so it marks a refused call, and the mode stays.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}

SIZE CDC::GetTextExtent(const std::string& text) { return MeasureText(text); }

bool CDC::GetTextMetrics(TEXTMETRIC* metrics) {
  if (metrics == nullptr) return false;
  *metrics = MeasureFont();
  return true;
}

// The clip can only shrink here: 0 to 100 cut with 50 to 200 leaves 50 to 100.
void CDC::IntersectClipRect(const RECT& rect) {
  RECT clip = rect;
  if (state_.clip) {
    clip.left = std::max(clip.left, state_.clip->left);
    clip.top = std::max(clip.top, state_.clip->top);
    clip.right = std::min(clip.right, state_.clip->right);
    clip.bottom = std::min(clip.bottom, state_.clip->bottom);
  }
  // Rectangles that do not overlap would give a negative size. For 0 to 10 and 20 to 30 the left
  // edge is 20 and the right 10; raising the right to 20 makes the clip empty.
  clip.right = std::max(clip.right, clip.left);
  clip.bottom = std::max(clip.bottom, clip.top);
  state_.clip = clip;
}
