#pragma once

// Refinement of the eigenpairs of a chain in detailed balance whose rates
// span many decades. The symmetric form S (S[i][j] = sqrt(k[i][j] k[j][i]),
// S[i][i] = -sum_j k[i][j]) is decomposed in double precision with an
// absolute error of about epsilon times its largest eigenvalue, which leaves
// the slow eigenvalues wrong relative to their size. Here the quadratic form
// of S is evaluated without cancellation,
//   u' S u = -sum over pairs i < j of (sqrt(k[i][j]) u_i - sqrt(k[j][i]) u_j)^2,
// and the slow vectors are rotated against all others (one-sided Jacobi on
// the factor of that sum, in long double) until they diagonalise it: the slow
// eigenvalues come out accurate relative to their own size.

// True when some of the count eigenvalues (the stationary 0 among them) are
// so much smaller than the largest that double precision leaves them less
// accurate than the time courses need: the eigenvalue nearest 0 and at least
// one more.
bool HasSlowEigenvalues(int count, const double* lambda);
// True when an eigenvalue of this modulus is slow in that sense beside the
// largest modulus of its spectrum.
bool IsSlowEigenvalue(double modulus, double largest);

// k: rates of the n states; U: rows 0..m-1 unit eigenvectors of S, fastest
// first, orthogonal to the stationary direction, with their eigenvalues in
// lambda. Makes the rows orthonormal, rotates them and rewrites lambda from
// the quadratic form.
void RefineSlowEigenpairs(int n, double** k, int m, double* lambda, double** U);
