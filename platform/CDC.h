#pragma once

#include <optional>
#include <string>

#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"

// A device context: the drawing surface of a window, an image or a printer,
// with a current pen, brush and font, text colours and a current position.
// A fresh context holds a black pen of one pixel, a white brush, the
// device's default font, black text on an opaque white background.
class CDC {
 public:
  // Copies of what is selected, as the next drawing call uses it.
  struct DrawingState {
    CPen pen;
    CBrush brush;
    CFont font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    std::optional<RECT> clip;
  };

  CDC();
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Each returns the object selected before, or nullptr (and changes
  // nothing) when the object is null or not created.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CPen* GetCurrentPen() const { return pen_; }
  CBrush* GetCurrentBrush() const { return brush_; }
  CFont* GetCurrentFont() const { return font_; }

  // Returns the previous position.
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // A line in the current pen from the current position, which then moves
  // to the end point; the end point itself is not drawn.
  bool LineTo(int x, int y);
  bool LineTo(POINT point) { return LineTo(point.x, point.y); }
  POINT GetCurrentPosition() const { return position_; }
  // Leaves the current position where it is.
  bool Polyline(const POINT* points, int count);

  // Outlined in the current pen and filled with the current brush.
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const RECT& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  bool Ellipse(int left, int top, int right, int bottom);
  bool Ellipse(const RECT& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
  // Fills without outline; a null brush means the current brush.
  void FillRect(const RECT& rect, CBrush* brush);

  // Text with its top-left corner at (x, y), in the current font and text
  // colour, on the background colour when the background mode is OPAQUE.
  bool TextOut(int x, int y, const std::string& text);
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return state_.textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return state_.bkColor; }
  // Returns the previous mode; a mode other than TRANSPARENT or OPAQUE
  // returns 0 and changes nothing.
  int SetBkMode(int mode);
  int GetBkMode() const { return state_.bkMode; }
  SIZE GetTextExtent(const std::string& text);
  bool GetTextMetrics(TEXTMETRIC* metrics);

  // Limits all later drawing to the rectangle (within any earlier limit).
  void IntersectClipRect(const RECT& rect);
  void IntersectClipRect(int left, int top, int right, int bottom) {
    IntersectClipRect(RECT{left, top, right, bottom});
  }

  // Pixels per logical inch, vertically.
  virtual int LogPixelsY() const { return 96; }

 protected:
  const DrawingState& State() const { return state_; }

  virtual void DrawMoveTo(POINT) {}
  virtual void DrawLine(POINT from, POINT to) = 0;
  virtual void DrawPolyline(const POINT* points, int count) = 0;
  virtual void DrawRectangle(const RECT& rect) = 0;
  virtual void DrawEllipse(const RECT& rect) = 0;
  virtual void DrawFill(const RECT& rect, COLORREF color) = 0;
  virtual void DrawText(POINT topLeft, const std::string& text) = 0;
  virtual SIZE MeasureText(const std::string& text) = 0;
  virtual TEXTMETRIC MeasureFont() = 0;

 private:
  CPen stockPen_;
  CBrush stockBrush_;
  CFont stockFont_;
  CPen* pen_;
  CBrush* brush_;
  CFont* font_;
  DrawingState state_;
  POINT position_;
};
