#pragma once

#include "core/model/Model.h"

// The fit vector: the parameters A[i] whose fit flag is set, in increasing
// index i. Writes them into x (room for MAXPARAMETERS values) and returns
// their number.
int CollectFitVector(const Model& m, double* x);
// Writes the fit vector x back into the flagged parameters, in index order.
void UnpackFitVector(const double* x, Model& m);
