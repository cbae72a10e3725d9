#pragma once

class Params;
class QWidget;

// The openers of the settings dialogs: each runs its dialog on a copy of the
// settings record and stores the copy back only when the dialog ends with
// OK, which it reports with true.

// "Settings"; the switch times are put in order.
bool EditSettings(QWidget* owner, Params& settings);
// "Show Rates".
bool EditShowRates(QWidget* owner, Params& settings);
// "Select which params to vary", without an owner.
bool EditVaryWhichParams(Params& settings);
// The dose-response settings, clamped.
bool EditDoseResponseParams(QWidget* owner, Params& settings);
// "Rs and Cm"; the protocol run with series resistance follows an OK.
bool EditRsCm(QWidget* owner, Params& settings);
// The tau-fit settings of Fit KD and Tau, unclamped.
bool EditTauFit(QWidget* owner, Params& settings);
