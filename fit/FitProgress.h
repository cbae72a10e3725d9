#pragma once

#include <limits>
#include <string>

class CDC;

// The progress line of a running fit at (10, 10) of its device context: the
// iteration, " SD ", the lowest value reached so far and the stop key. The
// line names the stop key from the start; a restart of the search, which
// meets its best point again, does not redraw it.
class FitProgress {
 public:
  FitProgress(CDC* dc, const std::string& stopText);
  // Redraws the line when value is a number below every value offered before.
  void Offer(int iteration, double value);

 private:
  // Not owned.
  CDC* dc_;
  std::string stopText_;
  double lowest_ = std::numeric_limits<double>::infinity();
};
