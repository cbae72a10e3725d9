#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "tests/core/engine/ChainReference.h"

// References in quadruple precision (__float128) for chains whose rates span
// many decades, independent of the solver's own algorithms: eigenvalues of
// the generator by inverse iteration with an LU of their own, and exp(Q t) by
// the Taylor series of the non-negative shifted generator, then squaring.
using Quad = __float128;
using QuadMatrix = std::vector<std::vector<Quad>>;

struct QuadComplex {
  Quad re = 0, im = 0;
};

inline QuadComplex operator+(QuadComplex a, QuadComplex b) { return {a.re + b.re, a.im + b.im}; }
inline QuadComplex operator-(QuadComplex a, QuadComplex b) { return {a.re - b.re, a.im - b.im}; }
inline QuadComplex operator*(QuadComplex a, QuadComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Quad Norm(QuadComplex a) { return a.re * a.re + a.im * a.im; }
inline QuadComplex operator/(QuadComplex a, QuadComplex b) {
  const Quad d = Norm(b);
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
inline QuadComplex Conj(QuadComplex a) { return {a.re, -a.im}; }

// Row-form generator: Q[i][j] = k[i][j], Q[i][i] = -sum_j k[i][j].
inline QuadMatrix QuadGenerator(const Rates& k) {
  const std::size_t n = k.size();
  QuadMatrix q(n, std::vector<Quad>(n, 0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (j != i) {
        q[i][j] = k[i][j];
        q[i][i] -= k[i][j];
      }
  return q;
}

inline QuadMatrix QuadProduct(const QuadMatrix& a, const QuadMatrix& b) {
  const std::size_t n = a.size();
  QuadMatrix c(n, std::vector<Quad>(n, 0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t l = 0; l < n; ++l) {
      if (a[i][l] == 0) continue;
      for (std::size_t j = 0; j < n; ++j) c[i][j] += a[i][l] * b[l][j];
    }
  return c;
}

// exp(Q h) for L h <= 1, L the largest exit rate: e^(-L h) sum_m (B h)^m / m!
// with B = Q + L I non-negative, so that no term cancels; e^(-L h) is the
// reciprocal of the same series for L h.
inline QuadMatrix QuadStep(const Rates& k, Quad h) {
  const std::size_t n = k.size();
  QuadMatrix b = QuadGenerator(k);
  Quad L = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (-b[i][i] > L) L = -b[i][i];
  for (std::size_t i = 0; i < n; ++i) {
    b[i][i] += L;
    for (std::size_t j = 0; j < n; ++j) b[i][j] *= h;
  }
  QuadMatrix sum(n, std::vector<Quad>(n, 0)), term = sum;
  for (std::size_t i = 0; i < n; ++i) sum[i][i] = term[i][i] = 1;
  Quad scalar = 1, scalarTerm = 1;
  for (int m = 1; m <= 40; ++m) {
    term = QuadProduct(term, b);
    scalarTerm *= L * h / m;
    scalar += scalarTerm;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) term[i][j] /= m;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) sum[i][j] += term[i][j];
  }
  for (auto& row : sum)
    for (Quad& v : row) v /= scalar;
  return sum;
}

// exp(Q t): the step t / 2^s with L t / 2^s <= 1, squared s times.
inline QuadMatrix QuadExponential(const Rates& k, double t) {
  Quad L = 0;
  for (const auto& row : k) {
    Quad exit = 0;
    for (double rate : row) exit += rate;
    if (exit > L) L = exit;
  }
  int squarings = 0;
  Quad h = t;
  while (L * h > 1) {
    h /= 2;
    ++squarings;
  }
  QuadMatrix p = QuadStep(k, h);
  for (int s = 0; s < squarings; ++s) p = QuadProduct(p, p);
  return p;
}

// The eigenvalue of the generator nearest sigma: inverse iteration with the
// shift renewed from the iterates, each shift with its own LU.
inline std::complex<double> QuadEigenvalueNear(const Rates& k, std::complex<double> sigma) {
  const std::size_t n = k.size();
  const QuadMatrix q = QuadGenerator(k);
  QuadComplex shift{sigma.real(), sigma.imag()};
  std::vector<QuadComplex> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = {1 + Quad(static_cast<double>((i * 37) % 11)) / 7, Quad(0.1 * (i % 3))};
  for (int round = 0; round < 4; ++round) {
    std::vector<std::vector<QuadComplex>> a(n, std::vector<QuadComplex>(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) a[i][j] = {q[i][j], 0};
    for (std::size_t i = 0; i < n; ++i) a[i][i] = a[i][i] - shift;
    std::vector<std::size_t> pivot(n);
    for (std::size_t c = 0; c < n; ++c) {
      std::size_t p = c;
      for (std::size_t r = c + 1; r < n; ++r)
        if (Norm(a[r][c]) > Norm(a[p][c])) p = r;
      pivot[c] = p;
      std::swap(a[p], a[c]);
      if (Norm(a[c][c]) == 0) a[c][c] = {Quad(1e-300), 0};
      for (std::size_t r = c + 1; r < n; ++r) {
        a[r][c] = a[r][c] / a[c][c];
        for (std::size_t j = c + 1; j < n; ++j) a[r][j] = a[r][j] - a[r][c] * a[c][j];
      }
    }
    QuadComplex estimate = shift;
    for (int step = 0; step < 3; ++step) {
      std::vector<QuadComplex> y = x;
      for (std::size_t c = 0; c < n; ++c) {
        std::swap(y[c], y[pivot[c]]);
        for (std::size_t r = c + 1; r < n; ++r) y[r] = y[r] - a[r][c] * y[c];
      }
      for (std::size_t c = n; c-- > 0;) {
        for (std::size_t j = c + 1; j < n; ++j) y[c] = y[c] - a[c][j] * y[j];
        y[c] = y[c] / a[c][c];
      }
      // y = (Q - shift)^-1 x, so x^H x / x^H y approaches lambda - shift.
      QuadComplex xx{0, 0}, xy{0, 0};
      Quad yy = 0;
      for (std::size_t i = 0; i < n; ++i) {
        xx = xx + Conj(x[i]) * x[i];
        xy = xy + Conj(x[i]) * y[i];
        yy += Norm(y[i]);
      }
      estimate = shift + xx / xy;
      // Scaled by a power of two near 1 / |y|, which needs no square root.
      Quad scale = 1;
      while (yy * scale * scale > 4) scale /= 2;
      while (yy * scale * scale < Quad(0.25)) scale *= 2;
      for (std::size_t i = 0; i < n; ++i) x[i] = y[i] * QuadComplex{scale, 0};
    }
    shift = estimate;
  }
  return {static_cast<double>(shift.re), static_cast<double>(shift.im)};
}
