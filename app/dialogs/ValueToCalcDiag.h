#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// "Calculate which value": five check boxes kept in the settings' spare
// integers, on a copy of the settings record that its opener stores back
// on OK.
class ValueToCalcDiag : public CDialog {
  Q_OBJECT

 public:
  static constexpr int ErevBox = 1095;
  static constexpr int ImaxBox = 1096;
  static constexpr int IminBox = 1097;
  static constexpr int IAtVmaxBox = 1098;
  static constexpr int IAtVminBox = 1099;

  explicit ValueToCalcDiag(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
