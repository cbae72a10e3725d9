/*
 * Adds, changes and removes the model's user functions and its current function, keeping a text
 * together with the tree compiled from it. New text is compiled before anything is stored, so a
 * text that does not compile leaves the model as it was. User functions must also pass a cost
 * check over the whole table, and an addition or change that fails it is undone. Functions call
 * each other by index, as FUNC[k], so removal takes only the last one and first searches the
 * model's texts for calls to it.
 */
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Model.h"
#include "core/expr/CompileText.h"
#include "core/expr/FunctionCost.h"
#include "core/model/EntryTrees.h"
#include "core/util/Alert.h"
#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"

namespace {

// A call of another function does not end the search, because its own branches may still hold a
// call of k. The null check stops the recursion below a leaf.
bool TreeCallsFunction(const FunctionNode* node, int k) {
  if (!node) return false;
  if (node->Kind == FunctionNode::KindUserFunction && node->Index == k) return true;
  return TreeCallsFunction(node->Left.get(), k) || TreeCallsFunction(node->Right.get(), k);
}

// Compiling the text afresh also finds calls in entries that are kept as text without a tree. A
// text that does not compile gives no tree and counts as calling nothing.
bool TextCallsFunction(const std::string& text, int k) {
  const std::unique_ptr<FunctionNode> tree = CompileText(text);
  return TreeCallsFunction(tree.get(), k);
}

// Where a text of the model calls FUNC[k], as the start of a message; empty
// when none does.
std::string FindFunctionUse(const Model& model, int k) {
  for (int v = 0; v < model.NV; ++v)
    if (TextCallsFunction(model.Variables[v].Text, k)) return "variable string " + std::to_string(v);
  for (int i = 0; i < model.NS; ++i) {
    const State& state = model.States[i];
    if (TextCallsFunction(state.Current, k) || TextCallsFunction(state.SigmaString, k) ||
        TextCallsFunction(state.InitProbString, k))
      return "state string " + std::to_string(i);
  }
  for (int i = 0; i < model.NS; ++i)
    for (int j = 0; j < model.NS; ++j)
      if (model.Rates[i][j] && TextCallsFunction(model.Rates[i][j]->Expression, k))
        return "rate string " + std::to_string(i) + "->" + std::to_string(j);
  // Function k itself is left out, so a function that only calls itself can still be removed.
  for (int f = 0; f < model.NFUNC; ++f)
    if (f != k && TextCallsFunction(model.Functions[f].Text, k)) return "function string " + std::to_string(f);
  if (!IsAutoFunctionString(model.CurrentFunctionString) && TextCallsFunction(model.CurrentFunctionString, k))
    return "special function string";
  for (int r = 0; r < NRESERVOIRS; ++r)
    if (TextCallsFunction(model.Reservoirs[r].FluxString, k)) return "reservoir flux string " + std::to_string(r);
  return {};
}

}  // namespace

// Decides whether a current function text stands for the automatic function: it is empty, or holds
// "auto" in any case ahead of the first apostrophe, which starts a comment. In "p[0] 'auto" the
// word is at 6 and the apostrophe at 5, so the text is an ordinary expression.
bool IsAutoFunctionString(const std::string& text) {
  if (text.empty()) return true;
  const std::size_t autoAt = UpperAscii(text).find("AUTO");
  if (autoAt == std::string::npos) return false;
  const std::size_t commentAt = text.find('\'');
  return commentAt == std::string::npos || autoAt < commentAt;
}

// Only entries 0 to NFUNC - 1 are checked, so an entry must be stored and counted before this is
// asked. An empty result means no problem.
std::string Model::FunctionCostProblem() const {
  const int costly = FindCostlyFunction(std::span<const FunctionEntry>(Functions, static_cast<std::size_t>(NFUNC)));
  return costly < 0 ? std::string() : CostlyFunctionMessage(std::span<const int>(&costly, 1));
}

