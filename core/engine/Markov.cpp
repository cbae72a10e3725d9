#include "core/engine/Markov.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <cblas.h>

#include "core/engine/EigenDecomposition.h"
#include "core/engine/MatrixExponential.h"
#include "core/engine/SlowEigenpairs.h"
#include "core/engine/SlowGeneralEigenpairs.h"
#include "core/util/Alert.h"
#include "core/util/ForEachPackedTerm.h"
#include "core/util/ValueBoxes.h"

namespace {

constexpr int kMaxStates = 5000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Relative mismatch of the two fluxes of a transition pair below which the
// chain counts as in detailed balance; the steady state is accurate to a
// few rounding errors per state.
constexpr double kBalanceTolerance = 1e-11;
// Eigenvector matrices of a larger condition number give no amplitudes.
constexpr double kMaxBasisCondition = 1e8;
// Absolute error allowed to the sum of exponentials of a time course;
// beyond it the probabilities are propagated directly.
constexpr double kTimeCourseTolerance = 1e-12;
// Times per matrix product of a time course from the sum of exponentials,
// and per product with the block step of a direct time course.
constexpr int kTimeBlock = 256;
constexpr int kDirectBlock = 32;
// The block step exp(Q H) costs about as much as this many single steps per
// state; fewer times go step by step.
constexpr int kBlockStepCost = 10;

// Weights of the relaxation components at time t, one per packed entry:
// e^(-t/tau) for a real component; e^(-t/tau_j) cos and sin of -t/tau_(j+1)
// for a pair.
void WeightsFromTaus(int count, double t, const double* taus, const bool* isReal, double* w) {
  ForEachPackedTerm(
      count, isReal, [&](int j) { w[j] = std::exp(-t / taus[j]); },
      [&](int j) {
        const double e = std::exp(-t / taus[j]);
        const double x = -t / taus[j + 1];
        w[j] = e * std::cos(x);
        w[j + 1] = e * std::sin(x);
      });
}

// The same weights from decay rates (the reciprocal time constants).
void WeightsFromRates(int count, double t, const double* rates, const bool* isReal, double* w) {
  ForEachPackedTerm(
      count, isReal, [&](int j) { w[j] = std::exp(-rates[j] * t); },
      [&](int j) {
        const double e = std::exp(-rates[j] * t);
        const double x = -rates[j + 1] * t;
        w[j] = e * std::cos(x);
        w[j + 1] = e * std::sin(x);
      });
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
  steadyStateFound_ = amplitudesValid_ = direct_ = false;
}

void Markov::SizeArrays(int size) {
  for (LazyMatrix<double>* m : {&K, &SpectralGenerator, &AmplitudeTable, &QT, &Reduced, &Amplitudes,
                                &WorkInverse, &WorkGenerator, &WorkReduced, &NullVectors, &RightVectors, &LeftVectors,
                                &AcovJoint, &AcovMeanProduct, &directStep_, &rowGenerator_, &acovStart_,
                                &acovFromState_, &blockStep_})
    m->Resize(size);
  solvedRatesKept_ = false;
  for (LazyMatrix<complex>* m : {&WorkColumnsC, &WorkRowsC, &EigenvectorsC, &EigenvectorsCInverse}) m->Resize(size);
  for (LazyVector<double>* v : {&Taus, &PInf, &AcovRates, &directStart_, &directLast_, &rootP_, &symmetricValues_,
                                &work_, &start_, &weights_, &weights2_, &weights12_})
    v->Resize(size);
  for (LazyVector<bool>* v : {&IsReal, &flags_, &acovIsReal_}) v->Resize(size);
  EigenvaluesC.Resize(size);
  workC_.Resize(size);
  valuesC_.Resize(size);
  ColumnLists.Resize(size);
  indices_.Resize(size);
}

void Markov::FreeArrays() { SizeArrays(n); }

void Markov::ClearMatrix(double** m) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[i][j] = 0.0;
}

bool Markov::HasComplexEigenvalues() { return ComplexEigen; }

