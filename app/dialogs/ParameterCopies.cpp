/*
 * Copies between the present parameter values and their alternatives, which lie NALTPARAMETERS
 * places higher in the same array A.
 */
#include "app/dialogs/ParameterCopies.h"

#include "core/model/Model.h"

void CopyUsedAltParams(Model& model) {
  for (int i = 0; i + NALTPARAMETERS < MAXPARAMETERS; ++i)
    if (model.UseAltParam[i] != 0) model.A[i] = model.A[NALTPARAMETERS + i];
}

void CopyArrayToAltArray(Model& model) {
  for (int i = 0; i < NALTPARAMETERS; ++i) model.A[NALTPARAMETERS + i] = model.A[i];
}
