#include <memory>
#include <string>
#include <utility>

#include "core/expr/FunctionParser.h"
#include "core/model/Model.h"
#include "core/expr/CompileText.h"
#include "core/model/EntryTrees.h"
#include "core/util/Alert.h"

namespace {

enum class TextKind { Plain, CurrentFunction, Flux };

// Every text that may refer to w[] and is renumbered with the variables, in
// order: the variables from k on, the three texts of each state, the
// transitions row by row, the functions, the current function and the fluxes.
// visit returns false to stop.
template <class Visit>
bool VisitVariableTexts(Model& model, int k, Visit visit) {
  for (int v = k; v < model.NV; ++v)
    if (!visit(model.Variables[v].Text, TextKind::Plain)) return false;
  for (int i = 0; i < model.NS; ++i) {
    State& state = model.States[i];
    if (!visit(state.Current, TextKind::Plain) || !visit(state.SigmaString, TextKind::Plain) ||
        !visit(state.InitProbString, TextKind::Plain))
      return false;
  }
  for (int i = 0; i < model.NS; ++i)
    for (int j = 0; j < model.NS; ++j)
      if (model.Rates[i][j] && !visit(model.Rates[i][j]->Expression, TextKind::Plain)) return false;
  for (int f = 0; f < model.NFUNC; ++f)
    if (!visit(model.Functions[f].Text, TextKind::Plain)) return false;
  if (!visit(model.CurrentFunctionString, TextKind::CurrentFunction)) return false;
  for (Reservoir& reservoir : model.Reservoirs)
    if (!visit(reservoir.FluxString, TextKind::Flux)) return false;
  return true;
}

// Compiles the texts of VisitVariableTexts again; the automatic current
// function and a flux that was not compiled keep no tree.
void RecompileVariableTexts(Model& model, int k) {
  for (int v = k; v < model.NV; ++v) model.Variables[v].SetText(model.Variables[v].Text);
  for (int i = 0; i < model.NS; ++i) model.States[i].CompileTrees();
  for (int i = 0; i < model.NS; ++i)
    for (int j = 0; j < model.NS; ++j)
      if (model.Rates[i][j]) model.Rates[i][j]->Tree = CompileText(model.Rates[i][j]->Expression);
  for (int f = 0; f < model.NFUNC; ++f) model.Functions[f].SetText(model.Functions[f].Text);
  model.CurrentFunctionTree.reset();
  if (!IsAutoFunctionString(model.CurrentFunctionString))
    model.CurrentFunctionTree = CompileText(model.CurrentFunctionString);
  for (Reservoir& reservoir : model.Reservoirs)
    if (reservoir.FluxTree) reservoir.Compile();
}

}  // namespace

bool TestRemoveVariableInString(const std::string& text, int k) {
  std::string rewritten = text;
  if (!FunctionParser::RemoveVariableInString(rewritten, k)) return false;
  return CompileText(rewritten) != nullptr;
}

bool Model::AddVariable(const std::string& text) {
  if (NV >= MAXVARIABLES) return false;
  std::unique_ptr<FunctionNode> tree = CompileText(text);
  if (!tree) {
    Alert("Error parsing the function string. (Model::Changecurrent)");
    return false;
  }
  StoreEntry(Variables[NV], text, std::move(tree));
  ++NV;
  UpdateAfterChange();
  return true;
}

bool Model::InsertVariable(const std::string& text, int k) {
  if (k < 0 || NV >= MAXVARIABLES || k > NV) return false;
  std::unique_ptr<FunctionNode> tree = CompileText(text);
  if (!tree) return false;
  if (k == NV) return AddVariable(text);
  for (int v = NV; v > k; --v) Variables[v] = std::move(Variables[v - 1]);
  StoreEntry(Variables[k], text, std::move(tree));
  ++NV;
  // The new text is written in the numbering the user saw, so it is renumbered too.
  InsertVariableReferences(k);
  UpdateAfterChange();
  return true;
}

bool Model::ChangeVariable(int k, const std::string& text) {
  if (k < 0 || k >= NV) return false;
  std::unique_ptr<FunctionNode> tree = CompileText(text);
  if (!tree) return false;
  StoreEntry(Variables[k], text, std::move(tree));
  UpdateAfterChange();
  return true;
}

bool Model::RemoveLastVariable() {
  if (NV == 0) return false;
  Variables[NV - 1].ReleaseTree();
  --NV;
  UpdateAfterChange();
  return true;
}

bool Model::RemoveVariable(int k) {
  if (k < 0 || k >= NV) return false;
  if (k == NV - 1) return RemoveLastVariable();
  if (!RemoveVariableReferences(k)) return false;
  Variables[k].ReleaseTree();
  for (int v = k; v + 1 < NV; ++v) Variables[v] = std::move(Variables[v + 1]);
  Variables[NV - 1].Clear();
  --NV;
  UpdateAfterChange();
  return true;
}

void Model::InsertVariableReferences(int k) {
  VisitVariableTexts(*this, k, [k](std::string& text, TextKind) {
    FunctionParser::InsertVariableInString(text, k);
    return true;
  });
  RecompileVariableTexts(*this, k);
}

bool Model::RemoveVariableReferences(int k) {
  // w[k] itself goes, so its own text takes no part.
  const int first = k + 1;
  const bool unused = VisitVariableTexts(*this, first, [k](std::string& text, TextKind kind) {
    switch (kind) {
      case TextKind::CurrentFunction:
        return text.size() < 4 || IsAutoFunctionString(text) || TestRemoveVariableInString(text, k);
      case TextKind::Flux: {
        // A flux is compiled only when a reservoir run starts; it must merely not use w[k].
        std::string rewritten = text;
        return FunctionParser::RemoveVariableInString(rewritten, k);
      }
      case TextKind::Plain:
        break;
    }
    return TestRemoveVariableInString(text, k);
  });
  if (!unused) return false;
  VisitVariableTexts(*this, first, [k](std::string& text, TextKind) {
    FunctionParser::RemoveVariableInString(text, k);
    return true;
  });
  RecompileVariableTexts(*this, first);
  return true;
}
