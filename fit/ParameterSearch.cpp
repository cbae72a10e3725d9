/*
 * Alternates between valuing the point x and handing that value to the simplex, which puts the
 * next point to try into x. Since x moves on after each step, the best point is kept apart in
 * best.
 */
#include "fit/ParameterSearch.h"

#include <memory>

#include "core/engine/HaveSameSign.h"
#include "core/engine/Simplex.h"

namespace {
// The best value before any point was taken, so that every evaluated point
// improves on it.
constexpr double kNoBestYet = 1e299;
}  // namespace

bool SearchParameters(const double* start, int n, int limit, double step, const ParameterSearchHooks& hooks,
                      std::vector<double>& best) {
  std::vector<double> x(start, start + n);
  best = x;
  auto simplex = std::make_unique<Simplex>();
  simplex->Init(step, x.data(), n);
  double bestValue = kNoBestYet;
  int counter = 0;
  while (!hooks.Stop()) {
    // The counter runs from 0, so a limit of 100 restarts the simplex after 101 evaluations.
    if (counter > limit) {
      counter = 0;
      x = best;
      simplex->Init(step, x.data(), n);
      // Forgetting the best value lets the first valued point of the new round count as an
      // improvement again, so Improved and Progress are called for it.
      bestValue = kNoBestYet;
    }
    const double value = HaveSameSign(x.data(), start, n) ? hooks.Objective(x.data()) : kRejectedPoint;
    if (value < bestValue) {
      if (!hooks.Improved()) return false;
      bestValue = value;
      hooks.Progress(counter, value);
      best = x;
    }
    simplex->NextPoint(x.data(), value);
    ++counter;
  }
  return true;
}
