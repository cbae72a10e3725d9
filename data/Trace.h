#pragma once

#include "data/SampleArray.h"

class CFile;

// One single-channel recording: 16-bit samples with their scale, an optional
// idealisation and the description of the Gaussian filter that made it.
struct Trace {
  static constexpr int MaxCoeffs = 1000;

  double Gain = 0.0;        // amperes per sample unit
  double SampleTime = 0.0;  // s
  double VHold = 0.0;       // mV
  // One-sided coefficients a0, a1, ... of the filter that made this trace;
  // written by the filter command and by Edit trace.
  double Coeffs[MaxCoeffs] = {};
  int NCoeffs = 0;
  bool Filtered = false;
  double Freq = 0.0;  // Hz
  double LogLikelihood = 0.0;
  bool Idealised = false;
  // The samples.
  SampleArray Samples;
  // The idealised level of each sample; meaningful only while Idealised is set.
  SampleArray Levels;
  // The copy drawn on screen, overwritten by every repaint with a display filter.
  SampleArray Display;

  Trace() = default;
  Trace(const Trace& other) = default;
  Trace& operator=(const Trace& other) = default;
  // All three arrays hold n samples afterwards.
  void SetSize(int n);
  // The event list of the idealisation; false when the trace is not idealised
  // or a step fails (the failing step shows its message).
  bool WriteEvlFile(CFile* file) const;
};
