#pragma once

// E = exp(t Q) for the n x n matrix Q, by scaling and squaring of the
// degree-13 Pade approximant (Higham 2005). Exact for defective matrices and
// repeated eigenvalues alike, to rounding. E may not be Q. False, with E
// undefined, when t Q holds an entry that is not finite or the approximant's
// denominator is singular. Work storage is kept per thread and reused.
bool MatrixExponential(double** Q, int n, double t, double** E);
