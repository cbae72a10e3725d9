#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// "Select which params to vary": the first eight rows of the vary table; on
// a copy of the settings record that its opener stores back on OK.
class DiagVaryParams : public CDialog {
  Q_OBJECT

 public:
  // The rows shown; the entries after them keep their values.
  static constexpr int NSHOWN = 8;
  static constexpr int UseBox(int k) { return 1000 + k; }
  static constexpr int IndexField(int k) { return 1010 + k; }
  static constexpr int LowField(int k) { return 1020 + k; }
  static constexpr int HighField(int k) { return 1030 + k; }
  static constexpr int StepsField(int k) { return 1040 + k; }
  static constexpr int LogarithmicBox(int k) { return 1050 + k; }
  static constexpr int VaryAltBox(int k) { return 1060 + k; }
  static constexpr int ScaleEachRoundBox = 1070;

  explicit DiagVaryParams(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
