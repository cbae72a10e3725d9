/*
 * Lets the user pick one of three outputs. The choice bypasses the data exchange: OnInitDialog
 * checks the button for Choice, and OnOK reads the button back before the base class closes the
 * dialog.
 */
#include "app/dialogs/DiagExportSpectrum.h"

#include <QRadioButton>

DiagExportSpectrum::DiagExportSpectrum(QWidget* parent) : CDialog(parent, "Export Spectrum", 160, 90) {
  AddRadioButton(ValuesRadio, "Spectrum values", 7, 7, 90, 10, true);
  AddRadioButton(FormulaRadio, "Formula", 7, 20, 90, 10);
  AddRadioButton(NothingRadio, "nothing", 7, 33, 90, 10);
  AddRadioButton(FirstUnusedRadio, "not impl.", 7, 46, 90, 10)->setEnabled(false);
  AddRadioButton(SecondUnusedRadio, "not impl.", 7, 59, 90, 10)->setEnabled(false);
  AddButton(IDOK, "OK", 103, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 103, 25, 50, 14);
}

bool DiagExportSpectrum::OnInitDialog() {
  CDialog::OnInitDialog();
  const int checked = Choice == 1 ? FormulaRadio : Choice == 2 ? NothingRadio : ValuesRadio;
  // A Choice other than 1 or 2 shows as "Spectrum values". The range takes in the disabled buttons
  // too, so the whole group is set at once.
  CheckRadioButton(ValuesRadio, SecondUnusedRadio, checked);
  return true;
}

void DiagExportSpectrum::OnOK() {
  const int ids[] = {ValuesRadio, FormulaRadio, NothingRadio};
  // Each button is asked about by itself; if none is checked, Choice keeps its value.
  for (int k = 0; k < 3; ++k)
    if (GetCheckedRadioButton(ids[k], ids[k]) == ids[k]) Choice = k;
  CDialog::OnOK();
}
