#include "app/dialogs/WindowRunDialogs.h"

#include "app/dialogs/DiagAdmittance.h"
#include "app/dialogs/DiagExport.h"
#include "app/dialogs/DiagExportSSParam.h"
#include "app/dialogs/DiagExportSpectrum.h"
#include "app/dialogs/ValueToCalcDiag.h"

bool WindowRunDialogs::EditAdmittanceSettings(Params& settings) {
  DiagAdmittance dialog(nullptr);
  dialog.Settings = settings;
  if (dialog.DoModal() != IDOK) return false;
  settings = dialog.Settings;
  return true;
}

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

bool WindowRunDialogs::ChooseValuesToCalculate(Params& settings) {
  ValueToCalcDiag dialog(nullptr);
  dialog.Settings = settings;
  if (dialog.DoModal() != IDOK) return false;
  settings = dialog.Settings;
  return true;
}

WindowRunDialogs& GetWindowRunDialogs() {
  static WindowRunDialogs dialogs;
  return dialogs;
}
