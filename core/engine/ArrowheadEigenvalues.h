#pragma once

// Eigenvalues of a symmetric arrowhead matrix: one row and column (the hub)
// full, every other entry off the diagonal 0, as the symmetric form of a
// star of states joined to one central state. They are the roots of
//   f(x) = alpha - x - sum over k of z_k^2 / (d_k - x),
// alpha the hub's diagonal entry, d_k the other diagonal entries and z_k the
// hub's entries beside them, one in each gap between the d_k, found
// independently in O(n) each instead of by a reduction to tridiagonal form.

// True when every entry off the diagonal of the upper triangle of the
// symmetric n x n matrix A outside row and column hub is 0 (n >= 3).
bool FindArrowheadHub(double** A, int n, int& hub);

// The eigenvalues of that matrix, ascending, with an absolute error of a few
// rounding errors of its largest entry. False when an iteration does not
// converge; lambda then holds no meaning.
bool ArrowheadEigenvalues(double** A, int n, int hub, double* lambda);
