#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/expr/FunctionEntry.h"
#include "core/expr/FunctionTable.h"

// The rate matrix an expression may read as R[i][j]: rows of doubles. A
// default-constructed one stands for "no rate matrix".
struct RateMatrixRef {
  const double* const* Rows = nullptr;
  int NRows = 0;
  int NColumns = 0;

  RateMatrixRef() = default;
  RateMatrixRef(const double* const* rows, int nRows, int nColumns)
      : Rows(rows), NRows(nRows), NColumns(nColumns) {}
};

// A node of a compiled expression. A node owns its children, so releasing a
// node releases its subtree.
class FunctionNode {
 public:
  enum : std::int32_t {
    KindConstant = 0,
    KindArgument = 1,
    KindParameter = 2,
    KindUnary = 3,
    KindBinary = 4,
    KindVariable = 5,
    KindUserFunction = 6,
    KindProbability = 7,
    KindRate = 8,
  };

  // User functions entered within one evaluation path beyond this depth, or
  // beyond a bound on the nested calls, mean the functions call each other in
  // a cycle; the evaluation then gives 0.
  static constexpr int MaxFunctionDepth = 256;

  std::int32_t Kind = KindConstant;
  double Value = 0.0;
  std::int32_t Index = 0;
  std::int32_t Index2 = 0;
  UnaryFunction Unary = nullptr;
  BinaryFunction Binary = nullptr;
  std::unique_ptr<FunctionNode> Left;
  std::unique_ptr<FunctionNode> Right;

  FunctionNode() = default;
  ~FunctionNode() = default;
  FunctionNode(const FunctionNode&) = delete;
  FunctionNode& operator=(const FunctionNode&) = delete;

  // The value at argument x. A, P and W are the parameters, probabilities and
  // variables, FUNC the user functions, R the rate matrix; P and R may be
  // empty. A reference outside the supplied arrays, a FUNC[i] without a tree
  // and a cycle of user functions give 0. Reads only; allocates nothing.
  double Eval(double x, std::span<const double> A, std::span<const double> P, std::span<const double> W,
              std::span<const FunctionEntry> FUNC, const RateMatrixRef& R = {}) const;

  // Makes target, a new node without children, a deep copy of this subtree.
  void CopyTo(FunctionNode* target) const;

  // 2 when every W and FUNC index lies in [0, limit) (W also flagged in
  // valid) and no P index is negative; else 0.
  int CheckReferences(std::span<const int> valid, int limit) const;

  // True for a binary operator other than the multiplication.
  bool NeedsBrackets() const;

  // One "Alert" box per node, the node first, then Left, then Right.
  void ShowTree(int level) const;
  // The display names of the node's function entries ("" when none).
  std::string UnaryName() const;
  std::string BinaryName() const;
};
