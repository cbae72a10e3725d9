/*
 * Lays out the series resistance form and exchanges its five values with Settings. Since each of
 * them goes through DoDataExchange, the dialog needs no start or OK handling of its own.
 */
#include "app/dialogs/DiagRsCm.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

DiagRsCm::DiagRsCm(QWidget* parent) : CDialog(parent, "Rs and Cm", 290, 118) {
  AddLabelledEdit(*this, RsField, "Rs in Mega Ohm", 7, 7, 110, 60);
  AddLabelledEdit(*this, CmField, "Cm in pF", 7, 21, 110, 60);
  AddLabelledEdit(*this, TEquilibrateField, "time to equilibrate Vhold (ms)", 7, 35, 110, 60);
  AddCheckBox(UseRsCmLeakBox, "calculate total current (else: exclude capacitive current)", 7, 52, 220, 10);
  AddStatic(IDC_STATIC, "Leak current function (as a function of v)", 7, 68, 200, 8);
  AddEdit(LeakFunctionField, 7, 78, 276, EDITHEIGHT);
  AddButton(IDOK, "OK", 179, 98, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 233, 98, 50, 14);
}

void DiagRsCm::DoDataExchange(DataExchange& dx) {
  Exchange(dx, RsField, Settings.Rs);
  Exchange(dx, CmField, Settings.Cm);
  Exchange(dx, TEquilibrateField, Settings.TEquilibrate);
  ExchangeCheck(dx, UseRsCmLeakBox, Settings.UseRsCmLeak);
  // The leak function is kept as the text typed; nothing in this dialog evaluates it.
  Exchange(dx, LeakFunctionField, Settings.LeakFunction);
}
