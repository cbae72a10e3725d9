/*
 * Turns expression trees into one flat postfix tape run by a small stack machine, so that repeated
 * subtrees can be computed once. Append checks a tree, numbers its subtrees by content and then
 * emits the operations; the numbers outlive the tree, so sharing reaches across programs. EvalAll
 * runs the programs in order and reuses stored results, while Eval runs one program in full
 * without them. Functions must give the same result for the same arguments, since a reused subtree
 * is not called again.
 */
#include "core/expr/ExpressionTape.h"

#include <bit>
#include <cassert>

namespace {

// An index outside the given values, negative ones included, reads as 0.
double At(std::span<const double> values, std::int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0;
}

bool IsLeaf(const FunctionNode* node) {
  return node->Kind != FunctionNode::KindUnary && node->Kind != FunctionNode::KindBinary;
}

}  // namespace

void ExpressionTape::Clear() {
  ops_.clear();
  // Program i covers starts_[i] up to starts_[i + 1], so even an empty tape needs the leading 0.
  starts_.assign(1, 0);
  numbers_.clear();
  firstAt_.clear();
  slots_.clear();
  values_.clear();
}

// depth is the stack height at which the node's result will lie. (a+b)+c needs a height of 3,
// a+(b+c) only 2. Passing this check also assures Number and Emit of non-null children, which they
// do not test.
bool ExpressionTape::Takes(const FunctionNode* node, int depth) {
  if (node == nullptr || depth > kMaxStack) return false;
  switch (node->Kind) {
    case FunctionNode::KindConstant:
    case FunctionNode::KindArgument:
    case FunctionNode::KindParameter:
    case FunctionNode::KindVariable:
      return true;
    case FunctionNode::KindUnary:
      return Takes(node->Left.get(), depth);
    case FunctionNode::KindBinary:
      // The tree evaluates the right operand first; the left one then lies on top.
      return Takes(node->Right.get(), depth) && Takes(node->Left.get(), depth + 1);
    default:
      return false;
  }
}

std::size_t ExpressionTape::SubtreeHash::operator()(const SubtreeKey& key) const {
  // Each field folded in by a multiply with an odd 64-bit constant.
  constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15ULL;
  const auto [kind, payload, function, left, right] = key;
  std::uint64_t h = static_cast<std::uint64_t>(kind);
  for (const std::uint64_t field : {payload, static_cast<std::uint64_t>(function),
                                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(left)),
                                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(right))})
    h = (h ^ field) * kMix;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

int ExpressionTape::Number(const FunctionNode* node) {
  // The place is taken before the children, and right goes before left, so treeNumbers_ comes out
  // in the order in which Emit visits the nodes. On a cleared tape x*x + x*x gives 2, 1, 0, 0, 1,
  // 0, 0.
  const std::size_t at = treeNumbers_.size();
  treeNumbers_.push_back(-1);
  std::uint64_t payload = 0;
  std::uintptr_t function = 0;
  int left = -1;
  int right = -1;
  switch (node->Kind) {
    case FunctionNode::KindConstant:
      // Constants are compared by their bits, so 0.0 and -0.0 stay apart.
      payload = std::bit_cast<std::uint64_t>(node->Value);
      break;
    case FunctionNode::KindParameter:
    case FunctionNode::KindVariable:
      payload = static_cast<std::uint64_t>(static_cast<std::int64_t>(node->Index));
      break;
    case FunctionNode::KindUnary:
      function = std::bit_cast<std::uintptr_t>(node->Unary);
      left = Number(node->Left.get());
      break;
    case FunctionNode::KindBinary:
      function = std::bit_cast<std::uintptr_t>(node->Binary);
      right = Number(node->Right.get());
      left = Number(node->Left.get());
      break;
    default:
      break;
  }
  const auto [entry, added] =
      numbers_.try_emplace({node->Kind, payload, function, left, right}, static_cast<int>(firstAt_.size()));
  if (added) firstAt_.push_back(-1);
  treeNumbers_[at] = entry->second;
  return entry->second;
}

// The slot is made at the first reuse, so a result that is needed once costs no store.
std::int32_t ExpressionTape::SlotOf(std::size_t at) {
  if (ops_[at].Store < 0) {
    ops_[at].Store = static_cast<std::int32_t>(slots_.size());
    slots_.push_back(0.0);
  }
  return ops_[at].Store;
}

