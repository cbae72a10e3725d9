#pragma once

// The widest arrow drawn by rate, in pixels.
constexpr int MaxRateWidth = 15;

// The smallest and largest finite positive magnitudes among the rates of a
// drawing by rate.
struct RateRange {
  double min = 1e300;
  double max = 0.0;
};

// The range of |rates[i][j]| over every ordered pair of the n states.
RateRange FindRateRange(double** rates, int n);

// The width of the arrow of a rate of magnitude r: 1 for the smallest
// positive rate of the range up to MaxRateWidth for the largest, growing with
// ln r; every width is 1 when all positive rates are equal, and an infinite
// rate is the widest. 0 (not drawn) when r is not positive or not a number.
int RateWidth(double r, const RateRange& range);
