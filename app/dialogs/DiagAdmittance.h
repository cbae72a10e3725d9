#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// "Admittance": the voltage range, frequency, channel count and the series
// resistance, capacitance and leak of the admittance run, on its own copy
// of the settings record.
class DiagAdmittance : public CDialog {
  Q_OBJECT

 public:
  static constexpr int VLeftField = 1137;
  static constexpr int VrightField = 1138;
  static constexpr int DVField = 1139;
  static constexpr int FrequencyField = 1140;
  static constexpr int UseRsCmLeakBox = 1141;
  static constexpr int LeakFunctionField = 1142;
  static constexpr int RsField = 1143;
  static constexpr int NChannelsField = 1144;
  static constexpr int CmField = 1145;

  explicit DiagAdmittance(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
