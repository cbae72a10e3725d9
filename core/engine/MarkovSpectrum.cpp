#include <algorithm>
#include <cmath>
#include <utility>

#include "core/engine/EigenDecomposition.h"
#include "core/engine/Markov.h"
#include "core/util/Alert.h"
#include "core/util/Bits.h"

void MultiplyMatrices(double** C, double** A, double** B, int rows, int inner, int cols) {
  if (rows < 1 || inner < 1 || cols < 1) return;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      double v = 0.0;
      for (int k = 0; k < inner; ++k) v += A[i][k] * B[k][j];
      C[i][j] = v;
    }
}

bool Markov::CalcEigenvalues(int size, double** A, double* lambda) {
  bool* isReal = IsReal;
  EigenvaluesReal(A, size, lambda, isReal);
  bool allReal = true;
  for (int j = 0; j < size; ++j) allReal = allReal && isReal[j];
  if (!allReal) ComplexEigen = true;
  return allReal;
}

void Markov::NullSpace(int size, int m, double** A, double** out) {
  int** lists = ColumnLists;
  int* pivotPosition = indices_;
  for (int c = 0; c < size; ++c) lists[size - 1][c] = c;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) out[r][c] = 0.0;
  for (int s = size - 1; s >= m; --s) {
    const int* list = lists[s];
    int rp = 0;
    int cp = 0;
    double largest = std::fabs(A[0][list[0]]);
    for (int r = 0; r <= s; ++r)
      for (int c = 0; c <= s; ++c)
        if (std::fabs(A[r][list[c]]) > largest) {
          largest = std::fabs(A[r][list[c]]);
          rp = r;
          cp = c;
        }
    const double pivot = A[rp][list[cp]];
    for (int c = 0; c <= s; ++c) A[rp][list[c]] /= pivot;
    if (rp != s)
      for (int c = 0; c <= s; ++c) std::swap(A[rp][list[c]], A[s][list[c]]);
    for (int r = 0; r < s; ++r) {
      const double f = A[r][list[cp]];
      if (f == 0.0) continue;
      for (int c = 0; c <= s; ++c) A[r][list[c]] -= A[s][list[c]] * f;
    }
    pivotPosition[s] = cp;
    if (s >= 1)
      for (int c = 0, d = 0; c <= s; ++c)
        if (c != cp) lists[s - 1][d++] = list[c];
  }
  if (m < 1) return;
  for (int r = 0; r < m; ++r) out[r][lists[m - 1][r]] = 1.0;
  for (int r = 0; r < m; ++r) {
    for (int s = m; s < size; ++s) {
      const int col = lists[s][pivotPosition[s]];
      double v = 0.0;
      for (int c = 0; c < s; ++c) v += out[r][lists[s - 1][c]] * A[s][lists[s - 1][c]];
      out[r][col] = -v;
    }
    double norm = 0.0;
    for (int c = 0; c < size; ++c) norm += out[r][c] * out[r][c];
    norm = std::sqrt(norm);
    for (int c = 0; c < size; ++c) out[r][c] /= norm;
  }
}

void Markov::CalcTransitionMatrix(double dt, double** P) {
  if (n < 2) return;
  BuildGenerator(n, K, WorkGenerator);
  double* lambda = work_;
  if (!CalcEigenvalues(n, WorkGenerator, lambda)) {
    ComplexTransitionMatrix(dt, P);
    return;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 0; k + 1 < n; ++k)
      if (lambda[k + 1] > lambda[k]) {
        std::swap(lambda[k], lambda[k + 1]);
        swapped = true;
      }
  }
  // Rows of V: the eigenvectors of QT, one group of equal eigenvalues at a time.
  double** V = Amplitudes;
  double** G = WorkGenerator;
  double** shifted = WorkReduced;
  double** null = NullVectors;
  for (int start = 0; start < n;) {
    const double g = lambda[start];
    int count = 1;
    while (start + count < n && std::fabs((lambda[start + count] - g) / lambda[start + count]) < 1e-60)
      ++count;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) shifted[i][j] = G[i][j] - (i == j ? g : 0.0);
    NullSpace(n, count, shifted, null);
    for (int r = 0; r < count; ++r)
      for (int j = 0; j < n; ++j) V[start + r][j] = null[r][j];
    start += count;
  }
  double** Vinv = LeftVectors;
  InvertMatrix(V, Vinv, n, nullptr);
  double* e = weights_;
  for (int k = 0; k < n; ++k) e[k] = std::exp(lambda[k] * dt);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double v = 0.0;
      for (int k = 0; k < n; ++k) v += Vinv[i][k] * e[k] * V[k][j];
      P[i][j] = v;
    }
}

