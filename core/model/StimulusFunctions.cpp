/*
 * Evaluates the stimuli from the shared integration state, read afresh at each call.
 */
#include "core/model/StimulusFunctions.h"

#include <cmath>

#include "core/model/IntegrationState.h"

// With V0 = -80 and Slope = 100, t = 0.5 gives -30.
double RampVoltage(double t, int) {
  const IntegrationState& s = GetIntegrationState();
  return s.V0 + s.Slope * t;
}

double SineVoltage(double t, int) {
  const IntegrationState& s = GetIntegrationState();
  return s.V0 + s.V1 * std::sin(s.Omega * t);
}

double ConstantVoltage(double, int) { return GetIntegrationState().V0; }

double ReservoirVoltage(double, int) { return GetIntegrationState().ReservoirHoldVoltage; }
