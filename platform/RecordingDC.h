#pragma once

#include <string>
#include <vector>

#include "platform/CDC.h"

// A device context that draws nothing and keeps every move and drawing call
// with the state it was made in, for tests. Text is measured as if every
// character were charWidth pixels wide in a font of charHeight pixels (or
// the selected font's height when it has one).
class RecordingDC : public CDC {
 public:
  enum class Kind { MoveTo, LineTo, Polyline, Rectangle, Ellipse, FillRect, TextOut };

  struct Call {
    Kind kind;
    // MoveTo: the point; LineTo: from and to; Polyline: all its points.
    std::vector<POINT> points;
    // Rectangle, Ellipse, FillRect.
    RECT rect;
    std::string text;
    // FillRect: the colour filled.
    COLORREF fill = 0;
    DrawingState state;
  };

  std::vector<Call> calls;
  int charWidth = 8;
  int charHeight = 16;

  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Kind kind) const;

 protected:
  void DrawMoveTo(POINT point) override;
  void DrawLine(POINT from, POINT to) override;
  void DrawPolyline(const POINT* points, int count) override;
  void DrawRectangle(const RECT& rect) override;
  void DrawEllipse(const RECT& rect) override;
  void DrawFill(const RECT& rect, COLORREF color) override;
  void DrawText(POINT topLeft, const std::string& text) override;
  SIZE MeasureText(const std::string& text) override;
  TEXTMETRIC MeasureFont() override;

 private:
  int FontHeight() const;
};
