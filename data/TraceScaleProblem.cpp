/*
 * Tests the sample time before the gain and reports the first that fails; a negative gain passes.
 */
#include "data/TraceScaleProblem.h"

#include <cmath>

std::string TraceScaleProblem(double gain, double sampleTime) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(sampleTime > 0.0)) return "The sample time of a trace must be above 0";
  if (gain == 0.0 || std::isnan(gain)) return "The gain of a trace must not be 0";
  return {};
}
