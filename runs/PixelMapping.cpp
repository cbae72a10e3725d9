/*
 * Turns plot values into pixels: AxisToPixel first makes the range fit to divide by, then scales,
 * then clamps while truncating.
 */
#include "runs/PixelMapping.h"

#include <cmath>

int TruncToPixel(double value) {
  // NaN compares false with both limits below and would otherwise reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  if (value > kPixelLimit) return static_cast<int>(kPixelLimit);
  if (value < -kPixelLimit) return static_cast<int>(-kPixelLimit);
  return static_cast<int>(value);
}

AxisRange UsableRange(double low, double high) {
  if (low == kUntouchedScanMin && high == kUntouchedScanMax) return {0.0, 1.0};
  if (low == high) {
    // fabs keeps the widened range ascending for negative values: -5..-5 becomes -5.5..-4.5.
    const double half = low != 0.0 ? std::fabs(low) * 0.1 : 1.0;
    return {low - half, high + half};
  }
  return {low, high};
}

int AxisToPixel(double v, double a, double b, double width, double offset, int extent) {
  const AxisRange range = UsableRange(a, b);
  return TruncToPixel((v - range.low) * (width * extent) / (range.high - range.low) + offset * extent);
}
