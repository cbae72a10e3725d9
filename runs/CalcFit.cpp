/*
 * Predicts the measured data sets with the model as it stands and then evaluates chi-square,
 * without adjusting parameters to improve it.
 */
#include <algorithm>
#include <iterator>

#include "core/util/Sorry.h"
#include "fit/DataFit.h"
#include "platform/Services.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

void PlotView::CalcFit() {
  PlotRun run(*this);
  if (!pModel->IsReady()) {
    Sorry("Model not ready");
    return;
  }
  ProgramState& state = Program();
  if (state.DataSets.NOocytes == 0) return;
  WaitCursor wait;
  double before[MAXPARAMETERS];
  std::copy(std::begin(pModel->A), std::end(pModel->A), before);
  // The solution storage is sized to the model's state count before Predict runs, since that count
  // can differ between models.
  state.Conditions->SetConditionSolutionSize(state.DataSets, pModel->GetNStates());
  DataFit fit = MeasuredDataFit();
  fit.Predict(*pModel);
  fit.ChiSquare();
  // New-format predictions write the concentration into the parameters.
  if (!std::equal(std::begin(pModel->A), std::end(pModel->A), before)) pDoc->SetModifiedFlag();
}
