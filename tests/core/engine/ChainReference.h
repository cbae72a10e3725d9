#pragma once

#include <vector>

#include "core/engine/Markov.h"

// Rates k[i][j] from i to j, filled into a Markov solver, and reference
// values obtained by fine Runge-Kutta integration of dp/dt = p Q.
using Rates = std::vector<std::vector<double>>;

inline void LoadRates(Markov& m, const Rates& k) {
  const int n = static_cast<int>(k.size());
  m.InitMarkov(n);
  m.ClearMatrix(m.K);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) m.K[i][j] = k[i][j];
}

// p(t) from p0 with RK4 steps of at most maxStep seconds (chains of up to 8 states).
inline std::vector<double> Propagate(const Rates& k, std::vector<double> p, double t, double maxStep = 1e-4) {
  const std::size_t n = k.size();
  auto derivative = [&](const double* q, double* d) {
    for (std::size_t j = 0; j < n; ++j) d[j] = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        if (i != j) {
          d[j] += q[i] * k[i][j];
          d[i] -= q[i] * k[i][j];
        }
  };
  const int steps = static_cast<int>(t / maxStep) + 1;
  const double h = t / steps;
  double k1[8], k2[8], k3[8], k4[8], tmp[8];
  for (int s = 0; s < steps; ++s) {
    derivative(p.data(), k1);
    for (std::size_t i = 0; i < n; ++i) tmp[i] = p[i] + 0.5 * h * k1[i];
    derivative(tmp, k2);
    for (std::size_t i = 0; i < n; ++i) tmp[i] = p[i] + 0.5 * h * k2[i];
    derivative(tmp, k3);
    for (std::size_t i = 0; i < n; ++i) tmp[i] = p[i] + h * k3[i];
    derivative(tmp, k4);
    for (std::size_t i = 0; i < n; ++i) p[i] += h / 6.0 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  return p;
}

// The stationary distribution is a fixed point of every RK4 step, so coarse
// steps over a long time reach it to rounding.
inline std::vector<double> SteadyState(const Rates& k) {
  return Propagate(k, std::vector<double>(k.size(), 1.0 / k.size()), 100.0, 1e-2);
}

inline std::vector<double> Unit(std::size_t n, std::size_t s) {
  std::vector<double> e(n, 0.0);
  e[s] = 1.0;
  return e;
}

// Covariance of the current between t1 and t1 + t2 for a start in p0.
inline double ReferenceAutocovariance(const Rates& k, const std::vector<double>& current,
                                      const std::vector<double>& p0, double t1, double t2) {
  const std::size_t n = k.size();
  const auto p1 = Propagate(k, p0, t1);
  const auto p12 = Propagate(k, p0, t1 + t2);
  double joint = 0.0, mean1 = 0.0, mean12 = 0.0;
  for (std::size_t s = 0; s < n; ++s) {
    const auto fromS = Propagate(k, Unit(n, s), t2);
    for (std::size_t r = 0; r < n; ++r) joint += current[s] * p1[s] * current[r] * fromS[r];
    mean1 += current[s] * p1[s];
    mean12 += current[s] * p12[s];
  }
  return joint - mean1 * mean12;
}
