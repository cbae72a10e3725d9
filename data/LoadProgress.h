#pragma once

#include <string>

#include "runs/PlotWindow.h"

// The progress text that the data loaders write on the main window; without
// a window the text goes nowhere.
class LoadProgress {
 public:
  explicit LoadProgress(PlotWindow* window = nullptr) : window_(window) {}

  // Writes text with its top-left corner at (x, y).
  void Text(int x, int y, const std::string& text);
  // The height of the window's font, 0 without a window.
  int LineHeight();

 private:
  // Not owned; outlives the load.
  PlotWindow* window_;
};
