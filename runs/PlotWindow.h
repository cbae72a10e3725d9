#pragma once

#include "platform/CDC.h"
#include "platform/GdiTypes.h"

// The window a plot view's runs draw on.
class PlotWindow {
 public:
  virtual ~PlotWindow() = default;
  virtual RECT ClientRect() = 0;
  virtual CDC* GetDC() = 0;            // valid until ReleaseDC
  virtual void ReleaseDC(CDC* dc) = 0;
  virtual void Invalidate() = 0;       // clear and redraw with OnDraw
};
