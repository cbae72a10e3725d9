#pragma once

#include <complex>
#include <cstdint>

// A complex number: real part, then imaginary part.
using complex = std::complex<double>;

// The binomial coefficient C(n, k); 1 when n < 1, k <= 0 or k >= n. A value
// beyond the 64-bit range gives the largest int64_t.
std::int64_t Binomial(std::int64_t n, std::int64_t k);

// The smallest index m >= start with m + 2 > position (position finite).
int GetBinEnd(int start, double position);

// Least-squares amplitudes of y[i] ~ sum_k coeffs[k] exp(-rates[k] i),
// i = 0..ndata-1, for at most 200 exponentials. When wantSSQ is not 0, *ssq
// receives the sum of squared residuals.
void GetExCoeffs(int nexps, int ndata, const double* y, const double* rates, double* coeffs,
                 int wantSSQ, double* ssq);
