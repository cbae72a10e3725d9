#pragma once

#include <functional>
#include <vector>

// The value of a point that a fit rejects: one whose parameters change sign,
// or whose predictions failed. It lies above every value a fit reaches, so
// such a point is never taken.
constexpr double kRejectedPoint = 1e300;

// What the caller of SearchParameters supplies besides the start point.
struct ParameterSearchHooks {
  // Asked before every evaluation; true ends the search.
  std::function<bool()> Stop;
  // The value at the point x; it may leave x in the model.
  std::function<double(const double* x)> Objective;
  // Told of each point that improves on the best one before it is taken;
  // false ends the search at once, with false.
  std::function<bool()> Improved;
  // Told of each improvement once it is taken: the steps since the last
  // restart and the value.
  std::function<void(int iteration, double value)> Progress;
};

// The simplex search over n parameters from start with the relative start
// step, restarted from the best point after every limit steps, until Stop.
// A point that changes the sign of a start value is rejected without being
// evaluated. best gets the best point; false when Improved refused a point,
// in which case the point just evaluated is the best one.
bool SearchParameters(const double* start, int n, int limit, double step, const ParameterSearchHooks& hooks,
                      std::vector<double>& best);
