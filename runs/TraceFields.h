#pragma once

// The fields of a trace that "Edit Trace" shows and edits: the first 8
// filter coefficients, the filter's frequency (Hz) and coefficient count,
// the gain (A per unit), the sample time (s), the holding potential (mV),
// and the flags Filtered and Fitted (the trace is idealised).
struct TraceFields {
  static constexpr int ShownCoeffs = 8;

  double Coeff[ShownCoeffs] = {};
  double Freq = 0.0;
  double Gain = 0.0;
  int NCoeffs = 0;
  double SampleTime = 0.0;
  double VHold = 0.0;
  bool Filtered = false;
  bool Fitted = false;
};
