#include "app/diagram/SliderPosition.h"

#include <algorithm>
#include <cmath>

double SliderVoltage(int position, double VLeft, double Vright) {
  return double(position) / SliderPositions * (Vright - VLeft) + VLeft;
}

int SliderPositionOf(double V, double VLeft, double Vright) {
  const double position = SliderPositions * (V - VLeft) / (Vright - VLeft);
  if (std::isnan(position)) return 0;
  return static_cast<int>(std::clamp(position, 0.0, double(SliderPositions)));
}
