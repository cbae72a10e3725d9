#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// The settings of the time-constant part of Fit KD and Tau, on a copy of the
// settings record that its opener stores back on OK.
class DiagFitTau : public CDialog {
  Q_OBJECT

 public:
  static constexpr int FitHowManyExpsField = 1019;
  static constexpr int VHoldForVPosField = 1020;
  static constexpr int VHoldForVNegField = 1021;
  static constexpr int ToffField = 1022;
  static constexpr int NiterField = 1023;
  static constexpr int StepSizeField = 1024;
  static constexpr int NDataField = 1025;
  static constexpr int FoldTauExpField = 1026;
  static constexpr int FixedOffsetRadio = 1086;
  static constexpr int TrueTausRadio = 1087;
  static constexpr int FittedTausRadio = 1088;
  static constexpr int FoldTaufRadio = 1089;
  static constexpr int WeightTauField = 1090;
  static constexpr int TauToFitField = 1091;

  explicit DiagFitTau(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
