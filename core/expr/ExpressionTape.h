#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/expr/FunctionNode.h"

// Expression trees laid out one after another as postfix programs in one
// array, so that evaluating many small expressions (the rates of a large
// model) walks contiguous memory instead of a tree per expression. A program
// performs the same operations on the same operands as FunctionNode::Eval,
// so its value is bit for bit the tree's. Only trees of constants, the
// argument, parameters, variables and one- and two-argument functions are
// taken; the others stay with their trees.
class ExpressionTape {
 public:
  void Clear();
  // Appends tree's program and returns its number, or -1 when the tree is
  // empty or uses a node the tape does not take.
  int Append(const FunctionNode* tree);
  // The value of program number at argument x with parameters A and
  // variables W, as FunctionNode::Eval gives it.
  double Eval(int program, double x, std::span<const double> A, std::span<const double> W) const;

 private:
  struct Op {
    std::int32_t Kind = 0;
    std::int32_t Index = 0;
    double Value = 0.0;
    UnaryFunction Unary = nullptr;
    BinaryFunction Binary = nullptr;
  };
  // The values a program keeps on its stack at most; taller trees stay trees.
  static constexpr int kMaxStack = 32;

  // Appends node's postfix program; false when a node cannot be taken.
  // height tracks the stack depth the program reaches.
  bool Emit(const FunctionNode* node, int depth, int* height);

  // The programs back to back; Clear and Append change it.
  std::vector<Op> ops_;
  // Where each program starts in ops_, one past the last at the end.
  std::vector<std::int32_t> starts_{0};
};
