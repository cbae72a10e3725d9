#include <algorithm>
#include <iterator>
#include <vector>

#include "core/util/InputPrompt.h"
#include "core/util/Sorry.h"
#include "fit/DataFit.h"
#include "fit/FitVector.h"
#include "fit/ParameterSearch.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
constexpr int kEscape = 27;
}  // namespace

void PlotView::Fit() {
  PlotRun run(*this);
  Model& m = *pModel;
  if (!m.IsReady()) return Sorry("Model not ready");
  ProgramState& state = Program();
  if (state.DataSets.NOocytes == 0) return;

  double start[MAXPARAMETERS];
  const int n = CollectFitStart(m, start);
  if (n == 0) return;
  if (InputPrompt().AskDouble(SimplexStep, "StepSize") != InputPrompt::Ok) return;

  state.Conditions->SetConditionSolutionSize(state.DataSets, m.GetNStates());
  WaitCursor wait;
  double before[MAXPARAMETERS];
  std::copy(std::begin(m.A), std::end(m.A), before);
  const int useScaleCurrent = m.UseScaleCurrent;
  // The oocytes' scales take the place of the model's current scale.
  m.UseScaleCurrent = 0;
  DataFit fit = MeasuredDataFit();
  std::vector<double> best;
  const bool backupWritten = SearchParameters(
      start, n, Frame().Settings.MaxIter, kEscape, "ESC",
      [&](const double* x) {
        UnpackFitVector(x, m);
        return fit.Predict(m) ? fit.ChiSquare() : kRejectedPoint;
      },
      best);
  // The model, the predictions and the scales end at the best point; after
  // a failed backup the point just evaluated is the best one.
  if (backupWritten) {
    UnpackFitVector(best.data(), m);
    fit.Predict(m);
    fit.ChiSquare();
  }
  m.UseScaleCurrent = useScaleCurrent;
  if (!std::equal(std::begin(m.A), std::end(m.A), before)) pDoc->SetModifiedFlag();
}