void Markov::BuildGenerator(int size, double** k, double** g) {
  assert(size >= 1 && size <= n && k != nullptr && g != nullptr);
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

void Markov::BuildRowGenerator(int size, double** k, double** q) {
  assert(size >= 1 && size <= n && k != nullptr && q != nullptr);
  for (int i = 0; i < size; ++i) {
    double exit = 0.0;
    for (int j = 0; j < size; ++j) {
      if (j == i) continue;
      q[i][j] = k[i][j];
      exit += k[i][j];
    }
    q[i][i] = -exit;
  }
}

// The first n-1 rows of QT p = 0 with p[n-1] = 1 - sum of the others: the
// reduced matrix carries the n-1 non-zero eigenvalues of the generator.
void Markov::BuildReducedMatrix(int size, double** g, double** reduced) {
  assert(size >= 2 && size <= n && g != nullptr && reduced != nullptr);
  const int last = size - 1;
  for (int i = 0; i < last; ++i)
    for (int j = 0; j < last; ++j) reduced[i][j] = g[i][j] - g[i][last];
}

bool Markov::SetRates(double** k) {
  if (n < 2) return false;
  double** own = K;
  if (k != own)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) own[i][j] = k[i][j];
  amplitudesValid_ = direct_ = false;
  BuildGenerator(n, own, QT);
  steadyStateFound_ = stationary_.Solve(n, own, PInf);
  solvedRatesKept_ = true;
  solvedRatesFound_ = steadyStateFound_;
  return steadyStateFound_;
}

// QT holds the rates of the last SetRates off its diagonal, transposed.
bool Markov::KStillAsSolved() {
  if (!solvedRatesKept_) return false;
  double** own = K;
  double** g = QT;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (j != i && own[i][j] != g[j][i]) return false;
  return true;
}

bool Markov::GetSteadyState(double* p) {
  if (n < 2 || !steadyStateFound_) return false;
  for (int i = 0; i < n; ++i) p[i] = PInf[i];
  return true;
}

bool Markov::HasDetailedBalance(int size, double** k, const double* p) {
  assert(size >= 2 && size <= n);
  for (int i = 0; i < size; ++i)
    if (!(p[i] > 0.0)) return false;
  for (int i = 0; i < size; ++i)
    for (int j = i + 1; j < size; ++j) {
      const double forward = p[i] * k[i][j];
      const double backward = p[j] * k[j][i];
      const double larger = forward > backward ? forward : backward;
      if (std::fabs(forward - backward) > kBalanceTolerance * larger) return false;
    }
  return true;
}

// S = D^(1/2) Q D^(-1/2) has S[i][j] = sqrt(K[i][j] K[j][i]) off the diagonal
// when the chain is in detailed balance: symmetric by construction.
bool Markov::SymmetricDecomposition(int size, double** k, const double* p, double* tausOut, double** R,
                                    double** L) {
  const int m = size - 1;
  // Only the upper triangle, which is all the symmetric solver reads; the
  // rates back are read only where the rate forward is not 0.
  double** S = WorkGenerator;
  for (int i = 0; i < size; ++i) {
    const double* out = k[i];
    double exit = 0.0;
    for (int j = 0; j < i; ++j) exit += out[j];
    for (int j = i + 1; j < size; ++j) exit += out[j];
    S[i][i] = -exit;
    for (int j = i + 1; j < size; ++j)
      S[i][j] = out[j] == 0.0 || k[j][i] == 0.0 ? 0.0 : std::sqrt(out[j]) * std::sqrt(k[j][i]);
  }
  double* lambda = symmetricValues_;
  if (!SymmetricEigenDecompose(S, size, lambda, L)) return false;
  // Slow eigenvalues are refined from their vectors, which the eigenvalues
  // alone then need too; LeftVectors is free outside a preparation.
  const bool slow = HasSlowEigenvalues(size, lambda);
  slowSpectrum_ = slow;
  if (!L && slow) {
    L = LeftVectors;
    if (!SymmetricEigenDecompose(S, size, lambda, L)) return false;
  }
  double* root = rootP_;
  if (L) {
    for (int i = 0; i < size; ++i) root[i] = std::sqrt(p[i]);
    SeparateStationaryVector(size, lambda, L);
    if (slow) RefineSlowEigenpairs(size, k, m, lambda, L);
  }
  // The eigenvalues ascend to the 0 of the stationary vector, which comes last.
  for (int j = 0; j < m; ++j) tausOut[j] = 1.0 / std::fabs(lambda[j]);
  if (!R) return true;
  for (int j = 0; j < m; ++j) {
    double norm = 0.0;
    for (int i = 0; i < m; ++i) {
      R[j][i] = root[i] * L[j][i];
      norm += R[j][i] * R[j][i];
    }
    norm = std::sqrt(norm);
    if (norm > 0.0)
      for (int i = 0; i < m; ++i) R[j][i] /= norm;
  }
  return true;
}

