#include "core/engine/Markov.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/engine/EigenDecomposition.h"
#include "core/util/Alert.h"
#include "core/util/ValueBoxes.h"

namespace {

constexpr int kMaxStates = 5000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Weights of the relaxation components at time t, one per packed entry:
// e^(-t/tau) for a real component; e^(-t/tau_j) cos and sin of -t/tau_(j+1)
// for a pair.
void WeightsFromTaus(int count, double t, const double* taus, const bool* isReal, double* w) {
  for (int j = 0; j < count;) {
    if (isReal[j] || j + 1 >= count) {
      w[j] = std::exp(-t / taus[j]);
      j += 1;
    } else {
      const double e = std::exp(-t / taus[j]);
      const double x = -t / taus[j + 1];
      w[j] = e * std::cos(x);
      w[j + 1] = e * std::sin(x);
      j += 2;
    }
  }
}

// The same weights from decay rates (the reciprocal time constants).
void WeightsFromRates(int count, double t, const double* rates, const bool* isReal, double* w) {
  for (int j = 0; j < count;) {
    if (isReal[j] || j + 1 >= count) {
      w[j] = std::exp(-rates[j] * t);
      j += 1;
    } else {
      const double e = std::exp(-rates[j] * t);
      const double x = -rates[j + 1] * t;
      w[j] = e * std::cos(x);
      w[j + 1] = e * std::sin(x);
      j += 2;
    }
  }
}

bool AllTrue(const bool* flags, int count) {
  for (int j = 0; j < count; ++j)
    if (!flags[j]) return false;
  return true;
}

}  // namespace

Markov::Markov() = default;

Markov::~Markov() = default;

void Markov::InitMarkov(int size) {
  ComplexEigen = false;
  if (size <= 1) {
    Alert("less than 2 states in InitMarkov");
    return;
  }
  if (size > kMaxStates) {
    ShowIntAsDouble(kMaxStates, "this is max number of states handled by Markov: error");
    return;
  }
  if (size == n) return;
  n = size;
  SizeArrays(size);
  steadyStateFound_ = false;
}

void Markov::SizeArrays(int size) {
  K.Resize(size);
  SpectralGenerator.Resize(size);
  Taus.Resize(size);
  AmplitudeTable.Resize(size);
  ReducedInverse.Resize(size);
  QT.Resize(size);
  WorkProjectorC.Resize(size);
  Reduced.Resize(size);
  Amplitudes.Resize(size);
  WorkInverse.Resize(size);
  WorkColumnsC.Resize(size);
  WorkRowsC.Resize(size);
  PInf.Resize(size);
  IsReal.Resize(size);
  Rhs.Resize(size);
  ColumnLists.Resize(size);
  WorkGenerator.Resize(size);
  WorkReduced.Resize(size);
  NullVectors.Resize(size);
  RightVectors.Resize(size);
  LeftVectors.Resize(size);
  EigenvaluesC.Resize(size);
  EigenvectorsC.Resize(size);
  EigenvectorsCInverse.Resize(size);
  AcovRates.Resize(size);
  AcovJoint.Resize(size);
  AcovMeanProduct.Resize(size);
  work_.Resize(size);
  start_.Resize(size);
  weights_.Resize(size);
  weights2_.Resize(size);
  weights12_.Resize(size);
  workC_.Resize(size);
  valuesC_.Resize(size);
  flags_.Resize(size);
  acovIsReal_.Resize(size);
  indices_.Resize(size);
  acovStart_.Resize(size);
  acovFromState_.Resize(size);
}

void Markov::FreeArrays() { SizeArrays(n); }

void Markov::ClearMatrix(double** m) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[i][j] = 0.0;
}

bool Markov::HasComplexEigenvalues() { return ComplexEigen; }

void Markov::BuildGenerator(int size, double** k, double** g) {
  for (int i = 0; i < size; ++i) {
    double exit = 0.0;
    for (int j = 0; j < size; ++j) {
      if (j == i) continue;
      g[i][j] = k[j][i];
      exit += k[i][j];
    }
    g[i][i] = -exit;
  }
}

void Markov::BuildReducedSystem(int size, double** g, double* rhs, double** reduced) {
  const int last = size - 1;
  for (int i = 0; i < last; ++i) {
    rhs[i] = -g[i][last];
    for (int j = 0; j < last; ++j) reduced[i][j] = g[i][j] - g[i][last];
  }
}

void Markov::SolveReduced(int size, double** inverse, const double* rhs, double* p) {
  const int last = size - 1;
  double sum = 0.0;
  for (int i = 0; i < last; ++i) {
    double v = 0.0;
    for (int j = 0; j < last; ++j) v += inverse[i][j] * rhs[j];
    p[i] = v;
    sum += v;
  }
  p[last] = 1.0 - sum;
}

bool Markov::SetRates(double** k) {
  if (n < 2) return false;
  double** own = K;
  if (k != own)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) own[i][j] = k[i][j];
  BuildGenerator(n, own, QT);
  BuildReducedSystem(n, QT, Rhs, Reduced);
  if (InvertMatrix(Reduced, ReducedInverse, n - 1, nullptr) <= 0) {
    steadyStateFound_ = false;
    return false;
  }
  SolveReduced(n, ReducedInverse, Rhs, PInf);
  steadyStateFound_ = true;
  return true;
}

