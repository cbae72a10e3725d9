#include "app/diagram/SliderPosition.h"

#include <algorithm>
#include <cmath>

double SliderVoltage(int position, double VLeft, double Vright) {
  return double(position) / SliderPositions * (Vright - VLeft) + VLeft;
}

int SliderPositionOf(double V, double VLeft, double Vright) {
  const double position = SliderPositions * (V - VLeft) / (Vright - VLeft);
  if (std::isnan(position)) return 0;
  // A voltage that a slider position gave maps back to that position,
  // though rounding left it a hair below.
  const double nudged = position + 1e-9;
  return static_cast<int>(std::clamp(nudged, 0.0, double(SliderPositions)));
}
