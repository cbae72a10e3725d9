#pragma once

#include "platform/qt/CDialog.h"

// "Edit Trace": the scalar fields of a single-channel trace, and the button
// "CalcCoeffs" that fills the first 8 coefficients with those of the
// Gaussian filter for the frequency and sample time typed in.
class DiagEditTrace : public CDialog {
  Q_OBJECT

 public:
  static constexpr int VHoldField = 1000;
  static constexpr int NCoeffsField = 1001;
  static constexpr int FirstCoeffField = 1002;  // to 1009
  static constexpr int FreqField = 1010;
  static constexpr int GainField = 1118;
  static constexpr int SampleTimeField = 1119;
  static constexpr int FittedBox = 1121;
  static constexpr int FilteredBox = 1122;
  static constexpr int CalcCoeffsButton = 1120;
  static constexpr int ShownCoeffs = 8;
  // The most coefficients that CalcCoeffs computes.
  static constexpr int CalcCoeffsLimit = 900;

  explicit DiagEditTrace(QWidget* parent);

  // Set by the opener before the dialog runs, read after OK; the check
  // boxes are 1 when ticked.
  double Coeff[ShownCoeffs] = {};
  double Freq = 0.0;
  double Gain = 0.0;
  int NCoeffs = 0;
  double SampleTime = 0.0;
  double VHold = 0.0;
  int Filtered = 0;
  int Fitted = 0;

  void OnCalcCoeffs();

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