bool Markov::GetSteadyState(double* p) {
  if (n < 2 || !steadyStateFound_) return false;
  for (int i = 0; i < n; ++i) p[i] = PInf[i];
  return true;
}

bool Markov::CalcTimeConstants(int size, double** k, double* pOut, double* tausOut, double** R,
                               double** L) {
  const int m = size - 1;
  double* rhs = work_;
  BuildGenerator(size, k, WorkGenerator);
  BuildReducedSystem(size, WorkGenerator, rhs, WorkReduced);
  solveOk_ = InvertMatrix(WorkReduced, WorkGenerator, m, nullptr) > 0;
  if (solveOk_) SolveReduced(size, WorkGenerator, rhs, pOut);
  bool* isReal = IsReal;
  if (!EigenDecomposeRealWithVectors(WorkReduced, m, tausOut, R, L, isReal)) solveOk_ = false;
  if (!solveOk_) steadyStateFound_ = false;
  const bool allReal = AllTrue(isReal, m);
  for (int j = 0; j < m; ++j) tausOut[j] = 1.0 / std::fabs(tausOut[j]);
  if (!allReal) ComplexEigen = true;
  return allReal;
}

bool Markov::GetTimeConstants(double* out) {
  if (n < 2) return false;
  CalcTimeConstants(n, K, PInf, Taus, RightVectors, WorkReduced);
  if (!solveOk_) return false;
  for (int j = 0; j < n - 1; ++j) out[j] = Taus[j];
  return true;
}

bool Markov::PrepareEigenBasis(int size, double** k, double* pInf, double* taus) {
  const int m = size - 1;
  basisReal_ = CalcTimeConstants(size, k, pInf, taus, RightVectors, LeftVectors);
  if (!solveOk_) return false;
  if (basisReal_) {
    InvertMatrix(RightVectors, LeftVectors, m, nullptr);
    return true;
  }
  // The complex eigenvector rows: a pair's real and imaginary part rows give
  // the vector and its conjugate.
  double** R = RightVectors;
  complex** C = EigenvectorsC;
  const bool* isReal = IsReal;
  for (int j = 0; j < m;) {
    if (isReal[j] || j + 1 >= m) {
      for (int i = 0; i < m; ++i) C[j][i] = complex(R[j][i], 0.0);
      j += 1;
    } else {
      for (int i = 0; i < m; ++i) {
        C[j][i] = complex(R[j][i], R[j + 1][i]);
        C[j + 1][i] = std::conj(C[j][i]);
      }
      j += 2;
    }
  }
  InvertComplexMatrix(C, EigenvectorsCInverse, m, nullptr);
  return true;
}

void Markov::CalcRealAmplitudes(int size, const double* p0, const double* pInf, double** R, double** Rinv,
                                double** A) {
  const int m = size - 1;
  double* c = work_;
  for (int j = 0; j < m; ++j) {
    double v = 0.0;
    for (int r = 0; r < m; ++r) v += (p0[r] - pInf[r]) * Rinv[r][j];
    c[j] = v;
  }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) A[i][j] = c[j] * R[j][i];
}

void Markov::AmplitudesFromBasis(int size, const double* p0, const double* pInf, double** A) {
  if (basisReal_) {
    CalcRealAmplitudes(size, p0, pInf, RightVectors, LeftVectors, A);
    return;
  }
  const int m = size - 1;
  complex** C = EigenvectorsC;
  complex** Cinv = EigenvectorsCInverse;
  complex** z = WorkColumnsC;
  complex* c = workC_;
  const bool* isReal = IsReal;
  for (int j = 0; j < m; ++j) {
    complex v = 0.0;
    for (int r = 0; r < m; ++r) v += (p0[r] - pInf[r]) * Cinv[r][j];
    c[j] = v;
  }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) z[i][j] = c[j] * C[j][i];
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m;) {
      if (isReal[j] || j + 1 >= m) {
        A[i][j] = z[i][j].real();
        j += 1;
      } else {
        A[i][j] = z[i][j].real() + z[i][j + 1].real();
        A[i][j + 1] = z[i][j].imag() - z[i][j + 1].imag();
        j += 2;
      }
    }
  }
}

bool Markov::CalcRelaxation(int size, double** k, const double* p0, double* pInf, double* taus,
                            double** A) {
  if (!PrepareEigenBasis(size, k, pInf, taus)) return false;
  AmplitudesFromBasis(size, p0, pInf, A);
  return true;
}

bool Markov::PrepareJump(const double* p0) {
  if (n < 2) return false;
  return CalcRelaxation(n, K, p0, PInf, Taus, Amplitudes);
}

void Markov::CalcProbabilities(int size, double t, const double* pInf, double** A, const double* taus,
                               double* p) {
  const int m = size - 1;
  double* w = weights_;
  WeightsFromTaus(m, t, taus, IsReal, w);
  double sum = 0.0;
  for (int i = 0; i < m; ++i) {
    double v = pInf[i];
    const double* row = A[i];
    for (int j = 0; j < m; ++j) v += row[j] * w[j];
    p[i] = v;
    sum += v;
  }
  p[m] = 1.0 - sum;
}