void ExpressionTape::Emit(const FunctionNode* node, bool sharing) {
  const int id = treeNumbers_[nextNumber_++];
  const std::size_t begin = ops_.size();
  const bool loaded = sharing && !IsLeaf(node) && firstAt_[id] >= 0;
  // Inside a subtree that EvalAll loads nothing is marked.
  const bool inner = sharing && !loaded;
  Op op;
  op.Kind = node->Kind;
  switch (node->Kind) {
    case FunctionNode::KindConstant:
      op.Value = node->Value;
      break;
    case FunctionNode::KindParameter:
    case FunctionNode::KindVariable:
      op.Index = node->Index;
      break;
    case FunctionNode::KindUnary:
      Emit(node->Left.get(), inner);
      op.Unary = node->Unary;
      break;
    case FunctionNode::KindBinary:
      Emit(node->Right.get(), inner);
      Emit(node->Left.get(), inner);
      op.Binary = node->Binary;
      break;
    default:
      break;
  }
  ops_.push_back(op);
  // The copy is still emitted in full for Eval, and its first operation tells EvalAll to load the
  // result and jump past it. In x*x + x*x operation 2 stores, operation 3 loads and resumes at 6,
  // the addition.
  if (loaded) {
    const std::int32_t slot = SlotOf(static_cast<std::size_t>(firstAt_[id]));
    ops_[begin].Load = slot;
    ops_[begin].Resume = static_cast<std::int32_t>(ops_.size());
  } else if (sharing && !IsLeaf(node) && firstAt_[id] < 0) {
    // The operation just added is the root of the subtree, which leaves the result on top of the
    // stack. Subtrees inside a loaded copy are not registered, since EvalAll skips them and their
    // slots would stay unfilled.
    firstAt_[id] = static_cast<std::int64_t>(ops_.size()) - 1;
  }
}

// Returns the index of the new program, or -1 with the tape unchanged when the tree is not taken.
int ExpressionTape::Append(const FunctionNode* tree) {
  if (!Takes(tree, 1)) return -1;
  treeNumbers_.clear();
  nextNumber_ = 0;
  Number(tree);
  Emit(tree, true);
  starts_.push_back(static_cast<std::int32_t>(ops_.size()));
  return static_cast<int>(starts_.size()) - 2;
}

void ExpressionTape::Step(const Op& op, double* stack, int& top, double x, std::span<const double> A,
                          std::span<const double> W) {
  switch (op.Kind) {
    case FunctionNode::KindConstant:
      stack[++top] = op.Value;
      break;
    case FunctionNode::KindArgument:
      stack[++top] = x;
      break;
    case FunctionNode::KindParameter:
      stack[++top] = At(A, op.Index);
      break;
    case FunctionNode::KindVariable:
      stack[++top] = At(W, op.Index);
      break;
    case FunctionNode::KindUnary:
      stack[top] = op.Unary != nullptr ? op.Unary(stack[top]) : 0.0;
      break;
    default: {
      // The left operand was emitted last and lies on top: 7 - 2 finds 7 above 2 and leaves 5 in
      // the place of the 2.
      const double left = stack[top--];
      stack[top] = op.Binary != nullptr ? op.Binary(left, stack[top]) : 0.0;
      break;
    }
  }
}

double ExpressionTape::Eval(int program, double x, std::span<const double> A, std::span<const double> W) const {
  assert(program >= 0 && program + 1 < static_cast<int>(starts_.size()));
  double stack[kMaxStack + 1];
  int top = -1;
  const Op* op = ops_.data() + starts_[program];
  const Op* end = ops_.data() + starts_[program + 1];
  for (; op != end; ++op) Step(*op, stack, top, x, A, W);
  return stack[top];
}

// The result views values_, so the next call overwrites it. Running the programs in tape order
// fills a slot before it is loaded.
std::span<const double> ExpressionTape::EvalAll(double x, std::span<const double> A, std::span<const double> W) {
  const int programs = static_cast<int>(starts_.size()) - 1;
  values_.resize(static_cast<std::size_t>(programs));
  double stack[kMaxStack + 1];
  for (int program = 0; program < programs; ++program) {
    int top = -1;
    for (std::int32_t at = starts_[program]; at < starts_[program + 1];) {
      const Op& op = ops_[static_cast<std::size_t>(at)];
      if (op.Load >= 0) {
        stack[++top] = slots_[static_cast<std::size_t>(op.Load)];
        at = op.Resume;
        continue;
      }
      Step(op, stack, top, x, A, W);
      if (op.Store >= 0) slots_[static_cast<std::size_t>(op.Store)] = stack[top];
      ++at;
    }
    values_[static_cast<std::size_t>(program)] = stack[top];
  }
  return values_;
}
