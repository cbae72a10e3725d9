/*
 * Reports on the model's loops and compiled functions through alerts, message boxes and the trees'
 * own display. None of these commands marks the document modified or redraws the pane.
 */
#include "app/text/ModelTextCommands.h"
#include "app/text/ModelTextFormat.h"
#include "core/engine/ModelTree.h"
#include "core/expr/FunctionNode.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"
#include "core/util/ValueBoxes.h"
#include "platform/Services.h"

void ModelTextCommands::ShowNumberOfLoops() {
  const WaitCursor wait;
  // Built anew before the root is fetched, so that the counts describe the model as it is now.
  pModel->BuildModelTree();
  const ModelTree* root = pModel->GetModelTree();
  if (root == nullptr) {
    Alert("no tree");
    return;
  }
  const int loops = ModelTree::GetNumberOfLoops(root);
  Alert(LoopCountText(loops, ModelTree::GetNumberOfLoopLeaves(root)));
  // For 3 loops this shows the indices 0, 1 and 2; for 0 or 20 loops it shows none.
  if (ListsLoopIndices(loops))
    for (int k = 0; k < loops; ++k) GetServices().ShowProgress(LoopIndexText(k));
  ShowIntAsDouble(ModelTree::GetNumberOfTreeStates(root), "nstates");
}

void ModelTextCommands::ShowCurrentFunctionTree() {
  if (pModel->UseCurrentFunction && pModel->AutomaticCurrentFunction) {
    Alert("AUTOMATIC CALCULATION");
    return;
  }
  if (pModel->CurrentFunctionTree == nullptr) {
    Sorry("not present");
    return;
  }
  pModel->CurrentFunctionTree->ShowTree(0);
}

void ModelTextCommands::ShowFunctionTree() {
  const int count = pModel->GetNFunctions();
  if (count <= 0) return;
  int k = 0;
  // Shares LastFunction with EditFunction, so the function chosen in one is offered in the other.
  if (!AskIndex("function to edit", LastFunction, count, &k)) return;
  LastFunction = k;
  // A function read from a file keeps its text even when it does not compile.
  const FunctionNode* tree = pModel->Functions[k].Tree.get();
  if (tree == nullptr) {
    Sorry("not present");
    return;
  }
  tree->ShowTree(0);
}
