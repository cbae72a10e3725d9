#pragma once

#include "platform/CDC.h"
#include "runs/PlotWindow.h"

// A fresh device context of the window for the lifetime of the object.
class WindowDC {
 public:
  explicit WindowDC(PlotWindow& window) : window_(window), dc_(window.GetDC()) {}
  ~WindowDC() { window_.ReleaseDC(dc_); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  CDC* operator->() const { return dc_; }
  CDC* get() const { return dc_; }

 private:
  PlotWindow& window_;
  CDC* dc_;
};
