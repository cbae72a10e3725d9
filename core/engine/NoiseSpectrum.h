#pragma once

#include <cstdint>
#include <string>

#include "core/util/ModelLimits.h"

// The power spectral density of the current fluctuations of a model at one
// voltage, as components of the generator's eigen decomposition. A complex
// pair takes two consecutive components: the cosine amplitude at the first,
// the sine amplitude at the second, the positive imaginary part first.
struct NoiseSpectrum {
  std::int32_t NComponents = 0;
  double WhiteNoise = 0.0;
  bool IsReal[MAXSTATESMODEL] = {};
  double Amplitude[MAXSTATESMODEL] = {};
  // Relaxation rate, the magnitude of the eigenvalue's real part (1/s).
  double Lambda[MAXSTATESMODEL] = {};
  // The eigenvalue's imaginary part (rad/s).
  double LambdaIm[MAXSTATESMODEL] = {};
  bool Prepared = false;

  // The one-sided density at f (Hz).
  double GetValue(double f) const;
  // The spectrum as an expression text in f, beginning with the white noise.
  void MakeFormula(std::string& out) const;
  // As MakeFormula, without a constant term when the white noise is negligible.
  void MakeCompactFormula(std::string& out) const;
};

// Texts of one term of a spectrum formula in f: a Lorentzian of rate lambda
// and amplitude a, and the cosine and sine parts of a complex pair of
// imaginary part b.
void WriteLorentzianTerm(double lambda, double a, std::string& out);
void WriteCosineTerm(double lambda, double b, double a, std::string& out);
void WriteSineTerm(double lambda, double b, double a, std::string& out);
