/*
 * Fits the model's parameters to the measured KD and tau rows by a simplex search. The start
 * values, the settings and the tau index are settled first. Then for each trial point the search
 * unpacks the parameters into the model, recomputes the predictions in Program().KDTau and returns
 * their cost, so both the model and that data change throughout the search.
 */
#include <algorithm>
#include <cassert>
#include <iterator>
#include <vector>

#include "core/engine/Simplex.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "fit/FitVector.h"
#include "fit/KDTauModel.h"
#include "fit/TauFitSettings.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
constexpr int kF12 = 123;

// Whether the model gives the time constant that the tau rows are fitted
// to; otherwise a "Sorry" box names the indices it has.
bool TauIndexAvailable(PlotView& view, const Params& s) {
  const KDTauData& data = view.Program().KDTau;
  // Without tau rows there is no index to check and no first row to take concentrations from.
  if (data.NTau < 1) return true;
  Model& m = view.TakeModel();
  double taus[MAXSTATESMODEL];
  int count = TimeConstantsAtConcentration(m, s, data.C2[0], data.C1[0], taus, view.ComplexEigenvalueWarning());
  if (s.TrueTaus == 0) {
    const int ns = s.AllStates != 0 ? m.GetNStates() : m.GetNEffectiveStates();
    // At most one time constant fewer than states: with 5 states, FitHowManyExps 3 gives a count
    // of 3 and 9 gives 4.
    count = std::clamp(std::min(s.FitHowManyExps, ns - 1), 1, Simplex::MaxParameters);
  }
  const int k = s.TauToFit >= 100 ? 0 : s.TauToFit;
  if (0 <= k && k < count) return true;
  Sorry("which tau to fit is " + IntToString(k) + ", but the model gives " + IntToString(count) +
        " time constants: it must lie between 0 and " + IntToString(count - 1));
  return false;
}
}  // namespace

void PlotView::FitKDAndTau() {
  PlotRun run(*this);
  KDTauData& data = Program().KDTau;
  if (data.NKD < 1 && data.NTau < 1) return Sorry("no data");
  Model& m = *pModel;
  if (!m.IsReady()) return Sorry("Model not ready");

  double start[MAXPARAMETERS];
  const int n = CollectFitStart(m, start);
  if (n == 0) return;
  Params& s = Frame().Settings;
  assert(Dialogs != nullptr);
  if (EditTauFitSettings(s, [this](Params& edited) { return Dialogs->EditTauFit(edited); }) != 1) return;
  if (!TauIndexAvailable(*this, s)) return;

  SimplexStep = s.StepSizeTauFit;
  WaitCursor wait;
  double before[MAXPARAMETERS];
  // Kept so that the document is marked as modified only if a parameter changed.
  std::copy(std::begin(m.A), std::end(m.A), before);
  m.UseScaleCurrent = 0;
  data.Weight = s.WeightTau;
  const EigenvalueWarning warn = ComplexEigenvalueWarning();
  std::vector<double> best;
  const bool backupWritten = SearchParameters(
      start, n, s.MaxIter, kF12, "F12",
      [&](const double* x) {
        UnpackFitVector(x, m);
        CalcKDTauModel(m, data, s, warn);
        return data.CalcCost();
      },
      best);
  // After a failed backup the point just evaluated is the best one.
  if (backupWritten) {
    // The last point tried need not be the best, so the best is put back and its predictions
    // recomputed.
    UnpackFitVector(best.data(), m);
    CalcKDTauModel(m, data, s, warn);
  }
  m.UseScaleCurrent = 1;
  if (!std::equal(std::begin(m.A), std::end(m.A), before)) pDoc->SetModifiedFlag();
}
