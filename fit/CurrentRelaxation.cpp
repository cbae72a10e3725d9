#include "fit/CurrentRelaxation.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {
// The even-time recurrence starts anew from the closed form this often, so
// that rounding cannot build up over long sweeps.
constexpr int kAnchorInterval = 64;
}  // namespace

bool CurrentRelaxation::Take(Model& m) {
  if (!m.UseChannelCurrent || m.UseCurrentFunction) return false;
  double amps[MAXSTATESMODEL];
  if (!m.GetTausAndAmplitudes(&count_, taus_, amps)) return false;
  steady_ = amps[0];
  for (int j = 0; j < count_; ++j) {
    amps_[j] = amps[j + 1];
    isReal_[j] = m.IsReal[j];
  }
  return true;
}

void CurrentRelaxation::Weights(double t, double* w) const {
  for (int j = 0; j < count_;) {
    if (isReal_[j] || j + 1 >= count_) {
      w[j] = std::exp(-t / taus_[j]);
      j += 1;
    } else {
      const double e = std::exp(-t / taus_[j]);
      const double x = -t / taus_[j + 1];
      w[j] = e * std::cos(x);
      w[j + 1] = e * std::sin(x);
      j += 2;
    }
  }
}

double CurrentRelaxation::At(double t) const {
  double w[MAXSTATESMODEL];
  Weights(t, w);
  double I = steady_;
  for (int j = 0; j < count_; ++j) I += amps_[j] * w[j];
  return I;
}

void CurrentRelaxation::AtEvenTimes(double t0, double dt, int n, double* I) const {
  // The weights of one step: a real component decays by a factor, a complex
  // pair turns by a complex factor.
  double step[MAXSTATESMODEL];
  double w[MAXSTATESMODEL];
  Weights(dt, step);
  for (int start = 0; start < n; start += kAnchorInterval) {
    Weights(t0 + start * dt, w);
    const int end = std::min(n, start + kAnchorInterval);
    for (int k = start; k < end; ++k) {
      double current = steady_;
      for (int j = 0; j < count_; ++j) current += amps_[j] * w[j];
      I[k] = current;
      for (int j = 0; j < count_;) {
        if (isReal_[j] || j + 1 >= count_) {
          w[j] *= step[j];
          j += 1;
        } else {
          const std::complex<double> z = std::complex<double>(w[j], w[j + 1]) *
                                         std::complex<double>(step[j], step[j + 1]);
          w[j] = z.real();
          w[j + 1] = z.imag();
          j += 2;
        }
      }
    }
  }
}
