#pragma once

#include <cstdint>

// Filters n samples of input into output with a Gaussian kernel for the
// cut-off fc (a fraction of the sampling rate, above 0). Samples beyond both
// ends count as 0; the output is not delayed. Stores the coefficient count
// m + 1 in *nCoeffs, copies a0..am into coeffs when given, returns m.
// At most maxCoeffs (1..1000) coefficients, except that the narrow kernel
// always has 2. input and output must not overlap.
int GaussianFilter(double fc, const std::int16_t* input, std::int16_t* output, int n, int* nCoeffs,
                   int maxCoeffs, double* coeffs);
