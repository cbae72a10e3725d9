#pragma once

// E = exp(t Q) for the n x n matrix Q, by scaling and squaring of the
// degree-13 Pade approximant (Higham 2005). Exact for defective matrices and
// repeated eigenvalues alike, to rounding. E may not be Q. False, with E
// undefined, when t Q holds an entry that is not finite or the approximant's
// denominator is singular. Work storage is kept per thread and reused.
bool MatrixExponential(double** Q, int n, double t, double** E);

// P = exp(t Q) for the row-form generator Q of a chain (non-negative rates
// off the diagonal, rows summing to 0): with lambda the largest exit rate,
// exp(s Q) = e^(-lambda s) exp(s (Q + lambda I)) over a step s = t / 2^k with
// lambda s <= 1, whose Taylor terms are all non-negative, then squared k
// times with every row renormalised to sum 1. Entries are never negative and
// rows sum to 1 within rounding, however many squarings. P may not be Q.
// False when t Q holds an entry that is not finite.
bool TransitionExponential(double** Q, int n, double t, double** P);
