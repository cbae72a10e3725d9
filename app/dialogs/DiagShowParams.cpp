/*
 * Shows a list of rates to display and the settings for varying one parameter. The numbers and the
 * alt box pass through DoDataExchange, while the Show boxes and the logarithmic box are set in
 * OnInitDialog and read in OnOK through two small helpers. Settings is the meeting point of both
 * routes and has to be filled before the dialog runs.
 */
#include "app/dialogs/DiagShowParams.h"

#include <QCheckBox>

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

DiagShowParams::DiagShowParams(QWidget* parent) : CDialog(parent, "Dialog", 220, 228) {
  AddStatic(IDC_STATIC, "Show Rates", 7, 7, 100, 8);
  for (int k = 0; k < Params::NSHOWNRATES; ++k) {
    // Row k = 7 lands at 20 + 98 = 118, above the group box at 134. The id ranges are ten apart,
    // so ShowBox(10) would equal FromField(0).
    const int y = 20 + 14 * k;
    AddCheckBox(ShowBox(k), "Show", 7, y + 1, 34, 10);
    AddLabelledEdit(*this, FromField(k), "from", 44, y, 20, 30);
    AddLabelledEdit(*this, ToField(k), "to", 98, y, 12, 30);
  }
  AddGroupBox(IDC_STATIC, "vary parameter", 7, 134, 206, 72);
  AddParameterIndexEdit(*this, VaryParamIndexField, 14, 148, 60);
  AddLabelledEdit(*this, VaryLowField, "range", 14, 162, 48, 50);
  // The upper end of the range has no label of its own; it sits to the right of the lower end on
  // the same row.
  AddEdit(VaryHighField, 116, 162, 50, EDITHEIGHT);
  AddLabelledEdit(*this, VaryStepsField, "How many steps", 14, 176, 60, 30);
  AddCheckBox(LogarithmicBox, "logarithmic (else linear)", 14, 191, 95, 10);
  AddCheckBox(VaryAltBox, "vary alt (else normal)", 112, 191, 95, 10);
  AddButton(IDOK, "OK", 109, 210, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 163, 210, 50, 14);
}

void DiagShowParams::DoDataExchange(DataExchange& dx) {
  for (int k = 0; k < Params::NSHOWNRATES; ++k) {
    Exchange(dx, FromField(k), Settings.RateFrom[k]);
    Exchange(dx, ToField(k), Settings.RateTo[k]);
  }
  Exchange(dx, VaryParamIndexField, Settings.VaryParamIndex);
  Exchange(dx, VaryLowField, Settings.VaryLow);
  Exchange(dx, VaryHighField, Settings.VaryHigh);
  Exchange(dx, VaryStepsField, Settings.VarySteps);
  ExchangeCheck(dx, VaryAltBox, Settings.VaryAlt);
}

bool DiagShowParams::OnInitDialog() {
  CDialog::OnInitDialog();
  // Any non-zero flag shows as checked and comes back from BoxValue as 1.
  for (int k = 0; k < Params::NSHOWNRATES; ++k) SetBox(ShowBox(k), Settings.ShowRate[k] != 0);
  SetBox(LogarithmicBox, Settings.VaryLogarithmic != 0);
  return true;
}

void DiagShowParams::OnOK() {
  // Stored before the base call, which may end the dialog. If the dialog stays open instead, only
  // its own copy has changed.
  for (int k = 0; k < Params::NSHOWNRATES; ++k) Settings.ShowRate[k] = BoxValue(ShowBox(k));
  Settings.VaryLogarithmic = BoxValue(LogarithmicBox);
  CDialog::OnOK();
}

// The cast is unchecked, so the id must be that of a check box made by the constructor; the same
// holds for BoxValue.
void DiagShowParams::SetBox(int id, bool checked) { static_cast<QCheckBox*>(GetDlgItem(id))->setChecked(checked); }

int DiagShowParams::BoxValue(int id) const { return static_cast<QCheckBox*>(GetDlgItem(id))->isChecked() ? 1 : 0; }
