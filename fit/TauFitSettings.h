#pragma once

#include <functional>

#include "protocols/Params.h"

// Shows the tau-fit settings dialog on the given settings; true after OK with
// the edited values in them, false after Cancel.
using TauFitDialog = std::function<bool(Params&)>;

// Runs the dialog on a copy of settings; after OK copies it back and clamps
// FitHowManyExps to 1..9, a negative Toff to 0 and StepSizeTauFit to its
// absolute value, result 1. Cancel or no dialog: 0, nothing changed.
int EditTauFitSettings(Params& settings, const TauFitDialog& dialog);
