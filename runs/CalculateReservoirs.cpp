#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/model/StimulusFunctions.h"
#include "core/util/Alert.h"
#include "core/util/Keyboard.h"
#include "core/util/ModelLimits.h"
#include "core/util/NumberText.h"
#include "core/util/Sorry.h"
#include "core/util/ValueBoxes.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/WindowDC.h"

namespace {
constexpr int kStopKey = 115;

bool InParameterArray(int index) { return index >= 0 && index < MAXPARAMETERS; }

// Every used reservoir names two parameters of the array; said in an Alert
// when one does not.
bool CheckReservoirIndices(const Model& model) {
  for (const Reservoir& r : model.Reservoirs) {
    if (!r.Use || (InParameterArray(r.InsideIndex) && InParameterArray(r.OutsideIndex))) continue;
    Alert("Reservoir parameter index outside 0..499");
    return false;
  }
  return true;
}

// What the integration starts from and advances.
struct ReservoirState {
  // The effective-state probabilities, then inside and outside
  // concentration of each used reservoir; advanced by every step.
  double y[MAXSTATESMODEL + 2 * NRESERVOIRS] = {};
  // The initial concentrations in the order of y, set by StartReservoirs,
  // and their number.
  double initial[2 * NRESERVOIRS] = {};
  int concentrations = 0;
};

// Puts the initial concentrations of the used reservoirs into their
// parameters and into state, and compiles their fluxes anew; false after
// "Flux function not valid".
bool StartReservoirs(Model& model, ReservoirState* state) {
  for (Reservoir& r : model.Reservoirs) {
    if (!r.Use) continue;
    model.A[r.InsideIndex] = r.InitialInside;
    model.A[r.OutsideIndex] = r.InitialOutside;
    state->initial[state->concentrations++] = r.InitialInside;
    state->initial[state->concentrations++] = r.InitialOutside;
    if (!r.Compile()) {
      Alert("Flux function not valid");
      return false;
    }
  }
  return true;
}

// The steps j = 0, 1, ... with j dt below the duration, a billionth of a
// step of rounding allowed; -1 when they are more than the store can count.
int StepCount(double duration, double dt) {
  if (!(duration > 0.0)) return 0;
  const double steps = std::ceil(duration / dt - 1e-9);
  if (!(steps <= std::numeric_limits<int>::max())) return -1;
  return steps > 0.0 ? static_cast<int>(steps) : 0;
}

// The entries of y before a step that are negative, each shown by its index and value.
void ShowNegativeEntries(const double* y, int n) {
  for (int i = 0; i < n; ++i) {
    if (!(y[i] < 0.0)) continue;
    ShowIntAsDouble(i, "i");
    ShowDouble(y[i], "y");
  }
}
// Appends the current and the values of every used reservoir after a step.
void StoreStep(const Model& model, double current, ReservoirPlot* store) {
  store->Current.push_back(current);
  store->NPoints = static_cast<int>(store->Current.size());
  for (int r = 0; r < NRESERVOIRS; ++r) {
    const Reservoir& reservoir = model.Reservoirs[r];
    if (!reservoir.Use) continue;
    store->Inside[r].push_back(reservoir.Inside);
    store->Outside[r].push_back(reservoir.Outside);
    store->Flux[r].push_back(reservoir.Flux);
    store->Used[r] = true;
  }
}
}  // namespace

void PlotView::CalculateReservoirs() {
  if (!TakeReadyModel()) return;
  Model& model = *pModel;
  const Params& settings = Frame().Settings;
  const int steps = settings.dt > 0.0 ? StepCount(settings.t0, settings.dt) : 0;
  if (steps < 0) {
    Sorry("dt too small");
    return;
  }
  model.SetVoltage(settings.VHold, true);
  if (!CheckReservoirIndices(model)) return;
  ReservoirState state;
  if (!StartReservoirs(model, &state)) return;
  model.SetVoltage(settings.VHold, true);
  double current = 0.0;
  model.GetSteadyState(&current, state.y);
  const int nf = model.NF;
  for (int c = 0; c < state.concentrations; ++c) state.y[nf + c] = state.initial[c];

  ReservoirPlot& store = ReservoirStore;
  store.Reset();
  store.TotalTime = settings.t0;
  store.Dt = settings.dt;
  store.HoldingVoltage = settings.VHold;
  // A run of no duration takes no step and is not prepared.
  if (settings.t0 > 0.0 && !model.InitNumericalIntegrationReservoirs(settings.t0, settings.NChannels, settings.dt,
                                                                     ReservoirVoltage, settings.VHold, 0))
    return;

  WaitCursor wait;
  {
    WindowDC dc(window_);
    // The probabilities and the first reservoir's inside concentration.
    const int checked = std::min(nf + 1, nf + state.concentrations);
    for (int j = 0; j < steps; ++j) {
      dc->TextOut(20, 50, std::string(64, ' '));
      dc->TextOut(20, 50, " t = " + NumberText(j * settings.dt, 10) + "; hit 's' to interrupt");
      if (PollKey() == kStopKey) break;
      ShowNegativeEntries(state.y, checked);
      if (!model.NumericallyIntegrateReservoirs(state.y, &current)) break;
      StoreStep(model, current, &store);
    }
  }
  ReplotReservoirs();
}

void PlotView::ReplotReservoirs() {
  WaitCursor wait;
  TakeModel();
  if (ReservoirStore.Current.empty()) {
    Alert("no points to draw");
    return;
  }
  PlotRun run(*this);
  ReservoirStore.Draw(ClientRect, pDC, *pModel, frame_.Settings);
}

void PlotView::ExportReservoirsToClipboard() {
  TakeModel();
  if (ReservoirStore.Current.empty()) {
    Alert("no points to draw");
    return;
  }
  WaitCursor wait;
  ReservoirStore.ExportToClipboard(*pModel);
}
