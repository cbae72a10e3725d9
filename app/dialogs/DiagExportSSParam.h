#pragma once

#include "platform/qt/CDialog.h"

// "Function of what parameter?": the parameter, its range and step count and
// the holding potential of the export "steady state as a function of one
// parameter".
class DiagExportSSParam : public CDialog {
  Q_OBJECT

 public:
  static constexpr int IndexField = 1000;
  static constexpr int Value1Field = 1001;
  static constexpr int Value2Field = 1002;
  static constexpr int NStepField = 1003;
  static constexpr int VHoldField = 1004;

  explicit DiagExportSSParam(QWidget* parent);

  int Index = 0;
  double Value1 = 0.0;
  double Value2 = 0.0;
  int NStep = 0;
  double VHold = 0.0;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
