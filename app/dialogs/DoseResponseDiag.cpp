/*
 * Builds the form of the dose-response settings and moves their values between its controls and
 * the dialog's Settings. The table kFields drives the labels and edits, while DoDataExchange pairs
 * each id with a member of Settings, so a new field needs an entry in both.
 */
#include "app/dialogs/DoseResponseDiag.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

namespace {
struct Field {
  int id;
  const char* label;
};

constexpr Field kFields[] = {
    {DoseResponseDiag::DoseConcParamField, "parameter that represents conc."},
    {DoseResponseDiag::C0Field, "c0"},
    {DoseResponseDiag::C1Field, "c1"},
    {DoseResponseDiag::C2Field, "c2"},
    {DoseResponseDiag::NcField, "nc"},
    {DoseResponseDiag::DoseDvField, "dv"},
    {DoseResponseDiag::VLeftField, "Vleft"},
    {DoseResponseDiag::VrightField, "Vright"},
};
}  // namespace

DoseResponseDiag::DoseResponseDiag(QWidget* parent) : CDialog(parent, "Dialog", 246, 142) {
  // Eight rows of 14 units take y from 7 to 119, so the check box starts at 121 and ends at 131 of
  // the dialog's 142 units.
  int y = 7;
  for (const Field& field : kFields) {
    AddLabelledEdit(*this, field.id, field.label, 7, y, 110, 60);
    y += 14;
  }
  AddCheckBox(DoseBlockBox, "Block (else: activation)", 7, y + 2, 110, 10);
  AddButton(IDOK, "OK", 189, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 189, 25, 50, 14);
}

void DoseResponseDiag::DoDataExchange(DataExchange& dx) {
  Exchange(dx, DoseConcParamField, Settings.DoseConcParam);
  Exchange(dx, C0Field, Settings.c0);
  Exchange(dx, C1Field, Settings.c1);
  Exchange(dx, C2Field, Settings.c2);
  Exchange(dx, NcField, Settings.nc);
  Exchange(dx, DoseDvField, Settings.DoseDv);
  Exchange(dx, VLeftField, Settings.VLeft);
  Exchange(dx, VrightField, Settings.Vright);
  ExchangeCheck(dx, DoseBlockBox, Settings.DoseBlock);
}
