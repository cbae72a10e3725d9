/*
 * Creates the shared integration record on first use and rearms its warning.
 */
#include "core/model/IntegrationState.h"

IntegrationState& GetIntegrationState() {
  static IntegrationState state;
  return state;
}

void ResetLeakFunctionWarning() { GetIntegrationState().LeakWarningShown = false; }
