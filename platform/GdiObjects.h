#pragma once

#include <string>

#include "platform/GdiTypes.h"

// Drawing objects. Each starts uncreated; selecting an uncreated object into
// a device context fails. A device context copies what it needs when an
// object is selected, so an object may go before the context does.
class CPen {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  bool CreatePen(int style, int width, COLORREF color);
  bool IsCreated() const { return created_; }
  int Style() const { return style_; }
  int Width() const { return width_; }
  COLORREF Color() const { return color_; }

 private:
  bool created_ = false;
  int style_ = PS_SOLID;
  int width_ = 1;
  COLORREF color_ = RGB(0, 0, 0);
};

class CBrush {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  bool CreateSolidBrush(COLORREF color);
  bool IsCreated() const { return created_; }
  COLORREF Color() const { return color_; }

 private:
  bool created_ = false;
  COLORREF color_ = RGB(255, 255, 255);
};

class CDC;

// A font by face, height and weight. A negative height is the character
// height in pixels, a positive one the cell height (with the internal
// leading), 0 the device's default size.
class CFont {
 public:
  bool CreateFont(int height, int weight, int pitch, const std::string& face);
  // Size in tenths of a point on the given device (96 pixels per inch without one).
  bool CreatePointFont(int pointTenths, const std::string& face, CDC* dc = nullptr);
  bool IsCreated() const { return created_; }
  int Height() const { return height_; }
  int Weight() const { return weight_; }
  int Pitch() const { return pitch_; }
  const std::string& Face() const { return face_; }

 private:
  bool created_ = false;
  int height_ = 0;
  int weight_ = FW_NORMAL;
  int pitch_ = DEFAULT_PITCH;
  std::string face_;
};
