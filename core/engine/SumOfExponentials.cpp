/*
 * Evaluates a sum of decaying and oscillating exponentials and writes the same sum as a formula.
 * Both functions walk the packed terms through ForEachPackedTerm, with one callback for a real
 * term and one for a pair, so value and text follow the same packing.
 */
#include "core/engine/SumOfExponentials.h"

#include <charconv>
#include <cmath>

#include "core/util/ForEachPackedTerm.h"

namespace {

std::string FourDigits(double value) {
  char text[32];
  // to_chars ignores the locale and writes no terminator, so the string ends at result.ptr;
  // 1234567 becomes 1.235e+06.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
  return std::string(text, result.ptr);
}

}  // namespace

double SumOfExponentials(double t, int n, const double* rates, const double* amps, const bool* isReal) {
  if (n <= 0) return 0.0;
  if (n == 1) return std::exp(-rates[0] * t);
  double sum = 0.0;
  ForEachPackedTerm(
      n, isReal, [&](int k) { sum += amps[k] * std::exp(-rates[k] * t); },
      [&](int k) {
        const double omega = rates[k + 1];
        sum += std::exp(-rates[k] * t) * (amps[k] * std::cos(omega * t) + amps[k + 1] * std::sin(omega * t));
      });
  return sum;
}

void MakeSumOfExponentialsString(std::string& out, double* maxTau, int n, const double* rates, const double* amps,
                                 const bool* isReal) {
  out.clear();
  *maxTau = 0.0;
  const auto longest = [&](int k) {
    const double tau = 1.0 / rates[k];
    if (tau > *maxTau) *maxTau = tau;
    return tau;
  };
  ForEachPackedTerm(
      n, isReal,
      [&](int k) {
        const double tau = longest(k);
        // A lone term is printed without its amplitude, as SumOfExponentials evaluates it.
        // Amplitudes 0.75 and -0.25 with rates 2 and 0.5 give 0.75*exp(-t/0.5)-0.25*exp(-t/2) and
        // a maxTau of 2.
        if (n > 1) out += FourDigits(amps[k]) + "*";
        out += "exp(-t/" + FourDigits(tau) + ")";
        // A negative amplitude brings its own minus sign.
        const int next = k + 1;
        if (next < n && (!isReal[next] || amps[next] >= 0.0)) out += "+";
      },
      [&](int k) {
        const double tau = longest(k);
        const std::string omega = FourDigits(rates[k + 1]);
        out += "exp(-t/" + FourDigits(tau) + ")*(" + FourDigits(amps[k]) + "*cos(t*" + omega + ")";
        if (amps[k + 1] >= 0.0) out += "+";
        out += FourDigits(amps[k + 1]) + "*sin(t*" + omega + "))";
        if (k + 2 < n) out += "+";
      });
}
