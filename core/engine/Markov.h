#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/LazyArrays.h"
#include "core/engine/StationaryDistribution.h"
#include "core/util/LinearAlgebra.h"
#include "core/util/LuFactors.h"

// Continuous-time Markov chain of n states held as a dense matrix of rates
// K[i][j] from state i to state j (zero diagonal). The generator is used in
// column form, QT[i][j] = K[j][i] and QT[i][i] = -sum_j K[i][j], so that
// dp/dt = QT p. Eigen data are packed real: a complex pair a +- ib takes two
// consecutive entries whose IsReal flags are false.
//
// The steady state comes from a subtraction-free elimination, accurate in
// every probability relative to its size. A chain in detailed balance
// (pi_i K[i][j] = pi_j K[j][i]) is decomposed through the symmetric form
// D^(1/2) Q D^(-1/2), D = diag(pi): real eigenvalues and orthonormal vectors,
// the slow ones refined where the rates span many decades. Other chains use the eigen decomposition of the reduced matrix (the last
// state eliminated through normalisation), whose eigenpairs are refined in
// turn when the rates span many decades; where its eigenvector matrix is
// ill-conditioned (a defective or nearly defective generator), or where the
// amplitudes do not reproduce the start, time courses and transition
// matrices come from exp(Q t) by scaling and squaring.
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
  // steady state marked as not found, when a rate is negative or not finite
  // or the chain has no unique steady state (separate closed groups).
  bool SetRates(double** k);
  // False, writing nothing, when there is no steady state.
  bool GetSteadyState(double* p);
  // True after a SetRates (or CalcTimeConstants) that found the steady state.
  bool HasSteadyState() const { return steadyStateFound_; }

  // Steady state into pOut and the n-1 time constants into tausOut (packed
  // real: a pair gives 1/|a| then 1/|b|). R receives the right eigenvectors
  // of the reduced matrix, one per row; for a chain in detailed balance L
  // receives the orthonormal eigenvectors of the symmetric form (all n, the
  // stationary one last), else L is not written. R and L both null: the
  // eigenvalues alone. Returns true when every eigenvalue is real.
  // No steady state or a failed eigen solver marks the steady state as not
  // found.
  bool CalcTimeConstants(int n, double** k, double* pOut, double* tausOut, double** R, double** L);
  bool GetTimeConstants(double* out);
  // Time constants, steady state and amplitudes A (row = state 0..n-1,
  // column = component 0..n-2) of the relaxation from p0. False when no
  // steady state was found or the relaxation has no sum-of-exponentials form
  // (ill-conditioned eigenvectors).
  bool CalcRelaxation(int n, double** k, const double* p0, double* pInf, double* taus, double** A);
  // Prepares the time course from p0. Where the sum of exponentials would
  // lose accuracy, GetProbabilities propagates p0 with exp(Q t) instead.
  // False when no steady state was found.
  bool PrepareJump(const double* p0);
  void CalcProbabilities(int n, double t, const double* pInf, double** A, const double* taus, double* p);
  // False when no steady state was found or no time course is prepared.
  bool GetProbabilities(double t, double* p);
  // GetProbabilities at count times into the rows of P (count x n): the
  // relaxation at all times as one product of the component weights at each
  // time with the amplitudes; a direct time course at evenly spaced times as
  // one product per block of times.
  bool GetProbabilitiesAt(const double* times, int count, double** P);
  // taus[0..n-2] and the n x n table M: M[i][j] the amplitude of state i in
  // component j, last column the steady state. False, writing nothing, when
  // the prepared relaxation has no amplitudes.
  bool GetTausAndAmplitudes(double* taus, double** M);
  // False, writing nothing, when the prepared time course has no amplitudes.
  bool SaveSolution(double* p, double* taus, double** A);
  void RestoreSolution(const double* p, const double* taus, double** A);

  // i: current of each state; p0: start distribution. rates (n), B and C
  // (n x n) receive the coefficients, which are also kept in AcovRates,
  // AcovJoint and AcovMeanProduct.
  // False, with NaN coefficients, when no steady state was found or the
  // eigenvectors are ill-conditioned.
  bool PrepareAutocovariance(const double* i, const double* p0, double* rates, double** B, double** C);
  // Covariance of the current between t1 and t1 + t2 after the start.
  double CalcAutocovariance(double t1, double t2);

  // Packed-real eigenvalues of A with the flags in IsReal; true when all real.
  bool CalcEigenvalues(int n, double** A, double* lambda);
  // m unit vectors spanning the null space of A in rows 0..m-1 of out; A is destroyed.
  void NullSpace(int n, int m, double** A, double** out);
  // P[i][j]: probability of being in j at dt after being in i. Every row
  // sums to 1 within 1e-12. False, after a box, when the rates or dt are
  // negative or not finite or no such matrix could be computed.
  bool CalcTransitionMatrix(double dt, double** P);
  // Survivor function of the dwell time in the states of mask, entered from
  // the steady state: one component per selected state. False, after a box,
  // for an empty subset, a subset of all states or a failed eigen analysis.
  bool CalcSubsetDwellTimes(int mask, double* rates, double* amps, bool* isReal);
  // Eigen data of the generator for the noise spectra (zero eigenvalue last)
  // and T[i][j][k], component k of the transition probability from j to i.
  bool CalcComplexEigen(double*** T, bool* isReal, double* rates, double* imag);
  bool IsDefective();

  // Rate matrix K[i][j] from i to j; filled by the caller, copied in by SetRates.
  LazyMatrix<double> K;
  // Column-form generator of K; rebuilt by CalcComplexEigen, read by the noise spectra.
  LazyMatrix<double> SpectralGenerator;
  // Time constants (n-1 used); written by CalcTimeConstants and RestoreSolution.
  LazyVector<double> Taus;
  // Written by no operation here: the model's target of GetTausAndAmplitudes.
  LazyMatrix<double> AmplitudeTable;
  int n = 0;
  bool ComplexEigen = false;
  // Column-form generator of K; written by SetRates and IsDefective.
  LazyMatrix<double> QT;
  // Reduced matrix of IsDefective.
  LazyMatrix<double> Reduced;
  // Relaxation amplitudes, row = state (all n), column = component (n-1):
  // written by PrepareJump, PrepareAutocovariance (the last unit start) and
  // RestoreSolution; the eigenvectors of CalcTransitionMatrix and
  // CalcSubsetDwellTimes overwrite them.
  LazyMatrix<double> Amplitudes;
  // Left eigenvectors of CalcSubsetDwellTimes.
  LazyMatrix<double> WorkInverse;
  // Complex amplitudes of the relaxation; complex eigenvectors of
  // CalcTransitionMatrix and CalcSubsetDwellTimes.
  LazyMatrix<complex> WorkColumnsC;
  // Right-hand sides of CalcTransitionMatrix; eigenvector rows of
  // CalcSubsetDwellTimes.
  LazyMatrix<complex> WorkRowsC;
  // Steady state; written by SetRates, CalcTimeConstants and RestoreSolution.
  LazyVector<double> PInf;
  // Real flags of the last eigen analysis: CalcTimeConstants (and so
  // PrepareJump, GetTimeConstants, PrepareAutocovariance), CalcEigenvalues
  // (CalcTransitionMatrix) and CalcComplexEigen; the model restores them
  // with a saved solution.
  LazyVector<bool> IsReal;
  // Column lists of NullSpace.
  LazyMatrix<std::int32_t> ColumnLists;
  // Generator or its symmetric form for CalcTimeConstants and
  // CalcTransitionMatrix; the subset matrix of CalcSubsetDwellTimes.
  LazyMatrix<double> WorkGenerator;
  // Reduced matrix of CalcTimeConstants; shifted generators of CalcTransitionMatrix.
  LazyMatrix<double> WorkReduced;
  // Null-space vectors of CalcTransitionMatrix.
  LazyMatrix<double> NullVectors;
  // Right eigenvectors of the reduced matrix, one per row: written by
  // CalcTimeConstants through PrepareJump and PrepareAutocovariance, and by
  // GetTimeConstants for a cluster of near eigenvalues or for slow ones.
  LazyMatrix<double> RightVectors;
  // Orthonormal vectors of the symmetric form of PrepareJump,
  // PrepareAutocovariance and (with slow eigenvalues) GetTimeConstants in
  // detailed balance; left eigenvectors of the reduced matrix for a cluster
  // of near eigenvalues in GetTimeConstants; eigenvectors of CalcTransitionMatrix.
  LazyMatrix<double> LeftVectors;
  // Eigenvalues of CalcComplexEigen.
  LazyVector<complex> EigenvaluesC;
  // Complex eigenvectors (one per row) of the relaxation and of CalcComplexEigen.
  LazyMatrix<complex> EigenvectorsC;
  // Inverse of EigenvectorsC; written by CalcComplexEigen.
  LazyMatrix<complex> EigenvectorsCInverse;
  // Autocovariance coefficients; written by PrepareAutocovariance only.
  LazyVector<double> AcovRates;
  LazyMatrix<double> AcovJoint;
  LazyMatrix<double> AcovMeanProduct;

 private:
  // Which eigenvectors the last PrepareEigenBasis left for AmplitudesFromBasis.
  enum class Basis { None, Symmetric, Real, Complex };

  void SizeArrays(int size);
  void BuildGenerator(int size, double** k, double** g);
  void BuildRowGenerator(int size, double** k, double** q);
  void BuildReducedMatrix(int size, double** g, double** reduced);
  // True when every probability of p is positive and every pair of
  // transitions carries equal and opposite fluxes.
  bool HasDetailedBalance(int size, double** k, const double* p);
  // The symmetric form of k and its eigen decomposition: see CalcTimeConstants.
  bool SymmetricDecomposition(int size, double** k, const double* p, double* tausOut, double** R, double** L);
  // Refines the packed eigenvalues lambda of the reduced matrix (in
  // WorkReduced) of k, and the rows of R when R is given.
  void RefineSlowEigenvalues(int size, double** k, double* lambda, double** R);
  // Makes row size-1 of U the stationary vector sqrt(pi) (in rootP_) and the
  // other rows orthogonal to it, with their eigenvalues in lambda.
  void SeparateStationaryVector(int size, double* lambda, double** U);
  // Eigen analysis of k and the factors of its eigenvector matrix, from which
  // AmplitudesFromBasis derives the relaxation from any start distribution.
  // False when no steady state was found; basis_ says what it left.
  bool PrepareEigenBasis(int size, double** k, double* pInf, double* taus);
  void AmplitudesFromBasis(int size, const double* p0, const double* pInf, double** A);
  // Estimate of the absolute error of the sum of exponentials from p0.
  double AmplitudeSumError(const double* p0);
  // True when Amplitudes reproduce p0 at t = 0 and every component's
  // amplitudes sum to 0, both within the time-course tolerance.
  bool ReconstructsStart(const double* p0);
  // NaN coefficients for an autocovariance that cannot be prepared.
  void RefuseAutocovariance(double* rates, double** B, double** C);
  // Replaces each cluster of the computed eigenvalues (Taus, IsReal) of a
  // defective eigenvalue of the reduced matrix (in WorkReduced) by the
  // cluster's mean; true when it did.
  bool MergeDefectiveClusters();
  void StartDirectTimeCourse(const double* p0);
  bool DirectProbabilities(double t, double* p);
  // E = exp(Q t) of rowGenerator_ for the direct time course.
  bool DirectExponential(double t, double** E);
  bool DirectProbabilitiesAt(const double* times, int count, double** P);
  void AmplitudeTableInto(double** M);
  bool SpectralTransitionMatrix(double dt, double** P);
  bool SymmetricTransitionMatrix(double dt, double** P);
  // Sorts the n real eigenvalues lambda of QT (in WorkGenerator) descending.
  bool RealTransitionMatrix(double dt, double* lambda, double** P);
  bool ComplexTransitionMatrix(double dt, double** P);
  bool IsTransitionMatrix(double** P);

  // True when K holds exactly the rates of the last SetRates, whose steady
  // state PInf still is (or whose failure solvedRatesFound_ records).
  bool KStillAsSolved();

  bool steadyStateFound_ = false;
  // Whether QT still holds the rates of the last SetRates, and whether their
  // steady state was found: SetRates sets them; resizing, FreeArrays,
  // IsDefective (a generator of its own) and RestoreSolution (a steady state
  // of its own) clear the first.
  bool solvedRatesKept_ = false;
  bool solvedRatesFound_ = false;
  // Whether the last CalcTimeConstants found the steady state and its eigen
  // data, and whether it went through the symmetric form.
  bool solveOk_ = false;
  bool symmetric_ = false;
  // Whether the spectrum of the last CalcTimeConstants has slow eigenvalues
  // beside fast ones (the refinement was called for).
  bool slowSpectrum_ = false;
  Basis basis_ = Basis::None;
  // Amplitudes holds the relaxation of the last PrepareJump or RestoreSolution.
  bool amplitudesValid_ = false;
  // GetProbabilities propagates directStart_ with exp(Q t).
  bool direct_ = false;
  // The direct time course: start, last time and probabilities reached, and
  // the step exp(Q stepDt_) last used; set by PrepareJump and advanced by
  // GetProbabilities.
  double directLastT_ = 0.0;
  double stepDt_ = 0.0;
  bool stepValid_ = false;
  // The direct time course was started on a slow spectrum and steps with
  // TransitionExponential; set by StartDirectTimeCourse.
  bool directStiff_ = false;
  LazyVector<double> directStart_;
  LazyVector<double> directLast_;
  LazyMatrix<double> directStep_;
  // Row-form generator of K for exp(Q t); written by PrepareJump (direct
  // time course) and CalcTransitionMatrix.
  LazyMatrix<double> rowGenerator_;
  // Square roots of the steady state of the symmetric form; written by
  // CalcTimeConstants and CalcTransitionMatrix in detailed balance.
  LazyVector<double> rootP_;
  // Eigenvalues of the symmetric form, ascending; same writers.
  LazyVector<double> symmetricValues_;
  // Factors of the eigenvector matrix of PrepareEigenBasis (transposed), of
  // CalcTransitionMatrix, CalcSubsetDwellTimes and CalcComplexEigen.
  LuFactors factors_;
  // The steady-state elimination with its work storage: SetRates and CalcTimeConstants.
  StationaryDistribution stationary_;
  // Scratch of one operation at a time: the coefficients of PrepareJump and
  // PrepareAutocovariance, the next probabilities of GetProbabilities, the
  // eigenvalues of CalcTransitionMatrix and of a cluster in GetTimeConstants,
  // the entry distribution of CalcSubsetDwellTimes.
  LazyVector<double> work_;
  // The unit start of PrepareAutocovariance; S phi of CalcSubsetDwellTimes,
  // overwritten by the component weights solved from it.
  LazyVector<double> start_;
  // Component weights of GetProbabilities and CalcAutocovariance (at t1);
  // the exponentials of CalcTransitionMatrix.
  LazyVector<double> weights_;
  // The component weights and the probabilities of a block of times;
  // written by GetProbabilitiesAt.
  std::vector<double> blockWeights_;
  std::vector<double> blockRows_;
  // exp(Q H) for the spacing H of a block of times of a direct time course;
  // written by GetProbabilitiesAt.
  LazyMatrix<double> blockStep_;
  // Component weights of CalcAutocovariance at t2 and at t1 + t2; the
  // eigenvalue conditions of a cluster in GetTimeConstants.
  LazyVector<double> weights2_;
  LazyVector<double> weights12_;
  // Complex coefficients of PrepareJump and PrepareAutocovariance; complex
  // component weights, then amplitudes, of CalcSubsetDwellTimes.
  LazyVector<complex> workC_;
  // Complex eigenvalues of CalcTransitionMatrix, CalcSubsetDwellTimes and of
  // a cluster in GetTimeConstants.
  LazyVector<complex> valuesC_;
  // Real flags of the complex eigen analysis of CalcTransitionMatrix and of
  // a cluster in GetTimeConstants.
  LazyVector<bool> flags_;
  // Real flags of the components of the last PrepareAutocovariance, read by
  // CalcAutocovariance.
  LazyVector<bool> acovIsReal_;
  // Pivot positions of NullSpace; the selected states of CalcSubsetDwellTimes;
  // the groups of a cluster in GetTimeConstants.
  LazyVector<int> indices_;
  // Amplitude table from p0, and the current components from each unit
  // start: work of PrepareAutocovariance.
  LazyMatrix<double> acovStart_;
  LazyMatrix<double> acovFromState_;
};

// C = A B for A rows x inner and B inner x cols; nothing when a size is below 1.
void MultiplyMatrices(double** C, double** A, double** B, int rows, int inner, int cols);
