#pragma once

#include <cstdint>

#include "core/engine/LazyArrays.h"
#include "core/util/LinearAlgebra.h"

// Continuous-time Markov chain of n states held as a dense matrix of rates
// K[i][j] from state i to state j (zero diagonal). The generator is used in
// column form, QT[i][j] = K[j][i] and QT[i][i] = -sum_j K[i][j], so that
// dp/dt = QT p; the last state is eliminated through normalisation. Eigen
// data are packed real: a complex pair a +- ib takes two consecutive entries
// whose IsReal flags are false.
//
// Arrays are sized by InitMarkov and take their storage on first use. Work
// arrays carry no meaning between operations. Not re-entrant.
class Markov {
 public:
  Markov();
  ~Markov();
  Markov(const Markov&) = delete;
  Markov& operator=(const Markov&) = delete;

  // Sizes the storage for n states, 2 <= n <= 5000; other sizes are refused
  // with a box and change nothing. Always clears ComplexEigen.
  void InitMarkov(int n);
  void FreeArrays();
  void ClearMatrix(double** m);
  bool HasComplexEigenvalues();

  // Copies k into K and solves the steady state into PInf. False, with the
  // steady state marked as not found, when the reduced system is singular or
  // not finite.
  bool SetRates(double** k);
  // False, writing nothing, when there is no steady state.
  bool GetSteadyState(double* p);
  // True after a SetRates (or CalcTimeConstants) that found the steady state.
  bool HasSteadyState() const { return steadyStateFound_; }

  // Steady state into pOut and the n-1 time constants into tausOut (packed
  // real: a pair gives 1/|a| then 1/|b|), right eigenvectors of the reduced
  // matrix into the rows of R, left ones into L. Returns true when every
  // eigenvalue is real. A singular reduced system or a failed eigen solver
  // marks the steady state as not found.
  bool CalcTimeConstants(int n, double** k, double* pOut, double* tausOut, double** R, double** L);
  bool GetTimeConstants(double* out);
  // Time constants, steady state and amplitudes A (row = state, column =
  // component) of the relaxation from p0. False when no steady state was found.
  bool CalcRelaxation(int n, double** k, const double* p0, double* pInf, double* taus, double** A);
  void CalcRealAmplitudes(int n, const double* p0, const double* pInf, double** R, double** Rinv,
                          double** A);
  bool PrepareJump(const double* p0);
  void CalcProbabilities(int n, double t, const double* pInf, double** A, const double* taus, double* p);
  bool GetProbabilities(double t, double* p);
  // taus[0..n-2] and the n x n table M: M[i][j] the amplitude of state i in
  // component j, last column the steady state.
  void GetTausAndAmplitudes(double* taus, double** M);
  void SaveSolution(double* p, double* taus, double** A);
  void RestoreSolution(const double* p, const double* taus, double** A);

  // i: current of each state; p0: start distribution. rates (n), B and C
  // (n x n) receive the coefficients, which are also kept in AcovRates,
  // AcovJoint and AcovMeanProduct.
  // False, with NaN coefficients, when no steady state was found.
  bool PrepareAutocovariance(const double* i, const double* p0, double* rates, double** B, double** C);
  // Covariance of the current between t1 and t1 + t2 after the start.
  double CalcAutocovariance(double t1, double t2);

  // Packed-real eigenvalues of A with the flags in IsReal; true when all real.
  bool CalcEigenvalues(int n, double** A, double* lambda);
  // m unit vectors spanning the null space of A in rows 0..m-1 of out; A is destroyed.
  void NullSpace(int n, int m, double** A, double** out);
  // P[i][j]: probability of being in j at dt after being in i.
  void CalcTransitionMatrix(double dt, double** P);
  // Survivor function of the dwell time in the states of mask, entered from
  // the steady state: one component per selected state. False, after a box,
  // for an empty subset, a subset of all states or a failed eigen analysis.
  bool CalcSubsetDwellTimes(int mask, double* rates, double* amps, bool* isReal);
  // Eigen data of the generator for the noise spectra (zero eigenvalue last)
  // and T[i][j][k], component k of the transition probability from j to i.
  bool CalcComplexEigen(double*** T, bool* isReal, double* rates, double* imag);
  bool IsDefective();

  LazyMatrix<double> K;
  LazyMatrix<double> SpectralGenerator;
  LazyVector<double> Taus;
  LazyMatrix<double> AmplitudeTable;
  int n = 0;
  bool ComplexEigen = false;
  LazyMatrix<double> ReducedInverse;
  LazyMatrix<double> QT;
  LazyMatrix<complex> WorkProjectorC;
  LazyMatrix<double> Reduced;
  LazyMatrix<double> Amplitudes;
  LazyMatrix<double> WorkInverse;
  LazyMatrix<complex> WorkColumnsC;
  LazyMatrix<complex> WorkRowsC;
  LazyVector<double> PInf;
  LazyVector<bool> IsReal;
  LazyVector<double> Rhs;
  LazyMatrix<std::int32_t> ColumnLists;
  LazyMatrix<double> WorkGenerator;
  LazyMatrix<double> WorkReduced;
  LazyMatrix<double> NullVectors;
  LazyMatrix<double> RightVectors;
  LazyMatrix<double> LeftVectors;
  LazyVector<complex> EigenvaluesC;
  LazyMatrix<complex> EigenvectorsC;
  LazyMatrix<complex> EigenvectorsCInverse;
  LazyVector<double> AcovRates;
  LazyMatrix<double> AcovJoint;
  LazyMatrix<double> AcovMeanProduct;

 private:
  void SizeArrays(int size);
  void BuildGenerator(int size, double** k, double** g);
  void BuildReducedSystem(int size, double** g, double* rhs, double** reduced);
  void SolveReduced(int size, double** inverse, const double* rhs, double* p);
  // Eigen analysis of the reduced matrix of k and the inverse of its
  // eigenvector matrix, from which AmplitudesFromBasis derives the
  // relaxation from any start distribution.
  bool PrepareEigenBasis(int size, double** k, double* pInf, double* taus);
  void AmplitudesFromBasis(int size, const double* p0, const double* pInf, double** A);
  void AmplitudeTableInto(double** M);
  void ComplexTransitionMatrix(double dt, double** P);

  bool steadyStateFound_ = false;
  bool solveOk_ = false;
  bool basisReal_ = true;
  LazyVector<double> work_;
  LazyVector<double> start_;
  LazyVector<double> weights_;
  LazyVector<double> weights2_;
  LazyVector<double> weights12_;
  LazyVector<complex> workC_;
  LazyVector<complex> valuesC_;
  LazyVector<bool> flags_;
  LazyVector<bool> acovIsReal_;
  LazyVector<int> indices_;
  LazyMatrix<double> acovStart_;
  LazyMatrix<double> acovFromState_;
};

// C = A B for A rows x inner and B inner x cols; nothing when a size is below 1.
void MultiplyMatrices(double** C, double** A, double** B, int rows, int inner, int cols);
