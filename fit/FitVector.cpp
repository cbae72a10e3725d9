/*
 * Copies flagged model parameters into a dense array and back, pairing them by index order alone,
 * so the flags must not change in between.
 */
#include "fit/FitVector.h"

#include "core/engine/Simplex.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueBoxes.h"

int CollectFitVector(const Model& m, double* x) {
  int n = 0;
  for (int i = 0; i < MAXPARAMETERS; ++i)
    if (m.dofit[i] != 0) x[n++] = m.A[i];
  return n;
}

int CollectFitStart(const Model& m, double* x) {
  const int n = CollectFitVector(m, x);
  ShowInt(n, "NPARAMS");
  if (n == 0) {
    Sorry("no param to fit");
    return 0;
  }
  // Checked after the copy, so x needs its full room even when the fit is refused.
  if (n > Simplex::MaxParameters) {
    Sorry("At most " + IntToString(Simplex::MaxParameters) + " params can be fitted; " + IntToString(n) +
          " are flagged");
    return 0;
  }
  return n;
}

void UnpackFitVector(const double* x, Model& m) {
  int n = 0;
  for (int i = 0; i < MAXPARAMETERS; ++i)
    if (m.dofit[i] != 0) m.A[i] = x[n++];
}
