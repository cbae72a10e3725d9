#pragma once

// Safe conversions of plot values to pixels, shared by every mapping of the
// plot view: a range without width never divides by zero and a value that
// is not finite never reaches an int conversion.

// The farthest a mapped pixel may lie from the origin: far outside any
// window and far inside the range of int.
constexpr double kPixelLimit = 1.0e6;

// The y range a measuring pass leaves when it scanned no value.
constexpr double kUntouchedScanMin = 1.0e200;
constexpr double kUntouchedScanMax = -1.0e200;

// The value truncated toward zero and clamped to +-kPixelLimit; NaN gives 0.
int TruncToPixel(double value);

struct AxisRange {
  double low;
  double high;
};

// The range low..high made fit to map onto: the untouched scan range
// becomes 0..1, and an empty range (low == high) is widened by a tenth of
// its value on each side (by 1 around 0). Other ranges, reversed ones too,
// stay as they are.
AxisRange UsableRange(double low, double high);

// The plots' axis form (v - a) * (width * extent) / (b - a) + offset * extent,
// truncated, over the usable range of a..b: width and offset are the
// fractions of the window's extent that the axis covers and starts at.
int AxisToPixel(double v, double a, double b, double width, double offset, int extent);
