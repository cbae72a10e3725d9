#pragma once

// Eigenvalues of the symmetric tridiagonal matrix with diagonal d and
// off-diagonal e (e[i] joins i and i + 1; n entries, the last one scratch)
// into d, in no particular order; e is destroyed. The implicit QL method
// with two sweeps in flight: the second, shifted by the other eigenvalue of
// the leading 2 x 2 block, follows the first one position behind, so the
// divisions and square roots of both overlap instead of waiting on one
// another. False when an eigenvalue does not converge; d and e then hold no
// meaning.
bool PairedQlEigenvalues(int n, double* d, double* e);