// exp(Q dt) in row form from the complex eigen decomposition of QT; WorkGenerator holds QT.
void Markov::ComplexTransitionMatrix(double dt, double** P) {
  complex* mu = valuesC_;
  complex** V = WorkColumnsC;
  complex** Vinv = WorkRowsC;
  bool* flags = flags_;
  EigenDecomposeWithVectors(WorkGenerator, n, mu, V, flags);
  InvertComplexMatrix(V, Vinv, n, nullptr);
  complex* e = workC_;
  for (int k = 0; k < n; ++k) e[k] = std::exp(mu[k] * dt);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      complex v = 0.0;
      for (int k = 0; k < n; ++k) v += Vinv[i][k] * e[k] * V[k][j];
      P[i][j] = v.real();
    }
}

bool Markov::CalcSubsetDwellTimes(int mask, double* rates, double* amps, bool* isReal) {
  int* selected = indices_;
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (IsBitSet(i, static_cast<unsigned int>(mask))) selected[m++] = i;
  if (m == 0) {
    Alert("No state selected");
    return false;
  }
  if (m >= n) {
    Alert("Too many states selected");
    return false;
  }
  auto exitRate = [this](int a) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += K[a][j];
    return sum;
  };
  if (m == 1) {
    rates[0] = exitRate(selected[0]);
    amps[0] = 1.0;
    isReal[0] = true;
    return true;
  }
  double** S = WorkGenerator;
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < m; ++c)
      S[r][c] = r == c ? -exitRate(selected[r]) : K[selected[c]][selected[r]];
  double** R = Amplitudes;
  if (!EigenDecomposeRealWithVectors(S, m, rates, R, WorkInverse, isReal)) return false;
  bool allReal = true;
  for (int k = 0; k < m; ++k) allReal = allReal && isReal[k];

  // Entry distribution from the steady state, and S applied to it.
  double* phi = work_;
  double sum = 0.0;
  for (int r = 0; r < m; ++r) {
    double v = 0.0;
    for (int j = 0; j < n; ++j) {
      bool inside = false;
      for (int q = 0; q < m && !inside; ++q) inside = selected[q] == j;
      if (!inside) v += K[j][selected[r]] * PInf[j];
    }
    phi[r] = v;
    sum += v;
  }
  double* sPhi = start_;
  for (int r = 0; r < m; ++r) phi[r] /= sum;
  for (int r = 0; r < m; ++r) {
    double v = 0.0;
    for (int c = 0; c < m; ++c) v += S[r][c] * phi[c];
    sPhi[r] = v;
  }

  // With V the eigenvectors as columns, the weight of component k is
  // -(sum_i V[i][k]) (Vinv[k] . S phi), divided by its eigenvalue.
  if (allReal) {
    double** V = ReducedInverse;
    double** Vinv = Reduced;
    for (int i = 0; i < m; ++i)
      for (int k = 0; k < m; ++k) V[i][k] = R[k][i];
    InvertMatrix(V, Vinv, m, nullptr);
    double total = 0.0;
    for (int k = 0; k < m; ++k) {
      double column = 0.0;
      double projected = 0.0;
      for (int i = 0; i < m; ++i) {
        column += V[i][k];
        projected += Vinv[k][i] * sPhi[i];
      }
      rates[k] = -rates[k];
      amps[k] = -column * projected / rates[k];
      total += amps[k];
    }
    for (int k = 0; k < m; ++k) amps[k] /= total;
    return true;
  }

  ComplexEigen = true;
  complex* mu = valuesC_;
  complex** rows = WorkRowsC;
  for (int k = 0; k < m;) {
    if (isReal[k] || k + 1 >= m) {
      mu[k] = complex(rates[k], 0.0);
      for (int i = 0; i < m; ++i) rows[k][i] = complex(R[k][i], 0.0);
      k += 1;
    } else {
      mu[k] = complex(rates[k], rates[k + 1]);
      mu[k + 1] = std::conj(mu[k]);
      for (int i = 0; i < m; ++i) {
        rows[k][i] = complex(R[k][i], R[k + 1][i]);
        rows[k + 1][i] = std::conj(rows[k][i]);
      }
      k += 2;
    }
  }
  complex** V = WorkColumnsC;
  complex** Vinv = WorkRowsC;
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < m; ++k) V[i][k] = rows[k][i];
  InvertComplexMatrix(V, Vinv, m, nullptr);
  complex* a = workC_;
  complex total = 0.0;
  for (int k = 0; k < m; ++k) {
    complex column = 0.0;
    complex projected = 0.0;
    for (int i = 0; i < m; ++i) {
      column += V[i][k];
      projected += Vinv[k][i] * sPhi[i];
    }
    a[k] = -column * projected / mu[k];
    total += a[k];
  }
  for (int k = 0; k < m; ++k) a[k] /= total;
  for (int k = 0; k < m;) {
    if (isReal[k] || k + 1 >= m) {
      amps[k] = a[k].real();
      rates[k] = -rates[k];
      k += 1;
    } else {
      amps[k] = a[k].real() + a[k + 1].real();
      amps[k + 1] = a[k + 1].imag() - a[k].imag();
      rates[k] = -rates[k];
      k += 2;
    }
  }
  return true;
}

