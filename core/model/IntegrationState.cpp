#include "core/model/IntegrationState.h"

void IntegrationState::SetLeakTree(FunctionNode* tree) {
  if (tree != LeakTree.get()) LeakTree.reset(tree);
}

IntegrationState& GetIntegrationState() {
  static IntegrationState state;
  return state;
}

void ResetLeakFunctionWarning() { GetIntegrationState().LeakWarningShown = false; }
