#pragma once

#include <memory>

#include "core/util/LinearAlgebra.h"

// The LU factors of a square real or complex matrix (ALGLIB, partial
// pivoting), kept for repeated solves in place of an inverse. The storage
// grows to the largest order seen and is reused.
class LuFactors {
 public:
  LuFactors();
  ~LuFactors();
  LuFactors(const LuFactors&) = delete;
  LuFactors& operator=(const LuFactors&) = delete;

  // Factors the n x n matrix A, or its transpose when transposed. False,
  // leaving nothing factored, when an entry is not finite or A is singular to
  // rounding: a pivot at most n * epsilon times the largest entry of A.
  bool Factor(double** A, int n, bool transposed);
  bool Factor(complex** A, int n, bool transposed);
  // Estimate of the reciprocal of the 1-norm condition number of the
  // factored matrix, made on the first call after Factor; 0 when nothing is
  // factored.
  double ReciprocalCondition();
  int Order() const;
  // Overwrites b (n entries) with x of A x = b; the factors must be of the
  // same kind as b.
  void Solve(double* b);
  void Solve(complex* b);
  // Overwrites the n x cols matrix B (rows B[0..n-1]) with X of A X = B.
  void Solve(double** B, int cols);
  void Solve(complex** B, int cols);

 private:
  struct Storage;
  std::unique_ptr<Storage> storage_;
};