// The stationary vector of the symmetric form is sqrt(pi), known to the
// accuracy of the steady state, while the solver's vectors carry about
// epsilon |S| / |lambda| of it: the slowest ones enough to spoil the
// amplitudes. The vector nearest sqrt(pi) goes last and becomes sqrt(pi);
// the others lose their component along it.
void Markov::SeparateStationaryVector(int size, double* lambda, double** U) {
  const int m = size - 1;
  const double* root = rootP_;
  auto along = [&](const double* u) {
    double c = 0.0;
    for (int i = 0; i < size; ++i) c += u[i] * root[i];
    return c;
  };
  int stationary = m;
  double closest = 0.0;
  for (int j = 0; j < size; ++j) {
    const double c = std::fabs(along(U[j]));
    if (c > closest) {
      closest = c;
      stationary = j;
    }
  }
  for (int j = stationary; j < m; ++j) {
    std::swap_ranges(U[j], U[j] + size, U[j + 1]);
    std::swap(lambda[j], lambda[j + 1]);
  }
  for (int i = 0; i < size; ++i) U[m][i] = root[i];
  lambda[m] = 0.0;
  for (int j = 0; j < m; ++j) {
    double* u = U[j];
    const double c = along(u);
    double norm = 0.0;
    for (int i = 0; i < size; ++i) {
      u[i] -= c * root[i];
      norm += u[i] * u[i];
    }
    norm = std::sqrt(norm);
    if (norm > 0.0)
      for (int i = 0; i < size; ++i) u[i] /= norm;
  }
}

bool Markov::CalcTimeConstants(int size, double** k, double* pOut, double* tausOut, double** R, double** L) {
  assert(size >= 2 && size <= n && k != nullptr && pOut != nullptr && tausOut != nullptr && (R == nullptr) == (L == nullptr));
  const int m = size - 1;
  bool* isReal = IsReal;
  // The time constants of the rates that SetRates solved need not solve
  // their steady state again.
  const bool solved = size == n && k == static_cast<double**>(K) && pOut == static_cast<double*>(PInf) && KStillAsSolved();
  solveOk_ = solved ? solvedRatesFound_ : stationary_.Solve(size, k, pOut);
  symmetric_ = solveOk_ && HasDetailedBalance(size, k, pOut);
  bool allReal = true;
  slowSpectrum_ = false;
  if (symmetric_) {
    solveOk_ = SymmetricDecomposition(size, k, pOut, tausOut, R, L);
    for (int j = 0; j < m; ++j) isReal[j] = true;
  } else {
    BuildGenerator(size, k, WorkGenerator);
    BuildReducedMatrix(size, WorkGenerator, WorkReduced);
    if (!EigenDecomposeReal(R != nullptr, false, WorkReduced, m, tausOut, R, nullptr, isReal))
      solveOk_ = false;
    else
      slowSpectrum_ = HasSlowGeneralEigenvalues(m, tausOut, isReal);
    if (slowSpectrum_) RefineSlowEigenvalues(size, k, tausOut, R);
    allReal = AllTrue(isReal, m);
    for (int j = 0; j < m; ++j) tausOut[j] = 1.0 / std::fabs(tausOut[j]);
    if (!allReal) ComplexEigen = true;
  }
  if (!solveOk_) steadyStateFound_ = false;
  return allReal;
}

