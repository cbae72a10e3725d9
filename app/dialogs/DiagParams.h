/*
 * Declares the control ids that tie the form's layout to its data exchange, along with the
 * settings copy that both work on. An id has to be unique within this dialog only; other dialogs
 * start at 1000 again. The opener fills Settings before the dialog runs and reads it after OK.
 */
#pragma once

#include "platform/qt/CDialog.h"
#include "protocols/Params.h"

// "Settings": the general settings of the analyses, on a copy of the
// settings record that its opener stores back on OK.
class DiagParams : public CDialog {
  Q_OBJECT

 public:
  static constexpr int NPulsesField = 1000;
  // Gives 1001 to 1004 for k = 0 to 3. A k of 4 would give 1005, the id of VHoldField, so more
  // codes need the later ids moved. Being constexpr, it can be used in the constant layout tables.
  static constexpr int PCodeField(int k) { return 1001 + k; }
  static constexpr int VHoldField = 1005;
  static constexpr int T0Field = 1006;
  static constexpr int DtField = 1007;
  static constexpr int DisplayGainField = 1008;
  static constexpr int VLeftField = 1009;
  static constexpr int VrightField = 1010;
  static constexpr int DVField = 1011;
  static constexpr int ScalepField = 1012;
  static constexpr int NChannelsField = 1013;
  static constexpr int V1Field = 1014;
  static constexpr int DV1Field = 1015;
  static constexpr int V2Field = 1016;
  static constexpr int DV2Field = 1017;
  static constexpr int T1Field = 1018;
  static constexpr int Dt1Field = 1019;
  static constexpr int T2Field = 1020;
  static constexpr int Dt2Field = 1021;
  static constexpr int AskFileForSimulationBox = 1022;
  static constexpr int UseAltArrayBox = 1023;
  static constexpr int UseSparseForLoopsBox = 1024;
  static constexpr int AskAddSimulationAsTraceBox = 1025;
  static constexpr int WeightTauField = 1026;
  static constexpr int TauToFitField = 1027;
  static constexpr int FilterFreqField = 1028;
  static constexpr int MaxFilterCoeffsField = 1029;
  static constexpr int F1Field = 1030;
  static constexpr int F2Field = 1031;
  static constexpr int NFreqField = 1032;
  static constexpr int UseFixedScaleBox = 1033;
  static constexpr int YminField = 1034;
  static constexpr int YmaxField = 1035;
  static constexpr int NLog10UnitsField = 1036;
  static constexpr int UseVHoldBox = 1037;
  static constexpr int SwitchParamsBox = 1038;
  static constexpr int TSwitchToAltField = 1039;
  static constexpr int TSwitchBackField = 1040;
  // The two radio ids must stay adjacent and in this order, because they are passed as the first
  // and last id of one group.
  static constexpr int AllStatesRadio = 1041;
  static constexpr int EffectiveStatesRadio = 1042;
  static constexpr int WaitAfterEachTraceBox = 1043;

  explicit DiagParams(QWidget* parent);

  Params Settings;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
};
