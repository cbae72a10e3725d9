/*
 * Each call draws or measures through a WindowDC made for that call alone; without a window, text
 * is dropped and the height is 0.
 */
#include "data/LoadProgress.h"

#include "runs/WindowDC.h"

void LoadProgress::Text(int x, int y, const std::string& text) {
  if (window_ == nullptr) return;
  WindowDC dc(*window_);
  dc->TextOut(x, y, text);
}

int LoadProgress::LineHeight() {
  if (window_ == nullptr) return 0;
  WindowDC dc(*window_);
  TEXTMETRIC metrics;
  dc->GetTextMetrics(&metrics);
  return metrics.tmHeight;
}
