/*
 * Offers the export kinds as radio buttons and a box for file or clipboard. Button k stands for
 * kExportKinds[k]: OnInitDialog turns Kind into a checked button and OnOK turns the button back
 * into Kind, while DoDataExchange carries only the box.
 */
#include "app/dialogs/DiagExport.h"

#include <iterator>

#include "platform/qt/DataExchange.h"
#include "runs/ExportKind.h"

namespace {
// Matched to kExportKinds by position, so both lists need the same order and length; a kind
// without a text would read past the end of this array.
constexpr const char* kKindTexts[] = {"Time course",
                                      "steady-state voltage dependence",
                                      "time constants",
                                      "data and fit",
                                      "tail time constants and coefficients",
                                      "dose response",
                                      "KD(V)",
                                      "rate constants",
                                      "mean and var at end of pulse 1",
                                      "value dependent on vary steady state",
                                      "Loop calculations",
                                      "Steady state as a function of one parameter"};
constexpr int kNKinds = static_cast<int>(std::size(kExportKinds));
// The kind that OK gives when no radio button is selected; it exports nothing.
constexpr int kNoKind = 9999;
}  // namespace

DiagExport::DiagExport(QWidget* parent) : CDialog(parent, "Dialog", 220, 200) {
  // There is room for 12 kinds: KindRadio(12) would be 1013, which is the id of ToFileBox.
  for (int k = 0; k < kNKinds; ++k) AddRadioButton(KindRadio(k), kKindTexts[k], 7, 7 + 12 * k, 150, 10, k == 0);
  AddCheckBox(ToFileBox, "Export to file (else to clipboard)", 7, 156, 150, 10);
  AddButton(IDOK, "OK", 163, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 163, 25, 50, 14);
}

void DiagExport::DoDataExchange(DataExchange& dx) { ExchangeCheck(dx, ToFileBox, ToFile); }

bool DiagExport::OnInitDialog() {
  CDialog::OnInitDialog();
  // A Kind that is not in the table leaves the first button checked.
  int checked = KindRadio(0);
  for (int k = 0; k < kNKinds; ++k)
    if (Kind == static_cast<int>(kExportKinds[k])) checked = KindRadio(k);
  CheckRadioButton(KindRadio(0), KindRadio(kNKinds - 1), checked);
  return true;
}

void DiagExport::OnOK() {
  const int checked = GetCheckedRadioButton(KindRadio(0), KindRadio(kNKinds - 1));
  // 0 means that no button is checked and must not reach the subtraction, which would give a
  // negative index. Otherwise id 1004 gives 1004 - 1001 = 3.
  Kind = checked == 0 ? kNoKind : static_cast<int>(kExportKinds[checked - KindRadio(0)]);
  CDialog::OnOK();
}