// Slow eigenvalues are refined with the whole basis, from the vectors, which
// the eigenvalues alone then need too; RightVectors is free outside a
// preparation. When the refinement fails the decomposition's values stay.
void Markov::RefineSlowEigenvalues(int size, double** k, double* lambda, double** R) {
  const int m = size - 1;
  if (!R) {
    R = RightVectors;
    if (!EigenDecomposeReal(true, false, WorkReduced, m, lambda, R, nullptr, IsReal)) return;
  }
  RefineGeneralEigenpairs(size, k, lambda, IsReal, R);
}

bool Markov::GetTimeConstants(double* out) {
  if (n < 2) return false;
  const bool complexBefore = ComplexEigen;
  CalcTimeConstants(n, K, PInf, Taus, nullptr, nullptr);
  if (!solveOk_) return false;
  // A prepared sum of exponentials keeps the values it was built with.
  const bool relaxationFromTaus = amplitudesValid_ && !direct_;
  if (!symmetric_ && !relaxationFromTaus && MergeDefectiveClusters() && AllTrue(IsReal, n - 1))
    ComplexEigen = complexBefore;
  for (int j = 0; j < n - 1; ++j) out[j] = Taus[j];
  return true;
}

bool Markov::PrepareEigenBasis(int size, double** k, double* pInf, double* taus) {
  const int m = size - 1;
  basis_ = Basis::None;
  const bool allReal = CalcTimeConstants(size, k, pInf, taus, RightVectors, LeftVectors);
  if (!solveOk_) return false;
  if (symmetric_) {
    basis_ = Basis::Symmetric;
    return true;
  }
  bool factored = false;
  if (allReal) {
    factored = factors_.Factor(RightVectors, m, true);
  } else {
    // The complex eigenvector rows: a pair's real and imaginary part rows give
    // the vector and its conjugate.
    double** R = RightVectors;
    complex** C = EigenvectorsC;
    ForEachPackedTerm(
        m, IsReal, [&](int j) { for (int i = 0; i < m; ++i) C[j][i] = complex(R[j][i], 0.0); },
        [&](int j) {
          for (int i = 0; i < m; ++i) {
            C[j][i] = complex(R[j][i], R[j + 1][i]);
            C[j + 1][i] = std::conj(C[j][i]);
          }
        });
    factored = factors_.Factor(C, m, true);
  }
  if (factored && factors_.ReciprocalCondition() * kMaxBasisCondition >= 1.0)
    basis_ = allReal ? Basis::Real : Basis::Complex;
  return true;
}

// p(t) - pInf = sum over the components j of the amplitudes A[.][j] times
// their time functions.
void Markov::AmplitudesFromBasis(int size, const double* p0, const double* pInf, double** A) {
  assert(basis_ != Basis::None && size >= 2 && size <= n);
  const int m = size - 1;
  if (basis_ == Basis::Symmetric) {
    // With U the orthonormal vectors of the symmetric form, component j is
    // sqrt(pi_i) U[j][i] (U[j] . (p0 - pi) / sqrt(pi)).
    double** U = LeftVectors;
    const double* root = rootP_;
    for (int j = 0; j < m; ++j) {
      double c = 0.0;
      for (int i = 0; i < size; ++i) c += U[j][i] * ((p0[i] - pInf[i]) / root[i]);
      for (int i = 0; i < size; ++i) A[i][j] = root[i] * U[j][i] * c;
    }
    return;
  }
  // p0 - pInf over the first m states is sum_j c_j times eigenvector row j:
  // the factored transposed eigenvector matrix gives c.
  if (basis_ == Basis::Real) {
    double* c = work_;
    for (int r = 0; r < m; ++r) c[r] = p0[r] - pInf[r];
    factors_.Solve(c);
    double** R = RightVectors;
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) A[i][j] = c[j] * R[j][i];
  } else {
    complex* c = workC_;
    for (int r = 0; r < m; ++r) c[r] = p0[r] - pInf[r];
    factors_.Solve(c);
    complex** C = EigenvectorsC;
    complex** z = WorkColumnsC;
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) z[i][j] = c[j] * C[j][i];
    for (int i = 0; i < m; ++i)
      ForEachPackedTerm(
          m, IsReal, [&](int j) { A[i][j] = z[i][j].real(); },
          [&](int j) {
            A[i][j] = z[i][j].real() + z[i][j + 1].real();
            A[i][j + 1] = z[i][j].imag() - z[i][j + 1].imag();
          });
  }
  // Each component's amplitudes sum to zero over all states.
  for (int j = 0; j < m; ++j) {
    double sum = 0.0;
    for (int i = 0; i < m; ++i) sum += A[i][j];
    A[m][j] = -sum;
  }
}

