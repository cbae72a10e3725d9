/*
 * Draws progress text and measures the font height, each call holding a device context only until
 * it returns.
 */
#include "runs/WindowLoadProgress.h"

#include "runs/WindowDC.h"

void WindowLoadProgress::Text(int x, int y, const std::string& text) {
  if (window_ == nullptr) return;
  WindowDC dc(*window_);
  dc->TextOut(x, y, text);
}

int WindowLoadProgress::LineHeight() {
  if (window_ == nullptr) return 0;
  WindowDC dc(*window_);
  TEXTMETRIC metrics;
  dc->GetTextMetrics(&metrics);
  return metrics.tmHeight;
}
