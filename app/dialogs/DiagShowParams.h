#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// "Show Rates": the eight rates that the rate display shows, and the one
// parameter it varies; on a copy of the settings record that its opener
// stores back on OK.
class DiagShowParams : public CDialog {
  Q_OBJECT

 public:
  static constexpr int ShowBox(int k) { return 1000 + k; }
  static constexpr int FromField(int k) { return 1010 + k; }
  static constexpr int ToField(int k) { return 1020 + k; }
  static constexpr int VaryParamIndexField = 1030;
  static constexpr int VaryLowField = 1031;
  static constexpr int VaryHighField = 1032;
  static constexpr int VaryStepsField = 1033;
  static constexpr int LogarithmicBox = 1034;
  static constexpr int VaryAltBox = 1035;

  explicit DiagShowParams(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetBox(int id, bool checked);
  int BoxValue(int id) const;
};