bool Markov::CalcRelaxation(int size, double** k, const double* p0, double* pInf, double* taus, double** A) {
  if (!PrepareEigenBasis(size, k, pInf, taus) || basis_ == Basis::None) return false;
  AmplitudesFromBasis(size, p0, pInf, A);
  return true;
}

// The amplitudes carry the rounding of the eigenvectors, magnified by the
// condition of the basis (or the spread of the steady state in the symmetric
// form) for this start, and a sum of large amplitudes cancels.
double Markov::AmplitudeSumError(const double* p0) {
  const int m = n - 1;
  double amplification = 0.0;
  if (basis_ == Basis::Symmetric) {
    const double* root = rootP_;
    double largest = 0.0;
    double weighted = 0.0;
    for (int i = 0; i < n; ++i) {
      largest = std::fmax(largest, root[i]);
      weighted += std::fabs(p0[i] - PInf[i]) / root[i];
    }
    amplification = largest * weighted;
  } else {
    double distance = 0.0;
    for (int i = 0; i < m; ++i) distance += std::fabs(p0[i] - PInf[i]);
    amplification = distance / factors_.ReciprocalCondition();
  }
  double** A = Amplitudes;
  for (int i = 0; i < n; ++i) {
    double row = 0.0;
    for (int j = 0; j < m; ++j) row += std::fabs(A[i][j]);
    amplification = std::fmax(amplification, row);
  }
  return n * kEpsilon * amplification;
}

bool Markov::ReconstructsStart(const double* p0) {
  const int m = n - 1;
  double** A = Amplitudes;
  for (int j = 0; j < m; ++j) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += A[i][j];
    if (!(std::fabs(sum) <= kTimeCourseTolerance)) return false;
  }
  // At t = 0 a pair contributes its first amplitude only (cos 0, sin 0).
  for (int i = 0; i < n; ++i) {
    double v = PInf[i];
    ForEachPackedTerm(
        m, IsReal, [&](int j) { v += A[i][j]; }, [&](int j) { v += A[i][j]; });
    if (!(std::fabs(v - p0[i]) <= kTimeCourseTolerance)) return false;
  }
  return true;
}

bool Markov::PrepareJump(const double* p0) {
  if (n < 2) return false;
  direct_ = false;
  amplitudesValid_ = CalcRelaxation(n, K, p0, PInf, Taus, Amplitudes);
  if (!solveOk_) return false;
  // Amplitudes that do not reproduce the start are no relaxation to hand out.
  if (amplitudesValid_ && !ReconstructsStart(p0)) amplitudesValid_ = false;
  if (!amplitudesValid_ || AmplitudeSumError(p0) > kTimeCourseTolerance) StartDirectTimeCourse(p0);
  return true;
}

void Markov::StartDirectTimeCourse(const double* p0) {
  BuildRowGenerator(n, K, rowGenerator_);
  for (int i = 0; i < n; ++i) directStart_[i] = directLast_[i] = p0[i];
  directLastT_ = 0.0;
  stepValid_ = false;
  directStiff_ = slowSpectrum_;
  direct_ = true;
}

// The Pade approximant loses accuracy on the slow components of a stiff
// chain as t grows; the series of the non-negative shifted generator keeps it.
bool Markov::DirectExponential(double t, double** E) {
  return directStiff_ ? TransitionExponential(rowGenerator_, n, t, E) : MatrixExponential(rowGenerator_, n, t, E);
}

