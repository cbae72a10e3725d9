#pragma once

#include "core/util/LinearAlgebra.h"

// Eigen analysis of a dense real n x n matrix A (not changed). Eigenvalues
// keep the solver's order; every eigenvector is one row of the output matrix,
// scaled to unit length. An eigenvalue counts as real when its imaginary part
// is at most 1e-12 times its real part in magnitude.
//
// All of them return false when the solver fails; the failure is reported
// with a box, and the outputs then hold NaN (flags false).

// Complex form: lambda[i], and row V[i] when wantVectors.
bool EigenDecompose(bool wantVectors, double** A, int n, complex* lambda, complex** V, bool* isReal);

// Packed-real form: a real eigenvalue takes one entry; a complex pair a +- ib
// takes two, a then b > 0, both flags false, with the eigenvector's real and
// imaginary parts in two consecutive rows scaled to a common unit norm.
bool EigenDecomposeReal(bool wantVectors, bool wantLeft, double** A, int n, double* lambda, double** R,
                        double** L, bool* isReal);

bool EigenDecomposeWithVectors(double** A, int n, complex* lambda, complex** V, bool* isReal);
bool EigenvaluesReal(double** A, int n, double* lambda, bool* isReal);
bool EigenDecomposeRealWithVectors(double** A, int n, double* lambda, double** R, double** L,
                                   bool* isReal);

// Symmetric form: the eigenvalues of the symmetric n x n matrix A (its upper
// triangle is read) in ascending order into lambda, and when V is given the
// orthonormal eigenvectors, one per row. False after a box when the solver
// fails or an entry is not finite; the outputs then hold NaN.
bool SymmetricEigenDecompose(double** A, int n, double* lambda, double** V);

// True when a repeated eigenvalue of A lacks independent eigenvectors.
bool IsDefectiveMatrix(double** A, int n);
// True when two of the eigenvector rows first..last of V are parallel.
bool HasDependentEigenvectors(int n, int first, int last, complex** V);

double ComplexModulus(complex z);
