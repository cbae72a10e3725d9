#include "core/expr/FunctionCost.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "core/expr/FunctionNode.h"

namespace {

// Counts beyond this are all the same: too costly.
constexpr double kCap = 2.0 * kMaxFunctionCost;

enum class Visit { New, Open, Done };

struct Counter {
  std::span<const FunctionEntry> functions;
  std::span<double> costs;
  std::vector<Visit> visits;
  std::vector<double> sizes;

  const FunctionNode* Body(int f) const {
    return f >= 0 && static_cast<std::size_t>(f) < functions.size() ? functions[f].Tree.get() : nullptr;
  }
};

double TreeSize(const FunctionNode* node) {
  return node ? 1.0 + TreeSize(node->Left.get()) + TreeSize(node->Right.get()) : 0.0;
}

// The functions called in a tree, in order, repeats included.
void CollectCalls(const FunctionNode* node, std::vector<int>& calls) {
  if (!node) return;
  if (node->Kind == FunctionNode::KindUserFunction) calls.push_back(node->Index);
  CollectCalls(node->Left.get(), calls);
  CollectCalls(node->Right.get(), calls);
}

// The nodes of the tree plus, for every call, the cost of the function
// called: counted already, or still open (a cycle).
double TreeCost(const FunctionNode* node, const Counter& c) {
  if (!node) return 0.0;
  double cost = 1.0 + TreeCost(node->Left.get(), c) + TreeCost(node->Right.get(), c);
  if (node->Kind == FunctionNode::KindUserFunction && c.Body(node->Index)) {
    const int f = node->Index;
    cost += c.visits[f] == Visit::Done ? c.costs[f] : FunctionNode::MaxFunctionDepth * c.sizes[f];
  }
  return std::min(cost, kCap);
}

}  // namespace

void CountFunctionCosts(std::span<const FunctionEntry> functions, std::span<double> costs) {
  assert(costs.size() >= functions.size());
  const int count = static_cast<int>(functions.size());
  Counter c{functions, costs, std::vector<Visit>(functions.size(), Visit::New), std::vector<double>(functions.size())};
  for (int f = 0; f < count; ++f) {
    c.sizes[f] = TreeSize(c.Body(f));
    costs[f] = 0.0;
  }
  // Depth first over the calls with a stack of its own, so that long chains
  // of functions do not deepen the recursion; a function is counted after
  // all the functions it calls.
  struct Frame {
    int function;
    std::vector<int> calls;
    std::size_t next = 0;
  };
  for (int root = 0; root < count; ++root) {
    if (c.visits[root] != Visit::New || !c.Body(root)) continue;
    std::vector<Frame> stack;
    stack.push_back({root, {}});
    CollectCalls(c.Body(root), stack.back().calls);
    c.visits[root] = Visit::Open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.calls.size()) {
        const int g = top.calls[top.next++];
        if (!c.Body(g) || c.visits[g] != Visit::New) continue;
        c.visits[g] = Visit::Open;
        Frame frame{g, {}};
        CollectCalls(c.Body(g), frame.calls);
        stack.push_back(std::move(frame));
        continue;
      }
      const int f = top.function;
      costs[f] = TreeCost(c.Body(f), c);
      c.visits[f] = Visit::Done;
      stack.pop_back();
    }
  }
}

int FindCostlyFunction(std::span<const FunctionEntry> functions) {
  std::vector<double> costs(functions.size());
  CountFunctionCosts(functions, costs);
  const auto costly = [&](int f) {
    return f >= 0 && static_cast<std::size_t>(f) < costs.size() && costs[static_cast<std::size_t>(f)] > kMaxFunctionCost;
  };
  int first = -1;
  std::vector<int> calls;
  for (int f = 0; f < static_cast<int>(functions.size()); ++f) {
    if (!costly(f)) continue;
    if (first < 0) first = f;
    calls.clear();
    CollectCalls(functions[static_cast<std::size_t>(f)].Tree.get(), calls);
    if (std::none_of(calls.begin(), calls.end(), costly)) return f;
  }
  // Only cycles of costly functions: any of them.
  return first;
}

std::string CostlyFunctionMessage(std::span<const int> functions) {
  std::string names;
  for (std::size_t k = 0; k < functions.size(); ++k) {
    if (k > 0) names += k + 1 == functions.size() ? " and " : ", ";
    names += "FUNC[" + std::to_string(functions[k]) + "]";
  }
  return names + (functions.size() == 1 ? " calls" : " call") +
         " functions too often: one evaluation would take more than " +
         std::to_string(static_cast<long>(kMaxFunctionCost)) + " steps";
}
