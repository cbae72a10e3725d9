#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/expr/FunctionNode.h"

// Expression trees laid out one after another as postfix programs in one
// array, so that evaluating many small expressions (the rates of a large
// model) walks contiguous memory instead of a tree per expression. A program
// performs the same operations on the same operands as FunctionNode::Eval,
// so its value is bit for bit the tree's. Only trees of constants, the
// argument, parameters, variables and one- and two-argument functions are
// taken; the others stay with their trees.
//
// EvalAll evaluates every program at one argument and computes a subtree
// that occurs in several programs (or twice in one) once: the functions are
// pure, so its value is the same wherever it occurs.
class ExpressionTape {
 public:
  void Clear();
  // Appends tree's program and returns its number, or -1 when the tree is
  // empty or uses a node the tape does not take.
  int Append(const FunctionNode* tree);
  // The value of program number at argument x with parameters A and
  // variables W, as FunctionNode::Eval gives it.
  double Eval(int program, double x, std::span<const double> A, std::span<const double> W) const;
  // The values of all programs at argument x, element k for program k, each
  // as Eval gives it; valid until the next EvalAll, Append or Clear.
  std::span<const double> EvalAll(double x, std::span<const double> A, std::span<const double> W);

 private:
  struct Op {
    std::int32_t Kind = 0;
    std::int32_t Index = 0;
    double Value = 0.0;
    UnaryFunction Unary = nullptr;
    BinaryFunction Binary = nullptr;
    // EvalAll only: the slot that receives this operation's result, or -1.
    std::int32_t Store = -1;
    // EvalAll only: where this operation starts a subtree already computed,
    // the slot that holds its value (else -1) and the operation after it.
    std::int32_t Load = -1;
    std::int32_t Resume = 0;
  };
  // A subtree by its node's kind, payload and the numbers of its operands.
  using SubtreeKey = std::tuple<std::int32_t, std::uint64_t, std::uintptr_t, int, int>;
  struct SubtreeHash {
    std::size_t operator()(const SubtreeKey& key) const;
  };
  // The values a program keeps on its stack at most; taller trees stay trees.
  static constexpr int kMaxStack = 32;

  // Whether every node of the tree can be taken, node's value lying at
  // stack depth depth.
  static bool Takes(const FunctionNode* node, int depth);
  // The number of node's subtree, equal for equal subtrees; appends the
  // numbers of the subtree's nodes to treeNumbers_ in the order Emit visits them.
  int Number(const FunctionNode* node);
  // Appends node's postfix program; sharing says whether a subtree seen
  // before is marked for EvalAll to load instead of computing it again.
  void Emit(const FunctionNode* node, bool sharing);
  // The slot that keeps the value of the operation at position at.
  std::int32_t SlotOf(std::size_t at);
  // The result of one operation on the stack whose top is top.
  static void Step(const Op& op, double* stack, int& top, double x, std::span<const double> A,
                   std::span<const double> W);

  // The programs back to back; Clear and Append change it.
  std::vector<Op> ops_;
  // Where each program starts in ops_, one past the last at the end.
  std::vector<std::int32_t> starts_{0};
  // Subtree numbers by key, and for each number the position in ops_ of the
  // last operation of its first occurrence; Clear empties them.
  std::unordered_map<SubtreeKey, int, SubtreeHash> numbers_;
  std::vector<std::int64_t> firstAt_;
  // The numbers of the nodes of the tree that Append is taking, and the next
  // one that Emit reads.
  std::vector<int> treeNumbers_;
  std::size_t nextNumber_ = 0;
  // The shared values during EvalAll, one per slot that Append handed out.
  std::vector<double> slots_;
  // The results of the last EvalAll, one per program.
  std::vector<double> values_;
};
