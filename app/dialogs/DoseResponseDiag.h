#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// The dose-response settings, on a copy of the settings record that its
// opener stores back on OK.
class DoseResponseDiag : public CDialog {
  Q_OBJECT

 public:
  static constexpr int DoseConcParamField = 1000;
  static constexpr int C0Field = 1001;
  static constexpr int C1Field = 1002;
  static constexpr int C2Field = 1003;
  static constexpr int NcField = 1004;
  static constexpr int DoseDvField = 1005;
  static constexpr int VLeftField = 1006;
  static constexpr int VrightField = 1007;
  static constexpr int DoseBlockBox = 1008;

  explicit DoseResponseDiag(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