bool Markov::CalcComplexEigen(double*** T, bool* isReal, double* rates, double* imag) {
  if (n < 2) return true;
  double** G = SpectralGenerator;
  complex* mu = EigenvaluesC;
  complex** V = EigenvectorsC;
  BuildGenerator(n, K, G);
  EigenDecomposeWithVectors(G, n, mu, V, isReal);
  bool allReal = true;
  for (int k = 0; k < n; ++k) allReal = allReal && isReal[k];

  // The eigenvalue nearest 0 goes last, the later ones move up in order.
  int smallest = 0;
  for (int k = 1; k < n; ++k)
    if (ComplexModulus(mu[k]) < ComplexModulus(mu[smallest])) smallest = k;
  for (int k = smallest; k + 1 < n; ++k) {
    std::swap(mu[k], mu[k + 1]);
    std::swap(isReal[k], isReal[k + 1]);
    std::swap_ranges(V[k], V[k] + n, V[k + 1]);
  }
  for (int k = 0; k < n; ++k) {
    rates[k] = std::fabs(mu[k].real());
    imag[k] = mu[k].imag();
    IsReal[k] = isReal[k];
  }
  complex** Vinv = EigenvectorsCInverse;
  InvertComplexMatrix(V, Vinv, n, nullptr);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n;) {
        const complex u = Vinv[j][k] * V[k][i];
        if (isReal[k] || k + 1 >= n) {
          T[i][j][k] = u.real();
          k += 1;
        } else {
          const complex next = Vinv[j][k + 1] * V[k + 1][i];
          T[i][j][k] = u.real() + next.real();
          T[i][j][k + 1] = next.imag() - u.imag();
          k += 2;
        }
      }
  return allReal;
}

bool Markov::IsDefective() {
  if (n < 2) return false;
  BuildGenerator(n, K, QT);
  BuildReducedSystem(n, QT, Rhs, Reduced);
  return IsDefectiveMatrix(Reduced, n - 1);
}
