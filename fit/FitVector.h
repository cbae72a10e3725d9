#pragma once

#include "core/model/Model.h"

// The fit vector: the parameters A[i] whose fit flag is set, in increasing
// index i. Writes them into x (room for MAXPARAMETERS values) and returns
// their number.
int CollectFitVector(const Model& m, double* x);
// CollectFitVector at the start of a fit: shows the count in an "NPARAMS"
// box, then refuses, with 0 after a "Sorry" box, no flagged parameter and
// more than the simplex takes.
int CollectFitStart(const Model& m, double* x);
// Writes the fit vector x back into the flagged parameters, in index order.
void UnpackFitVector(const double* x, Model& m);
