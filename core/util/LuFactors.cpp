/*
 * Copies a caller's matrix into solver arrays, factors it there and solves from the stored factors
 * as often as asked. Factor must have returned true before a Solve of the same element type; kind
 * records which type the factors have, and the asserts in Solve check it. Each Solve copies its
 * right-hand side in, lets the solver replace it with the solution and copies that back over the
 * caller's data. The caller's matrix is only read, so it may change or go once Factor returns.
 */
#include "core/util/LuFactors.h"

#include <cassert>
#include <cmath>
#include <limits>

#include <linalg.h>
#include <solvers.h>

struct LuFactors::Storage {
  // n and the factor arrays mean something only while kind is not None.
  enum class Kind { None, Real, Complex };
  Kind kind = Kind::None;
  int n = 0;
  // The condition estimate of the factors; negative until asked for after Factor.
  double rcond = -1.0;
  // The factors of the last Factor call, in the solver's packed form.
  alglib::real_2d_array real;
  alglib::complex_2d_array complexFactors;
  // Shared by both element types, so a new Factor of either kind ends the use of the earlier
  // factors.
  alglib::integer_1d_array pivots;
  // Right-hand sides handed to the solver.
  alglib::real_1d_array realRhs;
  alglib::complex_1d_array complexRhs;
  alglib::real_2d_array realBlock;
  alglib::complex_2d_array complexBlock;
};

namespace {

// Arrays may stay larger than the present problem, which is why the order is passed to every
// solver call. Resizing drops the old contents, so callers fill the array afterwards.
template <typename Array>
void Reserve2d(Array& a, int rows, int cols) {
  if (a.rows() < rows || a.cols() < cols) a.setlength(rows, cols);
}

template <typename Array>
void Reserve1d(Array& a, int n) {
  if (a.length() < n) a.setlength(n);
}

bool IsFinite(const complex& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }
bool IsFinite(double x) { return std::isfinite(x); }

double Magnitude(const alglib::complex& z) { return std::hypot(z.x, z.y); }
double Magnitude(double x) { return std::fabs(x); }

// True when every pivot on the diagonal of the packed factors exceeds n
// epsilon times the largest entry of the matrix.
template <typename Array>
bool PivotsHold(const Array& factors, int n, double largest) {
  // The bound scales with the matrix, so its size alone does not decide the verdict. For rows 1 2
  // and 2 4 elimination leaves a second pivot of 0, below the bound of about 1.8e-15; a zero
  // matrix fails too, since 0 is not greater than 0.
  const double floor = n * std::numeric_limits<double>::epsilon() * largest;
  for (int i = 0; i < n; ++i) {
    const double pivot = Magnitude(factors[i][i]);
    // Written as a negated comparison so that a NaN pivot is refused as well.
    if (!(pivot > floor) || !std::isfinite(pivot)) return false;
  }
  return true;
}

}  // namespace

LuFactors::LuFactors() : storage_(std::make_unique<Storage>()) {}

LuFactors::~LuFactors() = default;

bool LuFactors::Factor(double** A, int n, bool transposed) {
  assert(n >= 1 && A != nullptr);
  Storage& s = *storage_;
  // Cleared first, so that either early return below leaves nothing factored, whatever an earlier
  // call had stored.
  s.kind = Storage::Kind::None;
  Reserve2d(s.real, n, n);
  // Gathered during the copy, because rmatrixlu overwrites s.real with the factors.
  double largest = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double v = transposed ? A[j][i] : A[i][j];
      if (!IsFinite(v)) return false;
      s.real[i][j] = v;
      largest = std::fmax(largest, Magnitude(v));
    }
  alglib::rmatrixlu(s.real, n, n, s.pivots);
  if (!PivotsHold(s.real, n, largest)) return false;
  s.kind = Storage::Kind::Real;
  s.n = n;
  s.rcond = -1.0;
  return true;
}

