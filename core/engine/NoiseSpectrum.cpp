/*
 * Evaluates a noise spectrum at a frequency, or writes the same sum as a text formula in f. Both
 * go through ForEachPackedTerm, which hands a real component to one callback and a complex pair,
 * stored at k and k + 1, to the other. GetValue works in angular frequency, while the text writers
 * divide numerator and denominator by the squared rate, so a change to a term has to be made in
 * both.
 */
#include "core/engine/NoiseSpectrum.h"

#include <charconv>
#include <cmath>

#include "core/util/ForEachPackedTerm.h"
#include "core/util/PhysicalConstants.h"

namespace {

// Five significant digits, fixed or exponent form, whichever is shorter.
std::string G(double x) {
  char buffer[32];
  // to_chars writes no terminating null, so the string is built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 5);
  return std::string(buffer, result.ptr);
}

// A negative amplitude brings its own minus sign as the term's first character, so only the others
// need a separator.
void AppendTerm(std::string& out, double amplitude, bool first, const std::string& term) {
  if (!first && amplitude >= 0.0) out += " + ";
  out += term;
}

void AppendComponents(const NoiseSpectrum& s, std::string& out, bool compact) {
  ForEachPackedTerm(
      s.NComponents, s.IsReal,
      [&](int k) {
        std::string term;
        WriteLorentzianTerm(s.Lambda[k], s.Amplitude[k], term);
        // The compact text is empty or already ends in a plus at this point, so its first term
        // goes without a separator; the full text always starts with the white noise and needs
        // one.
        AppendTerm(out, s.Amplitude[k], compact && k == 0, term);
      },
      [&](int k) {
        std::string term;
        WriteCosineTerm(s.Lambda[k], s.LambdaIm[k], s.Amplitude[k], term);
        AppendTerm(out, s.Amplitude[k], compact && k == 0, term);
        term.clear();
        WriteSineTerm(s.Lambda[k], s.LambdaIm[k], s.Amplitude[k + 1], term);
        AppendTerm(out, s.Amplitude[k + 1], false, term);
      });
}

}  // namespace

double NoiseSpectrum::GetValue(double f) const {
  const double w = kTwoPi * f;
  double value = WhiteNoise;
  ForEachPackedTerm(
      NComponents, IsReal,
      [&](int k) {
        const double a = Lambda[k];
        value += Amplitude[k] * a / (a * a + w * w);
      },
      [&](int k) {
        const double a = Lambda[k];
        const double b = LambdaIm[k];
        const double plus = a * a + (w + b) * (w + b);
        const double minus = a * a + (w - b) * (w - b);
        // The two halves are centred at w = -b and w = b; at f = 0 they are equal.
        value += Amplitude[k] * (a / 2.0) * (1.0 / plus + 1.0 / minus);
        value += Amplitude[k + 1] * 0.5 * ((w + b) / plus + (b - w) / minus);
      });
  return value;
}

void NoiseSpectrum::MakeFormula(std::string& out) const {
  out = G(WhiteNoise);
  AppendComponents(*this, out, false);
}

void NoiseSpectrum::MakeCompactFormula(std::string& out) const {
  out.clear();
  if (std::fabs(WhiteNoise) > 1e-20) out = G(WhiteNoise) + "+";
  AppendComponents(*this, out, true);
}

// With lambda 100 and a 2 this gives 0.02/ (1.0 +f*f*0.0039478), which is 0.02 at f = 0, as in
// GetValue.
void WriteLorentzianTerm(double lambda, double a, std::string& out) {
  out += G(a / lambda) + "/ (1.0 +" + "f*f*" + G(kFourPiSquared / lambda / lambda) + ")";
}

void WriteCosineTerm(double lambda, double b, double a, std::string& out) {
  const std::string g1 = G(a * 0.5 / lambda);
  const std::string g2 = G(kFourPiSquared / lambda / lambda);
  const std::string g3 = G(std::fabs(b) * 0.5 / kPi);
  out += g1 + "*( 1.0/ ( 1.0 + " + g2 + "*(f + " + g3 + ")*(f + " + g3 + "))";
  out += "+ 1.0/ ( 1.0 + " + g2 + "*(f - " + g3 + ")*(f - " + g3 + ")))";
}

// The magnitude of b agrees with GetValue only for a positive b, since this term changes sign with
// b; the cosine term does not.
void WriteSineTerm(double lambda, double b, double a, std::string& out) {
  const std::string g1 = G(a * kPi / lambda / lambda);
  const std::string g2 = G(kFourPiSquared / lambda / lambda);
  const std::string g3 = G(std::fabs(b) * 0.5 / kPi);
  const std::string plus = "(" + g3 + " + f)";
  const std::string minus = "(" + g3 + " - f)";
  out += g1 + "*(" + plus + "/ ( 1.0 + " + g2 + "*" + plus + "*" + plus + ")";
  out += "+ " + minus + "/ ( 1.0 + " + g2 + "*" + minus + "*" + minus + "))";
}
