#include "app/dialogs/WindowRunDialogs.h"

#include "app/dialogs/DiagAdmittance.h"
#include "app/dialogs/DiagExportSpectrum.h"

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

WindowRunDialogs& GetWindowRunDialogs() {
  static WindowRunDialogs dialogs;
  return dialogs;
}
