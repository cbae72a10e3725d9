#pragma once

#include <string>

// Where the data loaders write their progress text.
class LoadProgress {
 public:
  virtual ~LoadProgress() = default;

  // Writes text with its top-left corner at (x, y).
  virtual void Text(int x, int y, const std::string& text) = 0;
  // The height of a line of the text, 0 when the text goes nowhere.
  virtual int LineHeight() = 0;
};