// p(t) = p(t') exp(Q (t - t')) from the last time t' reached, or from the
// start when t lies before it; evenly spaced times reuse one step.
bool Markov::DirectProbabilities(double t, double* p) {
  if (!(t >= 0.0 && t <= std::numeric_limits<double>::max())) return false;
  double* last = directLast_;
  if (t != directLastT_) {
    const bool onward = t > directLastT_;
    const double dt = onward ? t - directLastT_ : t;
    const double* from = onward ? last : static_cast<const double*>(directStart_);
    double** step = directStep_;
    if (!stepValid_ || std::fabs(dt - stepDt_) > 8.0 * kEpsilon * std::fmax(t, stepDt_)) {
      stepValid_ = DirectExponential(dt, step);
      if (!stepValid_) return false;
      stepDt_ = dt;
    }
    double* next = work_;
    cblas_dgemv(CblasRowMajor, CblasTrans, n, n, 1.0, step[0], n, from, 1, 0.0, next, 1);
    for (int j = 0; j < n; ++j) last[j] = next[j];
    directLastT_ = t;
  }
  for (int i = 0; i < n; ++i) p[i] = last[i];
  return true;
}

void Markov::CalcProbabilities(int size, double t, const double* pInf, double** A, const double* taus, double* p) {
  assert(size >= 2 && size <= n && pInf != nullptr && A != nullptr && taus != nullptr && p != nullptr);
  const int m = size - 1;
  double* w = weights_;
  WeightsFromTaus(m, t, taus, IsReal, w);
  for (int i = 0; i < size; ++i) {
    double v = pInf[i];
    const double* row = A[i];
    for (int j = 0; j < m; ++j) v += row[j] * w[j];
    p[i] = v;
  }
}

bool Markov::GetProbabilities(double t, double* p) {
  if (n < 2 || !steadyStateFound_) return false;
  if (direct_) return DirectProbabilities(t, p);
  if (!amplitudesValid_) return false;
  CalcProbabilities(n, t, PInf, Amplitudes, Taus, p);
  return true;
}

// P = 1 PInf^T + E A^T over blocks of times, E[k][j] the weight of component
// j at time k and A the amplitudes: one matrix product per block.
bool Markov::GetProbabilitiesAt(const double* times, int count, double** P) {
  assert(count >= 0 && (count == 0 || (times != nullptr && P != nullptr)));
  if (n < 2 || !steadyStateFound_) return false;
  if (direct_) return DirectProbabilitiesAt(times, count, P);
  if (!amplitudesValid_) return false;
  const int m = n - 1;
  const int block = std::min(count, kTimeBlock);
  blockWeights_.resize(static_cast<std::size_t>(block) * m);
  blockRows_.resize(static_cast<std::size_t>(block) * n);
  double* E = blockWeights_.data();
  double* C = blockRows_.data();
  for (int first = 0; first < count; first += block) {
    const int rows = std::min(block, count - first);
    for (int b = 0; b < rows; ++b) {
      WeightsFromTaus(m, times[first + b], Taus, IsReal, E + static_cast<std::size_t>(b) * m);
      std::copy_n(static_cast<const double*>(PInf), n, C + static_cast<std::size_t>(b) * n);
    }
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, rows, n, m, 1.0, E, m, Amplitudes[0], n, 1.0, C, n);
    for (int b = 0; b < rows; ++b) std::copy_n(C + static_cast<std::size_t>(b) * n, n, P[first + b]);
  }
  return true;
}

