#pragma once

#include "app/dialogs/ReservoirEdit.h"
#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

class Model;

// "Reservoirs": the limited-reservoir run's settings, the model's reservoir
// volumes and its first two reservoirs. Works on a copy of the settings
// record, which its opener stores back on OK, and on a copy of the model's
// fields, which only a successful OK writes into the model.
class DiagReservoirs : public CDialog {
  Q_OBJECT

 public:
  static constexpr int VoltageField = 1000;
  static constexpr int TimeField = 1001;
  static constexpr int DtField = 1002;
  static constexpr int InternalVolumeField = 1003;
  static constexpr int ExternalVolumeField = 1004;
  static constexpr int NChannelsField = 1005;
  static constexpr int UseBox(int k) { return 1010 + 10 * k; }
  static constexpr int InsideIndexField(int k) { return 1011 + 10 * k; }
  static constexpr int InitialInsideField(int k) { return 1012 + 10 * k; }
  static constexpr int OutsideIndexField(int k) { return 1013 + 10 * k; }
  static constexpr int InitialOutsideField(int k) { return 1014 + 10 * k; }
  static constexpr int FluxStringField(int k) { return 1015 + 10 * k; }
  static constexpr int ShowInsideBox(int k) { return 1016 + 10 * k; }
  static constexpr int ShowOutsideBox(int k) { return 1017 + 10 * k; }
  static constexpr int ShowFluxBox(int k) { return 1018 + 10 * k; }
  static constexpr int ShowCurrentBox = 1030;
  static constexpr int ConcAutoscaleRadio = 1031;
  static constexpr int ConcManualRadio = 1032;
  static constexpr int CMinField = 1033;
  static constexpr int CMaxField = 1034;
  static constexpr int FluxAutoscaleRadio = 1035;
  static constexpr int FluxManualRadio = 1036;
  static constexpr int MinFluxField = 1037;
  static constexpr int MaxFluxField = 1038;

  explicit DiagReservoirs(QWidget* parent);

  Params Settings;
  // The document's model, set by the opener; not owned.
  Model* pModel = nullptr;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void AddSubstrate(int k, int y);

  // The model's fields while the dialog runs: taken from the model when it
  // starts, written into it by a successful OK.
  ReservoirEdit edit_;
};
