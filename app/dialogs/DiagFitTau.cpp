/*
 * Shows the settings of the time-constant fit as number fields and two pairs of radio buttons.
 * DoDataExchange passes the fields through Exchange and then handles the pairs by hand, reading
 * them when saving and checking them when showing. Each pair is stored as one flag, TrueTaus or
 * FixedOffset.
 */
#include "app/dialogs/DiagFitTau.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

DiagFitTau::DiagFitTau(QWidget* parent) : CDialog(parent, "Dialog", 260, 236) {
  AddLabelledEdit(*this, WeightTauField, "weight tau", 7, 7, 120, 60);
  AddLabelledEdit(*this, TauToFitField, "which tau to fit (0=fastest)", 7, 21, 120, 60);
  // IDC_STATIC is shared by the frames and the caption, which is possible because nothing looks
  // them up by id.
  AddGroupBox(IDC_STATIC, "Which tau", 7, 36, 190, 24);
  AddRadioButton(TrueTausRadio, "true taus", 13, 46, 80, 10, true);
  AddRadioButton(FittedTausRadio, "\"fitted\" taus", 100, 46, 80, 10);
  AddStatic(IDC_STATIC, "In case of fitted taus: (seg1 is used!)", 7, 66, 200, 8);
  AddLabelledEdit(*this, FitHowManyExpsField, "fit how many exps", 7, 78, 120, 60);
  AddLabelledEdit(*this, VHoldForVPosField, "VHold for V>0", 7, 92, 120, 60);
  AddLabelledEdit(*this, VHoldForVNegField, "VHold for V<0", 7, 106, 120, 60);
  AddLabelledEdit(*this, ToffField, "toff for tau fit (or fold tauf)", 7, 120, 120, 60);
  AddGroupBox(IDC_STATIC, "fixed of fold tf", 7, 135, 190, 24);
  AddRadioButton(FixedOffsetRadio, "Fixed offset", 13, 145, 80, 10, true);
  AddRadioButton(FoldTaufRadio, "fold tauf", 100, 145, 80, 10);
  AddLabelledEdit(*this, NiterField, "Niter", 7, 164, 120, 60);
  AddLabelledEdit(*this, StepSizeField, "Step size tau fit", 7, 178, 120, 60);
  AddLabelledEdit(*this, NDataField, "NData tau fit", 7, 192, 120, 60);
  AddLabelledEdit(*this, FoldTauExpField, "Fold tau exp to fit", 7, 206, 120, 60);
  AddButton(IDOK, "OK", 149, 218, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 203, 218, 50, 14);
}

void DiagFitTau::DoDataExchange(DataExchange& dx) {
  Exchange(dx, FitHowManyExpsField, Settings.FitHowManyExps);
  Exchange(dx, NiterField, Settings.Niter);
  Exchange(dx, ToffField, Settings.Toff);
  Exchange(dx, StepSizeField, Settings.StepSizeTauFit);
  Exchange(dx, VHoldForVPosField, Settings.VHoldForVPos);
  Exchange(dx, VHoldForVNegField, Settings.VHoldForVNeg);
  Exchange(dx, WeightTauField, Settings.WeightTau);
  Exchange(dx, TauToFitField, Settings.TauToFit);
  Exchange(dx, NDataField, Settings.NDataTauFit);
  Exchange(dx, FoldTauExpField, Settings.FoldTauExp);
  // Only the first button of each pair is read back.
  if (dx.SaveAndValidate()) {
    // When a field could not be read, both radio flags stay as they were.
    if (dx.Failed()) return;
    // A range of a single id asks about that button alone. If it is not checked, the other button
    // of the pair is taken as chosen and the flag becomes 0.
    Settings.TrueTaus = GetCheckedRadioButton(TrueTausRadio, TrueTausRadio) == TrueTausRadio ? 1 : 0;
    Settings.FixedOffset = GetCheckedRadioButton(FixedOffsetRadio, FixedOffsetRadio) == FixedOffsetRadio ? 1 : 0;
    return;
  }
  // The ids 1087 and 1088 are neighbours, so one call can check one button and clear the other.
  CheckRadioButton(TrueTausRadio, FittedTausRadio, Settings.TrueTaus != 0 ? TrueTausRadio : FittedTausRadio);
  // The ids of this pair enclose those of the other one.
  const bool fixed = Settings.FixedOffset != 0;
  // A single call over 1086 to 1089 would also clear the button just checked among 1087 and 1088.
  // Each button is therefore a range of its own, and 0, which is no button's id, leaves it
  // unchecked.
  CheckRadioButton(FixedOffsetRadio, FixedOffsetRadio, fixed ? FixedOffsetRadio : 0);
  CheckRadioButton(FoldTaufRadio, FoldTaufRadio, fixed ? 0 : FoldTaufRadio);
}
