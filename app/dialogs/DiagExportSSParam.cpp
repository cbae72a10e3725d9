/*
 * Asks for a parameter index, two values, a step count and a holding potential, and copies them
 * between fields and members without applying any range.
 */
#include "app/dialogs/DiagExportSSParam.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

DiagExportSSParam::DiagExportSSParam(QWidget* parent) : CDialog(parent, "Function of what parameter?", 186, 96) {
  AddLabelledEdit(*this, IndexField, "index", 7, 7, 40, 70);
  AddLabelledEdit(*this, Value1Field, "value 1", 7, 23, 40, 70);
  AddLabelledEdit(*this, Value2Field, "value 2", 7, 39, 40, 70);
  AddLabelledEdit(*this, NStepField, "NStep", 7, 55, 40, 70);
  AddLabelledEdit(*this, VHoldField, "VHold", 7, 71, 40, 70);
  AddButton(IDOK, "OK", 129, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 129, 25, 50, 14);
}

// Runs in both directions. A new field needs a line here besides the one in the constructor, or
// its member keeps the opener's value.
void DiagExportSSParam::DoDataExchange(DataExchange& dx) {
  Exchange(dx, IndexField, Index);
  Exchange(dx, Value1Field, Value1);
  Exchange(dx, Value2Field, Value2);
  Exchange(dx, NStepField, NStep);
  Exchange(dx, VHoldField, VHold);
}