// Times spaced evenly a block apart, t_k - t_(k-B) = H, take each block of
// probabilities from the one before as one product with exp(Q H); the first
// block, times that are not so spaced and too few times to repay exp(Q H)
// go step by step.
bool Markov::DirectProbabilitiesAt(const double* times, int count, double** P) {
  const int block = kDirectBlock;
  const int head = std::min(count, block);
  for (int k = 0; k < head; ++k)
    if (!DirectProbabilities(times[k], P[k])) return false;
  if (count == head) return true;
  const double H = times[block] - times[0];
  bool even = H > 0.0 && count > kBlockStepCost * n;
  for (int k = block; k < count && even; ++k)
    even = std::fabs(times[k] - times[k - block] - H) <= 8.0 * kEpsilon * std::fmax(times[k], H);
  if (!even || !DirectExponential(H, blockStep_)) {
    for (int k = head; k < count; ++k)
      if (!DirectProbabilities(times[k], P[k])) return false;
    return true;
  }
  blockRows_.resize(2 * static_cast<std::size_t>(block) * n);
  double* from = blockRows_.data();
  double* to = from + static_cast<std::size_t>(block) * n;
  for (int b = 0; b < block; ++b) std::copy_n(P[b], n, from + static_cast<std::size_t>(b) * n);
  for (int first = block; first < count; first += block) {
    const int rows = std::min(block, count - first);
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, rows, n, n, 1.0, from, n, blockStep_[0], n, 0.0, to, n);
    for (int b = 0; b < rows; ++b) std::copy_n(to + static_cast<std::size_t>(b) * n, n, P[first + b]);
    std::swap(from, to);
  }
  std::copy_n(P[count - 1], n, static_cast<double*>(directLast_));
  directLastT_ = times[count - 1];
  return true;
}

void Markov::AmplitudeTableInto(double** M) {
  const int m = n - 1;
  double** A = Amplitudes;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) M[i][j] = A[i][j];
    M[i][m] = PInf[i];
  }
}

bool Markov::GetTausAndAmplitudes(double* taus, double** M) {
  if (n < 2 || !amplitudesValid_) return false;
  for (int j = 0; j < n - 1; ++j) taus[j] = Taus[j];
  AmplitudeTableInto(M);
  return true;
}

bool Markov::SaveSolution(double* p, double* taus, double** A) {
  if (direct_ && !amplitudesValid_) return false;
  for (int i = 0; i < n; ++i) {
    p[i] = PInf[i];
    for (int j = 0; j < n; ++j) A[i][j] = Amplitudes[i][j];
  }
  for (int j = 0; j < n - 1; ++j) taus[j] = Taus[j];
  return true;
}

void Markov::RestoreSolution(const double* p, const double* taus, double** A) {
  for (int i = 0; i < n; ++i) {
    PInf[i] = p[i];
    for (int j = 0; j < n; ++j) Amplitudes[i][j] = A[i][j];
  }
  for (int j = 0; j < n - 1; ++j) Taus[j] = taus[j];
  solvedRatesKept_ = false;
  steadyStateFound_ = amplitudesValid_ = true;
  direct_ = false;
}

bool Markov::PrepareAutocovariance(const double* i, const double* p0, double* rates, double** B, double** C) {
  if (n < 2) return false;
  const int m = n - 1;
  double** joint = AcovJoint;
  double** meanProduct = AcovMeanProduct;
  amplitudesValid_ = direct_ = false;
  if (!PrepareEigenBasis(n, K, PInf, Taus) || basis_ == Basis::None) {
    RefuseAutocovariance(rates, B, C);
    return false;
  }
  // M[s][a]: amplitude of state s in component a after the start in p0.
  double** M = acovStart_;
  AmplitudesFromBasis(n, p0, PInf, Amplitudes);
  if (!ReconstructsStart(p0)) {
    RefuseAutocovariance(rates, B, C);
    return false;
  }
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
  double mean = 0.0;
  for (int r = 0; r < n; ++r) mean += i[r] * PInf[r];
  for (int s = 0; s < n; ++s) {
    for (int r = 0; r < n; ++r) unit[r] = r == s ? 1.0 : 0.0;
    AmplitudesFromBasis(n, unit, PInf, A);
    if (!ReconstructsStart(unit)) {
      RefuseAutocovariance(rates, B, C);
      return false;
    }
    for (int b = 0; b < m; ++b) {
      double v = 0.0;
      for (int r = 0; r < n; ++r) v += i[r] * A[r][b];
      G[s][b] = v;
    }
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

void Markov::RefuseAutocovariance(double* rates, double** B, double** C) {
  double** joint = AcovJoint;
  double** meanProduct = AcovMeanProduct;
  for (int a = 0; a < n; ++a) {
    rates[a] = AcovRates[a] = kNaN;
    for (int b = 0; b < n; ++b) B[a][b] = C[a][b] = joint[a][b] = meanProduct[a][b] = kNaN;
  }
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
