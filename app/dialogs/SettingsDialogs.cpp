/*
 * Sends every settings dialog through RunOnCopy; the openers differ only in the dialog class, the
 * owner and an optional rule for the result.
 */
#include "app/dialogs/SettingsDialogs.h"

#include "app/dialogs/DiagParams.h"
#include "app/dialogs/DiagFitTau.h"
#include "app/dialogs/DiagRsCm.h"
#include "app/dialogs/DiagShowParams.h"
#include "app/dialogs/DiagVaryParams.h"
#include "app/dialogs/DoseResponseDiag.h"
#include "app/dialogs/SettingsRules.h"

namespace {
// Dialog needs a constructor that takes a QWidget* and an accessible Params member Settings. onOk
// corrects the dialog's copy before it is assigned, so the caller's record does not receive, for
// example, switch times in the wrong order.
template <class Dialog>
bool RunOnCopy(QWidget* owner, Params& settings, void (*onOk)(Params&) = nullptr) {
  Dialog dialog(owner);
  dialog.Settings = settings;
  if (dialog.DoModal() != IDOK) return false;
  if (onOk != nullptr) onOk(dialog.Settings);
  settings = dialog.Settings;
  return true;
}
}  // namespace

bool EditSettings(QWidget* owner, Params& settings) {
  return RunOnCopy<DiagParams>(owner, settings, OrderSwitchTimes);
}

bool EditShowRates(QWidget* owner, Params& settings) { return RunOnCopy<DiagShowParams>(owner, settings); }

bool EditVaryWhichParams(Params& settings) { return RunOnCopy<DiagVaryParams>(nullptr, settings); }

bool EditDoseResponseParams(QWidget* owner, Params& settings) {
  return RunOnCopy<DoseResponseDiag>(owner, settings, ClampDoseResponse);
}

bool EditRsCm(QWidget* owner, Params& settings) { return RunOnCopy<DiagRsCm>(owner, settings); }

bool EditTauFit(QWidget* owner, Params& settings) { return RunOnCopy<DiagFitTau>(owner, settings); }
