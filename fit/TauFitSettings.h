#pragma once

#include <functional>

#include "protocols/Params.h"

// Shows the tau-fit settings dialog on the given settings; true after OK with
// the edited values in them, false after Cancel.
using TauFitDialog = std::function<bool(Params&)>;

// Installs the dialog that EditTauFitSettings shows; returns the previous one.
TauFitDialog InstallTauFitDialog(TauFitDialog dialog);

// Runs the dialog on a copy of settings; after OK copies it back and clamps
// FitHowManyExps to 1..9, a negative Toff to 0 and StepSizeTauFit to its
// absolute value, result 1. Cancel or no dialog installed: 0, nothing changed.
int EditTauFitSettings(Params& settings);
