#pragma once

#include <optional>

// The sweeps of the runs count their steps: the k-th value is from + k step,
// so a step too small to move a sum on cannot hold a sweep in place.

// The most values a sweep of a run takes; a longer sweep is refused.
constexpr int kMaxSweepValues = 1'000'000;

// The number of values from + k step (k = 0, 1, ...) that are not above to,
// 0 when to is below from. Nothing when step is not a positive number, an
// end is not finite, or the count would exceed kMaxSweepValues.
std::optional<int> CountSweepValues(double from, double to, double step);

// CountSweepValues of a run, which reports a refusal in a "Sorry" box:
// "dV too small" for a step that is not positive, "Too many voltage steps"
// otherwise.
std::optional<int> CountRunSweepValues(double from, double to, double step);
