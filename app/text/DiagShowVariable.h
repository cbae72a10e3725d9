#pragma once

#include "platform/qt/CDialog.h"

// "Variable to show": the index of a variable and the voltage at which Show
// Value evaluates it, exchanged as text without a range check.
class DiagShowVariable : public CDialog {
  Q_OBJECT

 public:
  static constexpr int IndexField = 1000;
  static constexpr int VoltageField = 1001;

  explicit DiagShowVariable(QWidget* parent);

  int Index = 0;
  double Voltage = 0.0;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