bool LuFactors::Factor(complex** A, int n, bool transposed) {
  assert(n >= 1 && A != nullptr);
  Storage& s = *storage_;
  s.kind = Storage::Kind::None;
  Reserve2d(s.complexFactors, n, n);
  double largest = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // With transposed, a later Solve gives x of the transposed system.
      const complex v = transposed ? A[j][i] : A[i][j];
      if (!IsFinite(v)) return false;
      s.complexFactors[i][j] = alglib::complex(v.real(), v.imag());
      largest = std::fmax(largest, std::abs(v));
    }
  alglib::cmatrixlu(s.complexFactors, n, n, s.pivots);
  if (!PivotsHold(s.complexFactors, n, largest)) return false;
  s.kind = Storage::Kind::Complex;
  s.n = n;
  s.rcond = -1.0;
  return true;
}

double LuFactors::ReciprocalCondition() {
  Storage& s = *storage_;
  if (s.kind == Storage::Kind::None) return 0.0;
  if (s.rcond < 0.0)
    s.rcond = s.kind == Storage::Kind::Real ? alglib::rmatrixlurcond1(s.real, s.n)
                                            : alglib::cmatrixlurcond1(s.complexFactors, s.n);
  return s.rcond;
}

int LuFactors::Order() const { return storage_->kind == Storage::Kind::None ? 0 : storage_->n; }

void LuFactors::Solve(double* b) {
  Storage& s = *storage_;
  assert(s.kind == Storage::Kind::Real && b != nullptr);
  Reserve1d(s.realRhs, s.n);
  for (int i = 0; i < s.n; ++i) s.realRhs[i] = b[i];
  alglib::ae_int_t info = 0;
  alglib::rmatrixlusolvefast(s.real, s.pivots, s.n, s.realRhs, info);
  for (int i = 0; i < s.n; ++i) b[i] = s.realRhs[i];
}

void LuFactors::Solve(complex* b) {
  Storage& s = *storage_;
  assert(s.kind == Storage::Kind::Complex && b != nullptr);
  Reserve1d(s.complexRhs, s.n);
  for (int i = 0; i < s.n; ++i) s.complexRhs[i] = alglib::complex(b[i].real(), b[i].imag());
  alglib::ae_int_t info = 0;
  alglib::cmatrixlusolvefast(s.complexFactors, s.pivots, s.n, s.complexRhs, info);
  for (int i = 0; i < s.n; ++i) b[i] = complex(s.complexRhs[i].x, s.complexRhs[i].y);
}

void LuFactors::Solve(double** B, int cols) {
  Storage& s = *storage_;
  assert(s.kind == Storage::Kind::Real && B != nullptr && cols >= 1);
  Reserve2d(s.realBlock, s.n, cols);
  // Copied entry by entry, since the rows of B are separate pointers and the solver takes one
  // block.
  for (int i = 0; i < s.n; ++i)
    for (int j = 0; j < cols; ++j) s.realBlock[i][j] = B[i][j];
  alglib::ae_int_t info = 0;
  alglib::rmatrixlusolvemfast(s.real, s.pivots, s.n, s.realBlock, cols, info);
  for (int i = 0; i < s.n; ++i)
    for (int j = 0; j < cols; ++j) B[i][j] = s.realBlock[i][j];
}

void LuFactors::Solve(complex** B, int cols) {
  Storage& s = *storage_;
  assert(s.kind == Storage::Kind::Complex && B != nullptr && cols >= 1);
  Reserve2d(s.complexBlock, s.n, cols);
  for (int i = 0; i < s.n; ++i)
    for (int j = 0; j < cols; ++j) s.complexBlock[i][j] = alglib::complex(B[i][j].real(), B[i][j].imag());
  alglib::ae_int_t info = 0;
  alglib::cmatrixlusolvemfast(s.complexFactors, s.pivots, s.n, s.complexBlock, cols, info);
  for (int i = 0; i < s.n; ++i)
    for (int j = 0; j < cols; ++j) B[i][j] = complex(s.complexBlock[i][j].x, s.complexBlock[i][j].y);
}
