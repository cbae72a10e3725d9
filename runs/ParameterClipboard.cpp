/*
 * Moves the parameter array A between the document's model and a clipboard model in the program
 * state, so views that share this state can exchange parameters.
 */
#include "runs/PlotView.h"

#include <algorithm>

#include "core/util/ModelLimits.h"
#include "runs/ProgramState.h"

void PlotView::CopyArrayToClipboard() {
  TakeModel();
  ProgramState& state = Program();
  std::copy_n(pModel->A, MAXPARAMETERS, state.ClipboardModel->A);
  state.ArrayCopied = true;
}

bool PlotView::PasteArrayFromClipboard() {
  ProgramState& state = Program();
  // Without this test, a paste before any copy would overwrite the model with the clipboard's
  // initial values.
  if (!state.ArrayCopied) return false;
  TakeModel();
  std::copy_n(state.ClipboardModel->A, MAXPARAMETERS, pModel->A);
  document_.SetModifiedFlag(true);
  return true;
}
