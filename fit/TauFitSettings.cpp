/*
 * Lets the dialog edit a copy, so that Cancel leaves the caller's settings untouched, then forces
 * accepted values into range: a FitHowManyExps of 0 becomes 1, and 12 becomes 9.
 */
#include "fit/TauFitSettings.h"

#include <cmath>

int EditTauFitSettings(Params& settings, const TauFitDialog& dialog) {
  if (!dialog) return 0;
  Params copy;
  copy = settings;
  if (!dialog(copy)) return 0;
  settings = copy;
  if (settings.FitHowManyExps < 1) settings.FitHowManyExps = 1;
  if (settings.FitHowManyExps >= 10) settings.FitHowManyExps = 9;
  if (settings.Toff < 0.0) settings.Toff = 0.0;
  settings.StepSizeTauFit = std::fabs(settings.StepSizeTauFit);
  return 1;
}
