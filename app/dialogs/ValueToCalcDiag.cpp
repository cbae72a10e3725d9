/*
 * Shows five check boxes and exchanges them with the entries of Settings.SpareInts, matched by
 * position.
 */
#include "app/dialogs/ValueToCalcDiag.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

namespace {
// Entry k belongs to SpareInts[k] and to texts[k] in the constructor, so Imax is kept in
// SpareInts[1]. Reordering one of the lists alone would attach a stored choice to the wrong label.
constexpr int kBoxes[] = {ValueToCalcDiag::ErevBox, ValueToCalcDiag::ImaxBox, ValueToCalcDiag::IminBox,
                          ValueToCalcDiag::IAtVmaxBox, ValueToCalcDiag::IAtVminBox};
}  // namespace

ValueToCalcDiag::ValueToCalcDiag(QWidget* parent) : CDialog(parent, "Calculate which value", 160, 96) {
  AddGroupBox(IDC_STATIC, "Value", 7, 7, 90, 82);
  const char* texts[] = {"Erev", "Imax", "Imin", "I at Vmax", "I at Vmin"};
  for (int k = 0; k < 5; ++k) AddCheckBox(kBoxes[k], texts[k], 14, 19 + 14 * k, 76, 10);
  AddButton(IDOK, "OK", 103, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 103, 25, 50, 14);
}

void ValueToCalcDiag::DoDataExchange(DataExchange& dx) {
  static_assert(Params::NSPAREINTS == 5);
  for (int k = 0; k < 5; ++k) ExchangeCheck(dx, kBoxes[k], Settings.SpareInts[k]);
}
