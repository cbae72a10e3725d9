/*
 * Corrects a settings record in place.
 */
#include "app/dialogs/SettingsRules.h"

#include <algorithm>
#include <utility>

#include "protocols/Params.h"

void OrderSwitchTimes(Params& settings) {
  if (settings.TSwitchToAlt > settings.TSwitchBack) std::swap(settings.TSwitchToAlt, settings.TSwitchBack);
}

// A DoseConcParam of 70 becomes 63 and one of -3 becomes 0; an nc of 0 becomes 1.
void ClampDoseResponse(Params& settings) {
  settings.DoseConcParam = std::clamp(settings.DoseConcParam, 0, MAXDOSECONCPARAM);
  settings.nc = std::max(settings.nc, 1);
}
