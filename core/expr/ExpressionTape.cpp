#include "core/expr/ExpressionTape.h"

#include <algorithm>
#include <cassert>

namespace {

double At(std::span<const double> values, std::int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0;
}

}  // namespace

void ExpressionTape::Clear() {
  ops_.clear();
  starts_.assign(1, 0);
}

bool ExpressionTape::Emit(const FunctionNode* node, int depth, int* height) {
  if (node == nullptr || depth > kMaxStack) return false;
  *height = std::max(*height, depth);
  Op op;
  op.Kind = node->Kind;
  switch (node->Kind) {
    case FunctionNode::KindConstant:
      op.Value = node->Value;
      break;
    case FunctionNode::KindArgument:
      break;
    case FunctionNode::KindParameter:
    case FunctionNode::KindVariable:
      op.Index = node->Index;
      break;
    case FunctionNode::KindUnary:
      if (!Emit(node->Left.get(), depth, height)) return false;
      op.Unary = node->Unary;
      break;
    case FunctionNode::KindBinary:
      // The tree evaluates the right operand first; the left one then lies on top.
      if (!Emit(node->Right.get(), depth, height) || !Emit(node->Left.get(), depth + 1, height)) return false;
      op.Binary = node->Binary;
      break;
    default:
      return false;
  }
  ops_.push_back(op);
  return true;
}

int ExpressionTape::Append(const FunctionNode* tree) {
  const std::size_t start = ops_.size();
  int height = 0;
  if (!Emit(tree, 1, &height)) {
    ops_.resize(start);
    return -1;
  }
  starts_.push_back(static_cast<std::int32_t>(ops_.size()));
  return static_cast<int>(starts_.size()) - 2;
}

double ExpressionTape::Eval(int program, double x, std::span<const double> A, std::span<const double> W) const {
  assert(program >= 0 && program + 1 < static_cast<int>(starts_.size()));
  double stack[kMaxStack + 1];
  int top = -1;
  const Op* op = ops_.data() + starts_[program];
  const Op* end = ops_.data() + starts_[program + 1];
  for (; op != end; ++op) {
    switch (op->Kind) {
      case FunctionNode::KindConstant:
        stack[++top] = op->Value;
        break;
      case FunctionNode::KindArgument:
        stack[++top] = x;
        break;
      case FunctionNode::KindParameter:
        stack[++top] = At(A, op->Index);
        break;
      case FunctionNode::KindVariable:
        stack[++top] = At(W, op->Index);
        break;
      case FunctionNode::KindUnary:
        stack[top] = op->Unary != nullptr ? op->Unary(stack[top]) : 0.0;
        break;
      default: {
        const double left = stack[top--];
        stack[top] = op->Binary != nullptr ? op->Binary(left, stack[top]) : 0.0;
        break;
      }
    }
  }
  return stack[top];
}