bool Model::AddFunction(const std::string& text) {
  if (NFUNC >= MAXFUNCTIONS) return false;
  std::unique_ptr<FunctionNode> tree = CompileText(text);
  if (!tree) return false;
  StoreEntry(Functions[NFUNC], text, std::move(tree));
  // Counted before the cost check, which would otherwise miss the new entry. With 3 functions the
  // new one goes to slot 3 and NFUNC becomes 4; a failed check sets it back to 3 and clears the
  // slot.
  ++NFUNC;
  if (const std::string problem = FunctionCostProblem(); !problem.empty()) {
    --NFUNC;
    Functions[NFUNC].Clear();
    // ParseFunctionString keeps this message when it is set and falls back to a general one when
    // it is empty.
    ParseError = problem + ".";
    ShowError(ParseError);
    return false;
  }
  UpdateAfterChange();
  return true;
}

bool Model::ChangeFunction(int k, const std::string& text) {
  if (k < 0 || k >= NFUNC) return false;
  std::unique_ptr<FunctionNode> tree = CompileText(text);
  if (!tree) return false;
  // Holds the old text and tree together, so that a failed cost check can put both back without
  // compiling again.
  FunctionEntry previous = std::move(Functions[k]);
  StoreEntry(Functions[k], text, std::move(tree));
  if (const std::string problem = FunctionCostProblem(); !problem.empty()) {
    Functions[k] = std::move(previous);
    ParseError = problem + ".";
    ShowError(ParseError);
    return false;
  }
  UpdateAfterChange();
  return true;
}

void Model::ReleaseCostlyFunctions() {
  // Releasing one function leaves its calls, and their arguments, to count.
  std::vector<int> released;
  // Each release changes what the remaining functions cost, so the search starts over until
  // nothing is found. The indices are collected to give one message for all of them.
  for (;;) {
    const int costly = FindCostlyFunction(std::span<const FunctionEntry>(Functions, static_cast<std::size_t>(NFUNC)));
    if (costly < 0) break;
    Functions[costly].ReleaseTree();
    released.push_back(costly);
  }
  if (released.empty()) return;
  ShowError(CostlyFunctionMessage(released) +
            (released.size() == 1 ? "; it is kept as text only." : "; they are kept as text only."));
}

bool Model::RemoveLastFunction() {
  if (NFUNC == 0) return false;
  const int k = NFUNC - 1;
  const std::string use = FindFunctionUse(*this, k);
  if (!use.empty()) {
    Alert("Function used in " + use + ". The expression FUNC[" + std::to_string(k) +
          "] refers to this function.");
    return false;
  }
  Functions[k].ReleaseTree();
  --NFUNC;
  return true;
}

// An automatic text gets no tree. Any other text must compile first, and a failure returns before
// the tree, the text or the flag has changed.
bool Model::Changecurrent(const std::string& text) {
  std::unique_ptr<FunctionNode> tree;
  if (IsAutoFunctionString(text)) {
    AutomaticCurrentFunction = 1;
  } else {
    tree = CompileText(text);
    if (!tree) return false;
    AutomaticCurrentFunction = 0;
  }
  CurrentFunctionTree = std::move(tree);
  CurrentFunctionString = text;
  UpdateAfterChange();
  return true;
}

void Model::ClearCurrentFunction() {
  CurrentFunctionTree.reset();
  CurrentFunctionString.clear();
  UpdateAfterChange();
}

// Rebuilds the tree from the stored text, as needed after a file read. A text that does not
// compile stays without a tree, and AutomaticCurrentFunction then keeps its value.
void Model::CompileCurrentFunction() {
  CurrentFunctionTree.reset();
  if (IsAutoFunctionString(CurrentFunctionString)) {
    AutomaticCurrentFunction = 1;
    return;
  }
  CurrentFunctionTree = CompileText(CurrentFunctionString);
  if (CurrentFunctionTree) AutomaticCurrentFunction = 0;
}

void Model::ShowExplicitAutoFunction() {
  if (!UseCurrentFunction || !AutomaticCurrentFunction) return;
  for (int i = 0; i < NS; ++i) {
    // j stays below i, so each pair is shown once: 3 states give (1,0), (2,0) and (2,1).
    for (int j = 0; j < i; ++j) {
      const std::string a = std::to_string(i);
      const std::string b = std::to_string(j);
      Alert("States " + a + " and " + b + ": " + NumberText(Charge[i][j], 5) + " * 1.60218E-7 * (p[" + a +
            "] * R[" + a + "][" + b + "] - p[" + b + "] * R[" + b + "][" + a + "])");
    }
  }
}
