#pragma once

// The eigenvalues of the upper Hessenberg n x n matrix h, column-major with
// leading dimension n, by the Francis double-shift QR iteration; h is
// destroyed, and what lies below its subdiagonal is ignored. The eigenvalue
// that converges at diagonal position i goes to wr[i] + i wi[i]; a complex
// pair takes two consecutive positions, the one with positive imaginary part
// first. False when the iteration does not converge.
bool HessenbergEigenvalues(int n, double* h, double* wr, double* wi);
