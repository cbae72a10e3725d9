/*
 * Builds a form of labelled fields and moves their contents to and from Settings. One
 * DoDataExchange serves both directions, with the DataExchange object deciding which, so a field
 * needs a single line there. Members of the record without a field keep what the opener put in.
 */
#include "app/dialogs/DiagAdmittance.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

DiagAdmittance::DiagAdmittance(QWidget* parent) : CDialog(parent, "Admittance", 250, 162) {
  AddLabelledEdit(*this, VLeftField, "Vleft", 7, 7, 80, 60);
  AddLabelledEdit(*this, VrightField, "Vright", 7, 21, 80, 60);
  AddLabelledEdit(*this, DVField, "dV", 7, 35, 80, 60);
  AddLabelledEdit(*this, FrequencyField, "Frequency (Hz)", 7, 49, 80, 60);
  AddLabelledEdit(*this, NChannelsField, "Number of Channels", 7, 63, 80, 60);
  AddGroupBox(IDC_STATIC, "Rs Cm Leak", 7, 80, 236, 74);
  AddCheckBox(UseRsCmLeakBox, "Use Rs, Cm, Leak", 14, 92, 100, 10);
  AddLabelledEdit(*this, RsField, "RS (MOhm)", 14, 105, 73, 60);
  AddLabelledEdit(*this, CmField, "Cm (pF)", 14, 119, 73, 60);
  AddLabelledEdit(*this, LeakFunctionField, "Leak Func", 14, 135, 73, 150);
  AddButton(IDOK, "OK", 193, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 193, 25, 50, 14);
}

void DiagAdmittance::DoDataExchange(DataExchange& dx) {
  Exchange(dx, VrightField, Settings.Vright);
  Exchange(dx, VLeftField, Settings.VLeft);
  // Numbers are stored as typed, in the units that the labels give (Hz, MOhm, pF); no conversion
  // takes place here.
  Exchange(dx, FrequencyField, Settings.FilterFreq);
  Exchange(dx, NChannelsField, Settings.NChannels);
  Exchange(dx, RsField, Settings.Rs);
  Exchange(dx, CmField, Settings.Cm);
  Exchange(dx, LeakFunctionField, Settings.LeakFunction);
  Exchange(dx, DVField, Settings.AdmittanceDV);
  // The box is only a flag: resistance, capacitance and leak function are exchanged whether or not
  // it is ticked, so their values are kept while it is off.
  ExchangeCheck(dx, UseRsCmLeakBox, Settings.UseRsCmLeak);
}
