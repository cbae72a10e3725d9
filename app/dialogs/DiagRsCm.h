#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// "Rs and Cm": series resistance, capacitance and leak of the protocol run
// with series resistance, on a copy of the settings record that its opener
// stores back on OK.
class DiagRsCm : public CDialog {
  Q_OBJECT

 public:
  static constexpr int RsField = 1000;
  static constexpr int CmField = 1001;
  static constexpr int TEquilibrateField = 1002;
  static constexpr int UseRsCmLeakBox = 1003;
  static constexpr int LeakFunctionField = 1004;

  explicit DiagRsCm(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
