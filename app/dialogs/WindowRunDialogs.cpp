/*
 * Asks the user for the values a run needs, one modal dialog per call. Each method copies the
 * caller's values into a dialog, runs it and copies the results back only on IDOK; any other
 * ending returns false and leaves the caller's values as they were. Whole settings records go
 * through EditSettingsCopy or the shared tau-fit opener, while the smaller choices are copied
 * member by member.
 */
#include "app/dialogs/WindowRunDialogs.h"

#include <algorithm>

#include "app/dialogs/DiagAdmittance.h"
#include "app/dialogs/DiagExport.h"
#include "app/dialogs/DiagExportSSParam.h"
#include "app/dialogs/DiagEditTrace.h"
#include "app/dialogs/DiagExportSpectrum.h"
#include "app/dialogs/SettingsDialogs.h"
#include "app/dialogs/ValueToCalcDiag.h"

namespace {
// A dialog on its own copy of the settings, which OK stores back.
template <class Dialog>
bool EditSettingsCopy(Params& settings) {
  Dialog dialog(nullptr);
  dialog.Settings = settings;
  if (dialog.DoModal() != IDOK) return false;
  settings = dialog.Settings;
  return true;
}
}  // namespace

bool WindowRunDialogs::EditAdmittanceSettings(Params& settings) { return EditSettingsCopy<DiagAdmittance>(settings); }

bool WindowRunDialogs::ChooseSpectrumExport(int* choice) {
  DiagExportSpectrum dialog(nullptr);
  dialog.Choice = *choice;
  if (dialog.DoModal() != IDOK) return false;
  *choice = dialog.Choice;
  return true;
}

bool WindowRunDialogs::ChooseExport(int* kind, int* toFile) {
  DiagExport dialog(nullptr);
  dialog.Kind = *kind;
  dialog.ToFile = *toFile;
  if (dialog.DoModal() != IDOK) return false;
  *kind = dialog.Kind;
  *toFile = dialog.ToFile;
  return true;
}

// The result is assigned as a braced list, so its order must follow the member order of
// SteadyStateParameterChoice.
bool WindowRunDialogs::ChooseSteadyStateParameter(SteadyStateParameterChoice* choice) {
  DiagExportSSParam dialog(nullptr);
  dialog.Index = choice->Index;
  dialog.Value1 = choice->Value1;
  dialog.Value2 = choice->Value2;
  dialog.NStep = choice->NStep;
  dialog.VHold = choice->VHold;
  if (dialog.DoModal() != IDOK) return false;
  *choice = {dialog.Index, dialog.Value1, dialog.Value2, dialog.NStep, dialog.VHold};
  return true;
}

bool WindowRunDialogs::ChooseValuesToCalculate(Params& settings) { return EditSettingsCopy<ValueToCalcDiag>(settings); }

// The leading :: picks the free function from SettingsDialogs.h; without it the name would find
// this member, which takes one argument.
bool WindowRunDialogs::EditTauFit(Params& settings) { return ::EditTauFit(nullptr, settings); }

bool WindowRunDialogs::EditTrace(TraceFields& fields) {
  DiagEditTrace dialog(nullptr);
  // Only the first ShownCoeffs coefficients travel, here and on the way back; those beyond them
  // keep their values.
  std::copy_n(fields.Coeff, TraceFields::ShownCoeffs, dialog.Coeff);
  dialog.Freq = fields.Freq;
  dialog.Gain = fields.Gain;
  dialog.NCoeffs = fields.NCoeffs;
  dialog.SampleTime = fields.SampleTime;
  dialog.VHold = fields.VHold;
  // The dialog holds these two as integers: true goes in as 1, and only 1 comes back as true.
  dialog.Filtered = fields.Filtered ? 1 : 0;
  dialog.Fitted = fields.Fitted ? 1 : 0;
  if (dialog.DoModal() != IDOK) return false;
  std::copy_n(dialog.Coeff, TraceFields::ShownCoeffs, fields.Coeff);
  fields.Freq = dialog.Freq;
  fields.Gain = dialog.Gain;
  fields.NCoeffs = dialog.NCoeffs;
  fields.SampleTime = dialog.SampleTime;
  fields.VHold = dialog.VHold;
  fields.Filtered = dialog.Filtered == 1;
  fields.Fitted = dialog.Fitted == 1;
  return true;
}

// Built on the first call and kept until the program ends, so the reference stays valid between
// calls.
WindowRunDialogs& GetWindowRunDialogs() {
  static WindowRunDialogs dialogs;
  return dialogs;
}
