/*
 * Evaluates an expression tree and walks it to copy, check or display it. Eval bundles the
 * caller's arrays into one context and passes it down the recursive Evaluate, which reads
 * references through range-checked helpers. A call of a user function swaps the node being
 * evaluated for that function's body. A cycle found on the way is recorded in the context and
 * turns the whole result into 0.
 */
#include "core/expr/FunctionNode.h"

#include <charconv>
#include <string>

#include "core/util/Alert.h"

namespace {
// Holds views and a reference, no copies, so the arrays and R must outlive the evaluation. Once
// set, cycle stays set for the rest of it.
struct EvalContext {
  std::span<const double> A;
  std::span<const double> P;
  std::span<const double> W;
  std::span<const FunctionEntry> FUNC;
  const RateMatrixRef& R;
  bool cycle = false;
};

double At(std::span<const double> values, std::int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0;
}

double RateAt(const RateMatrixRef& R, std::int32_t i, std::int32_t j) {
  if (R.Rows == nullptr || i < 0 || i >= R.NRows || j < 0 || j >= R.NColumns) return 0.0;
  return R.Rows[i][j];
}

// Nested calls on one path beyond which no further user function is entered.
// A compiled tree is at most FunctionParser::MaxNesting tall, so this bounds
// the stack also for functions whose bodies are tall.
constexpr int kMaxCallLevel = 10000;

// A user function's body replaces the calling node within the same loop, so
// only the arguments cost a nested call. depth counts the bodies entered on
// the current path, level the nested calls.
double Evaluate(const FunctionNode* node, double x, EvalContext& c, int depth, int level) {
  for (;;) {
    if (node == nullptr) return 0.0;
    switch (node->Kind) {
      case FunctionNode::KindConstant:
        return node->Value;
      case FunctionNode::KindArgument:
        return x;
      case FunctionNode::KindParameter:
        return At(c.A, node->Index);
      case FunctionNode::KindUnary: {
        const double value = Evaluate(node->Left.get(), x, c, depth, level + 1);
        return node->Unary != nullptr ? node->Unary(value) : 0.0;
      }
      case FunctionNode::KindBinary: {
        // The right operand is evaluated first, yet the function still receives left before right:
        // for 5-3 it gets 5, then 3.
        const double right = Evaluate(node->Right.get(), x, c, depth, level + 1);
        const double left = Evaluate(node->Left.get(), x, c, depth, level + 1);
        return node->Binary != nullptr ? node->Binary(left, right) : 0.0;
      }
      case FunctionNode::KindVariable:
        return At(c.W, node->Index);
      case FunctionNode::KindUserFunction: {
        // The argument belongs to the caller, so it is computed with the caller's x before x is
        // replaced below.
        const double argument = Evaluate(node->Left.get(), x, c, depth, level + 1);
        // Once a cycle is known, no further body is entered. Without this, a body such as
        // FUNC[0](X)+FUNC[0](X) would double the work at each of up to 256 depths.
        if (c.cycle || node->Index < 0 || static_cast<std::size_t>(node->Index) >= c.FUNC.size()) return 0.0;
        const FunctionNode* body = c.FUNC[node->Index].Tree.get();
        if (body == nullptr) return 0.0;
        // depth is this call's own copy, so bodies entered by one operand do not count against the
        // other. The 256th body on a path is still evaluated; the 257th sets cycle.
        if (++depth > FunctionNode::MaxFunctionDepth || level > kMaxCallLevel) {
          c.cycle = true;
          return 0.0;
        }
        node = body;
        x = argument;
        continue;
      }
      case FunctionNode::KindProbability:
        return At(c.P, node->Index);
      case FunctionNode::KindRate:
        return RateAt(c.R, node->Index, node->Index2);
      default:
        return 0.0;
    }
  }
}

std::string ValueText(double value) {
  char buffer[32];
  // Six significant digits, so 0.1234567 becomes 0.123457. to_chars writes no terminating zero,
  // hence the string is built from the pointer range.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}
}  // namespace

double FunctionNode::Eval(double x, std::span<const double> A, std::span<const double> P,
                          std::span<const double> W, std::span<const FunctionEntry> FUNC,
                          const RateMatrixRef& R) const {
  EvalContext context{A, P, W, FUNC, R};
  const double value = Evaluate(this, x, context, 0, 0);
  // The 0 from the cut-off may have gone through further operations, as in 1+FUNC[0](X), so value
  // means nothing after a cycle and is dropped.
  return context.cycle ? 0.0 : value;
}

void FunctionNode::CopyTo(FunctionNode* target) const {
  target->Kind = Kind;
  target->Value = Value;
  target->Index = Index;
  target->Index2 = Index2;
  target->Unary = Unary;
  target->Binary = Binary;
  // A child missing here does not reset target's, so a target that already had children could keep
  // stale ones.
  if (Left != nullptr) {
    target->Left = std::make_unique<FunctionNode>();
    Left->CopyTo(target->Left.get());
  }
  if (Right != nullptr) {
    target->Right = std::make_unique<FunctionNode>();
    Right->CopyTo(target->Right.get());
  }
}

int FunctionNode::CheckReferences(std::span<const int> valid, int limit) const {
  const auto inLimit = [limit](std::int32_t i) { return i >= 0 && i < limit; };
  switch (Kind) {
    case KindConstant:
    case KindArgument:
    case KindParameter:
    case KindRate:
      // These pass whatever their index; Eval reads a parameter or rate out of range as 0.
      return 2;
    case KindProbability:
      return Index >= 0 ? 2 : 0;
    case KindVariable:
      // With limit 5 and valid {1, 0, 1}, W[2] passes, W[1] fails on its flag and W[3] fails
      // because valid ends before it.
      return inLimit(Index) && static_cast<std::size_t>(Index) < valid.size() && valid[Index] != 0 ? 2 : 0;
    case KindUserFunction:
      if (!inLimit(Index)) return 0;
      return Left != nullptr ? Left->CheckReferences(valid, limit) : 0;
    case KindUnary:
      return Left != nullptr ? Left->CheckReferences(valid, limit) : 0;
    case KindBinary:
      if (Left == nullptr || Left->CheckReferences(valid, limit) == 0) return 0;
      if (Right == nullptr || Right->CheckReferences(valid, limit) == 0) return 0;
      return 2;
    default:
      return 0;
  }
}

bool FunctionNode::NeedsBrackets() const { return Kind == KindBinary && Binary != MultiplyFunction; }

std::string FunctionNode::UnaryName() const {
  // Found by function address, so entries sharing a function would all show the first one's name.
  for (const UnaryTableEntry& entry : UnaryFunctionTable())
    if (entry.Function == Unary) return entry.DisplayName;
  return "";
}

std::string FunctionNode::BinaryName() const {
  for (const BinaryTableEntry& entry : BinaryFunctionTable())
    if (entry.Function == Binary) return entry.DisplayName;
  return "";
}

void FunctionNode::ShowTree(int level) const {
  std::string text = "level " + std::to_string(level) + "; ";
  switch (Kind) {
    case KindConstant:
      text += "value = " + ValueText(Value);
      break;
    case KindArgument:
      text += "x ";
      break;
    case KindParameter:
      text += "a[" + std::to_string(Index) + "]";
      break;
    case KindUnary:
      text += "unary func: " + UnaryName() + ". Follows argument";
      break;
    case KindBinary:
      text += "binary func: " + BinaryName() + ". Follows argument1, then 2";
      break;
    case KindVariable:
      text += "w[" + std::to_string(Index) + "]";
      break;
    case KindUserFunction:
      text += "func[" + std::to_string(Index) + "]; follows arg";
      break;
    case KindProbability:
      text += "p[" + std::to_string(Index) + "]";
      break;
    case KindRate:
      text += "r[" + std::to_string(Index) + "][" + std::to_string(Index2) + "]";
      break;
    default:
      text += "ERROR";
      break;
  }
  Alert(text);
  if (Left != nullptr) Left->ShowTree(level + 1);
  if (Right != nullptr) Right->ShowTree(level + 1);
}
