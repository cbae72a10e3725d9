/*
 * Searches one variable, the dissociation constant, by simplex; at each trial the amplitude
 * follows in closed form, so the simplex never sees it, and the best trial is remembered apart
 * from the simplex.
 */
#include "core/engine/FitKD.h"

#include "core/engine/Simplex.h"

#include <cmath>

namespace {
double Fraction(double c, double kd, bool block) {
  const double u = c / kd;
  const double unblocked = 1 / (u + 1);
  return block ? unblocked : unblocked * u;
}
}  // namespace

double FitKD(const double* conc, const double* data, double* fit, int n, int fitScale, double* KD, double* scale,
             bool block) {
  if (n < 1) return 0.0;
  if (data == nullptr) return 9.0;
  if (conc == nullptr) return 0.0;

  double mean = 0.0;
  for (int i = 0; i < n; ++i) mean += conc[i];
  mean /= n;
  *KD = mean;
  double x = mean;
  double best = 1e200;
  double bestKD = mean;
  double bestScale = 1.0;

  Simplex simplex;
  simplex.Init(0.5, &x, 1);
  for (int iteration = 0; iteration < 500; ++iteration) {
    // The simplex may step below zero; its point is mirrored, so -2 is tried as 2.
    const double k = std::fabs(x);
    *KD = k;
    for (int i = 0; i < n; ++i) fit[i] = Fraction(conc[i], k, block);
    if (fitScale != 0) {
      // Least-squares amplitude at this k: fit 0.5, 1 and data 1, 2 give 2.5 / 1.25 = 2.
      double cross = 0.0;
      double square = 0.0;
      for (int i = 0; i < n; ++i) {
        cross += fit[i] * data[i];
        square += fit[i] * fit[i];
      }
      *scale = cross / square;
    } else {
      *scale = 1.0;
    }
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
      const double d = fit[i] * *scale - data[i];
      s += d * d;
    }
    if (s < best) {
      best = s;
      bestKD = k;
      bestScale = *scale;
    }
    simplex.NextPoint(&x, s);
  }

  *KD = bestKD;
  *scale = bestScale;
  // fit still holds the last trial, which need not be the best.
  for (int i = 0; i < n; ++i) fit[i] = bestScale * Fraction(conc[i], bestKD, block);
  return best;
}