bool Markov::GetProbabilities(double t, double* p) {
  if (n < 2 || !steadyStateFound_) return false;
  CalcProbabilities(n, t, PInf, Amplitudes, Taus, p);
  return true;
}

void Markov::AmplitudeTableInto(double** M) {
  const int m = n - 1;
  double** A = Amplitudes;
  for (int j = 0; j < m; ++j) M[m][j] = 0.0;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) {
      M[i][j] = A[i][j];
      M[m][j] -= A[i][j];
    }
    M[i][m] = PInf[i];
  }
  M[m][m] = PInf[m];
}

void Markov::GetTausAndAmplitudes(double* taus, double** M) {
  if (n < 2) return;
  for (int j = 0; j < n - 1; ++j) taus[j] = Taus[j];
  AmplitudeTableInto(M);
}

void Markov::SaveSolution(double* p, double* taus, double** A) {
  for (int i = 0; i < n; ++i) {
    p[i] = PInf[i];
    for (int j = 0; j < n; ++j) A[i][j] = Amplitudes[i][j];
  }
  for (int j = 0; j < n - 1; ++j) taus[j] = Taus[j];
}

void Markov::RestoreSolution(const double* p, const double* taus, double** A) {
  for (int i = 0; i < n; ++i) {
    PInf[i] = p[i];
    for (int j = 0; j < n; ++j) Amplitudes[i][j] = A[i][j];
  }
  for (int j = 0; j < n - 1; ++j) Taus[j] = taus[j];
  steadyStateFound_ = true;
}

bool Markov::PrepareAutocovariance(const double* i, const double* p0, double* rates, double** B,
                                   double** C) {
  if (n < 2) return false;
  const int m = n - 1;
  double** joint = AcovJoint;
  double** meanProduct = AcovMeanProduct;
  if (!PrepareEigenBasis(n, K, PInf, Taus)) {
    for (int a = 0; a < n; ++a) {
      rates[a] = AcovRates[a] = kNaN;
      for (int b = 0; b < n; ++b) B[a][b] = C[a][b] = joint[a][b] = meanProduct[a][b] = kNaN;
    }
    return false;
  }
  // M[s][a]: amplitude of state s in component a after the start in p0.
  double** M = acovStart_;
  AmplitudesFromBasis(n, p0, PInf, Amplitudes);
  AmplitudeTableInto(M);
  for (int j = 0; j < m; ++j) {
    rates[j] = 1.0 / Taus[j];
    acovIsReal_[j] = IsReal[j];
  }
  rates[m] = 0.0;
  acovIsReal_[m] = true;

  // G[s][b]: component b of the mean current at a time after a start in s.
  double** G = acovFromState_;
  double* unit = start_;
  double** A = Amplitudes;
  for (int s = 0; s < n; ++s) {
    for (int r = 0; r < n; ++r) unit[r] = r == s ? 1.0 : 0.0;
    AmplitudesFromBasis(n, unit, PInf, A);
    for (int b = 0; b < m; ++b) {
      double v = 0.0;
      for (int r = 0; r < m; ++r) v += (i[r] - i[m]) * A[r][b];
      G[s][b] = v;
    }
    double mean = 0.0;
    for (int r = 0; r < n; ++r) mean += i[r] * PInf[r];
    G[s][m] = mean;
  }

  double* meanAmplitude = work_;
  for (int a = 0; a < n; ++a) {
    double v = 0.0;
    for (int s = 0; s < n; ++s) v += i[s] * M[s][a];
    meanAmplitude[a] = v;
  }
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      double v = 0.0;
      for (int s = 0; s < n; ++s) v += i[s] * M[s][a] * G[s][b];
      B[a][b] = v;
      C[a][b] = meanAmplitude[a] * meanAmplitude[b];
    }
  }
  for (int a = 0; a < n; ++a) {
    AcovRates[a] = rates[a];
    for (int b = 0; b < n; ++b) {
      joint[a][b] = B[a][b];
      meanProduct[a][b] = C[a][b];
    }
  }
  return true;
}

double Markov::CalcAutocovariance(double t1, double t2) {
  if (n < 2) return 0.0;
  const double* rates = AcovRates;
  const bool* isReal = acovIsReal_;
  double* w1 = weights_;
  double* w2 = weights2_;
  double* w12 = weights12_;
  WeightsFromRates(n, t1, rates, isReal, w1);
  WeightsFromRates(n, t2, rates, isReal, w2);
  WeightsFromRates(n, t1 + t2, rates, isReal, w12);
  for (int b = 0; b < n; ++b)
    if (isReal[b]) w12[b] = w1[b] * w2[b];
  double** joint = AcovJoint;
  double** meanProduct = AcovMeanProduct;
  double sum = 0.0;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) sum += w1[a] * (w2[b] * joint[a][b] - w12[b] * meanProduct[a][b]);
  return sum;
}
