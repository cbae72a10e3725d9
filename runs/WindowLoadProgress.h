#pragma once

#include <string>

#include "data/LoadProgress.h"
#include "runs/PlotWindow.h"

// The progress text that the data loaders write on the main window; without
// a window the text goes nowhere.
class WindowLoadProgress : public LoadProgress {
 public:
  explicit WindowLoadProgress(PlotWindow* window = nullptr) : window_(window) {}

  void Text(int x, int y, const std::string& text) override;
  // The height of the window's font, 0 without a window.
  int LineHeight() override;

 private:
  // Not owned; outlives the load.
  PlotWindow* window_;
};
