#include "fit/FitVector.h"

int CollectFitVector(const Model& m, double* x) {
  int n = 0;
  for (int i = 0; i < MAXPARAMETERS; ++i)
    if (m.dofit[i] != 0) x[n++] = m.A[i];
  return n;
}

void UnpackFitVector(const double* x, Model& m) {
  int n = 0;
  for (int i = 0; i < MAXPARAMETERS; ++i)
    if (m.dofit[i] != 0) m.A[i] = x[n++];
}
