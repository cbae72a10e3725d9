#pragma once

// Refinement of the eigenpairs of a chain that is not in detailed balance and
// whose rates span many decades. The double-precision decomposition of the
// reduced matrix leaves every eigenvalue with an absolute error of about
// epsilon times the largest rate, so the slow ones are wrong relative to their
// size, and the vectors are mixed with one another by as much divided by the
// distance of their eigenvalues, enough to spoil the amplitudes of a time
// course. Here the residuals Q V - V diag(mu) of the computed right vectors V
// are formed in long double straight from the rates; with the left vectors W
// (the rows of the inverse of V) they give the similar matrix diag(mu) +
// W' (Q V - V diag(mu)), which Newton steps diagonalise. Every product after
// the residuals involves only small corrections, so double precision keeps
// each eigenvalue accurate relative to its own size and the vectors unmixed.

// True when some of the m packed-real eigenvalues lambda (a real value in one
// entry, a pair a +- ib as a, b) are so much smaller than the largest that
// double precision leaves them less accurate than the time courses need.
bool HasSlowGeneralEigenvalues(int m, const double* lambda, const bool* isReal);

// k: rates of the n states; lambda, isReal: the n - 1 packed-real eigenvalues
// of the reduced matrix (the first n - 1 states, the last one eliminated
// through normalisation); R: its right eigenvectors, one row per entry, a
// pair's real and imaginary parts in two rows. Rewrites the eigenvalues and
// the rows of R (the packing stays as it is). False, changing nothing, for
// more than 400 states, or when the eigenvector matrix is singular or the
// refinement gives no finite result.
bool RefineGeneralEigenpairs(int n, double** k, double* lambda, const bool* isReal, double** R);
