/*
 * Lays out two labelled fields with OK and Cancel, and ties the fields to Index and Voltage.
 */
#include "app/text/DiagShowVariable.h"

#include "platform/qt/DataExchange.h"

namespace {
constexpr int IndexLabel = 1002;
constexpr int VoltageLabel = 1003;
}  // namespace

DiagShowVariable::DiagShowVariable(QWidget* parent) : CDialog(parent, "Variable to show", 186, 62) {
  AddStatic(IndexLabel, "Index", 7, 9, 60, 8);
  AddEdit(IndexField, 70, 7, 50, 14);
  AddStatic(VoltageLabel, "Voltage (in mV!)", 7, 27, 60, 8);
  AddEdit(VoltageField, 70, 25, 50, 14);
  AddButton(IDOK, "OK", 129, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 129, 25, 50, 14);
}

// The id alone links a control to its member, so the ids here must match those given to AddEdit.
void DiagShowVariable::DoDataExchange(DataExchange& dx) {
  Exchange(dx, IndexField, Index);
  Exchange(dx, VoltageField, Voltage);
}
