#include "data/GaussianFilter.h"

#include <cassert>
#include <cmath>

// Builds half of a symmetric kernel, a[0] to a[m], and applies it to each sample and its
// neighbours on both sides; fc 0.1 gives sigma 1.325, width 5.3 and m = 5.
int GaussianFilter(double fc, const std::int16_t* input, std::int16_t* output, int n, int* nCoeffs,
                   int maxCoeffs, double* coeffs) {
  assert(fc > 0.0 && maxCoeffs >= 1 && maxCoeffs <= 1000);
  assert(n <= 0 || input + n <= output || output + n <= input);
  double a[1000];
  const double sigma = 0.1325 / fc;
  int m;
  if (sigma >= 0.61) {
    const double width = 4.0 * sigma;
    // Compared as a double first, so a huge width is never cast to int.
    m = width >= maxCoeffs - 1 ? maxCoeffs - 1 : static_cast<int>(width);
    a[0] = 1.0;
    double sum = 1.0;
    for (int i = 1; i <= m; ++i) {
      a[i] = std::exp(-double(i) * i / (2.0 * sigma * sigma));
      sum += 2.0 * a[i];
    }
    for (int i = 0; i <= m; ++i) a[i] /= sum;
  } else {
    m = 1;
    // Keeps a[0] + 2 a[1] at 1, so a constant level passes unscaled away from the ends.
    a[1] = sigma * sigma / 2.0;
    a[0] = 1.0 - sigma * sigma;
  }
  *nCoeffs = m + 1;
  if (coeffs)
    for (int i = 0; i <= m; ++i) coeffs[i] = a[i];
  for (int j = 0; j < n; ++j) {
    double wings = 0.0;
    for (int i = 1; i <= m; ++i) {
      const double before = j - i >= 0 ? input[j - i] : 0.0;
      const double after = j + i < n ? input[j + i] : 0.0;
      wings += a[i] * (before + after);
    }
    output[j] = static_cast<std::int16_t>(std::trunc(a[0] * input[j] + wings));
  }
  return m;
}
