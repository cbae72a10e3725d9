/*
 * Sweeps the voltage from VLeft in steps of dV and plots the forward flux, the backward flux and
 * the log10 ratio of one loop of model states in three panels. CalculateLoop obtains the loop
 * tree, has ChooseLoop settle the index, and hands each pair of neighbouring results from FluxesAt
 * to DrawLoopStep. In a measuring pass that method only widens the scan range; otherwise it draws
 * and exports.
 */
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/InputPrompt.h"
#include "core/util/NumberText.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "runs/StepDrawing.h"
#include "runs/SweepSteps.h"

namespace {
// The export kind whose rows this run writes.
constexpr int kExportLoops = 1024;

using VoltageAxis = int (PlotView::*)(double) const;

// The states of loop index in the loop's order.
std::vector<int> LoopStates(ModelTree* tree, int index) {
  // A null leaf gives an empty list. The vector must have the loop's full length before the call
  // below, which writes through the bare pointer.
  const ModelTree* leaf = ModelTree::GetLoop(tree, index);
  std::vector<int> states(leaf != nullptr ? static_cast<std::size_t>(leaf->LoopLength) : 0);
  if (!states.empty()) ModelTree::GetLoopStatesByIndex(tree, index, states.data());
  return states;
}

std::string LoopStatesText(ModelTree* tree, int index) {
  std::string text;
  for (int state : LoopStates(tree, index)) text += (text.empty() ? "" : " ") + IntToString(state);
  return text;
}

// Builds the loop tree when the model has none and, when ask is set and the
// user agrees, anew; the tree in hand afterwards, or null.
ModelTree* LoopTree(Model& model, int ask) {
  if (model.GetModelTree() != nullptr) {
    // Any answer but Yes keeps the tree in hand, and with ask 0 the question is never put.
    if (ask && GetServices().MessageBox({"Recalculate tree", "Please confirm", MessageButtons::YesNo,
                                         MessageIcon::Question, true}) == MessageResult::Yes) {
      WaitCursor wait;
      model.BuildModelTree();
    }
  } else {
    WaitCursor wait;
    model.BuildModelTree();
  }
  return model.GetModelTree();
}

// The loop the user picks, starting from the settings' last choice, which
// the answer replaces; -1 when there is none.
int ChooseLoop(ModelTree* tree, int n, int ask, int byIndex, Params& settings) {
  // |LoopIndex| in 64 bits, where the most negative int has one too.
  const long long last = std::llabs(static_cast<long long>(settings.LoopIndex));
  // A stored index may stem from a model with more loops. With n = 5, a stored -3 selects loop 3,
  // while 7 falls back to loop 0.
  const int idx = last < n ? static_cast<int>(last) : 0;
  // Without a prompt the settings stay untouched, even when the fallback to 0 was taken.
  if (!ask) return idx;
  InputPrompt prompt;
  if (byIndex) {
    int answer = idx;
    if (prompt.AskInt(answer, "Loop to calculate") != InputPrompt::Ok) return -1;
    if (answer < 0 || answer >= n) {
      Alert("Bad loop index");
      return -1;
    }
    // Index and text are stored together, so that a later prompt of either kind starts from the
    // same loop. A cancelled or rejected answer returns earlier and changes neither.
    settings.LoopIndex = answer;
    settings.LoopString = LoopStatesText(tree, answer);
    return answer;
  }
  std::string text = settings.LoopString;
  if (prompt.AskString(text, "cycle to calculate (e.g.  '1,2,3' or '1 2  3', or '1-2-3'") != InputPrompt::Ok) return -1;
  int found = -1;
  if (!ModelTree::GetLoopFromString(tree, text, &found)) {
    Sorry("could not get loop from string");
    return -1;
  }
  if (found < 0 || found >= n) {
    Alert("Bad loop index");
    return -1;
  }
  settings.LoopIndex = found;
  settings.LoopString = text;
  return found;
}

// The member pointer x selects the panel by its voltage mapping. The y range is passed in because
// the ratio curve is scaled differently from the fluxes.
void Line(PlotView& view, VoltageAxis x, double V1, double y1, double V2, double y2, double low, double high) {
  view.pDC->MoveTo((view.*x)(V1), view.YToPixel(y1, low, high));
  view.pDC->LineTo((view.*x)(V2), view.YToPixel(y2, low, high));
}

// The title, the panel captions and the three panel frames with their middle and zero lines.
void DrawLoopPanels(PlotView& view, const Params& settings, ModelTree* tree, int idx) {
  CDC* dc = view.pDC;
  TEXTMETRIC metrics;
  dc->GetTextMetrics(&metrics);
  const int h = metrics.tmHeight;
  std::string title = "Loop " + IntToString(idx) + " :";
  for (int state : LoopStates(tree, idx)) title += " " + IntToString(state);
  title += "; min = " + NumberText(view.ScanYMin, 5) + "; max = " + NumberText(view.ScanYMax, 5);
  dc->TextOut(10, h + 1, title);
  const double left = settings.VLeft, right = settings.Vright, low = view.YMin, high = view.YMax;
  dc->TextOut(view.VoltageToPixelThird2((left + right) / 2), h + 1, "backward");
  dc->TextOut(view.VoltageToPixelThird3(left), h + 1, "log10 ratio");
  for (VoltageAxis x :
       {&PlotView::VoltageToPixelThird1, &PlotView::VoltageToPixelThird2, &PlotView::VoltageToPixelThird3}) {
    Line(view, x, left, low, right, low, low, high);
    Line(view, x, right, low, right, high, low, high);
    Line(view, x, right, high, left, high, low, high);
    Line(view, x, left, high, left, low, low, high);
    // The ratio curve is drawn over -NLog10Units to NLog10Units, so a ratio of 0 lies halfway up
    // the panel. The line is placed there in flux units: low = -2 and high = 6 put it at 2.
    if (x == &PlotView::VoltageToPixelThird3) {
      const double middle = (low + high) / 2;
      Line(view, x, left, middle, right, middle, low, high);
    }
    if (low < 0.0 && 0.0 < high) Line(view, x, left, 0.0, right, 0.0, low, high);
    if (left < 0.0 && 0.0 < right) Line(view, x, 0.0, low, 0.0, high, low, high);
  }
}

// The fluxes of loop idx at V; NaN where the model cannot compute them.
LoopFluxes FluxesAt(Model& model, int idx, double V, bool sparse, bool* failed) {
  // The flag is set on failure but never cleared here, so one variable can collect the outcome of
  // a whole sweep. The NaN result makes DrawLoopStep skip the point.
  LoopFluxes fluxes;
  if (model.SetVoltage(V, true) && model.CalculateLoop(idx, &fluxes, sparse)) return fluxes;
  *failed = true;
  const double none = std::nan("");
  return {none, none, none};
}

bool Finite(const LoopFluxes& f) {
  return std::isfinite(f.Forward) && std::isfinite(f.Backward) && std::isfinite(f.Log10Ratio);
}
}  // namespace

// Returns 1 once the sweep has run, even if some voltages failed, and 0 when there is no ready
// model, step count, tree or chosen loop. The messages issued here appear only with ask set.
int PlotView::CalculateLoop(int ask, int byIndex) {
  TakeModel();
  Params& settings = Frame().Settings;
  if (!pModel->IsReady()) {
    if (ask) Sorry("Model not ready");
    return 0;
  }
  const std::optional<int> count = ask ? CountRunSweepValues(settings.VLeft, settings.Vright, settings.dV)
                                       : CountSweepValues(settings.VLeft, settings.Vright, settings.dV);
  if (!count) return 0;
  ModelTree* tree = LoopTree(*pModel, ask);
  if (tree == nullptr) {
    if (ask) Alert("no tree");
    return 0;
  }
  WaitCursor wait;
  const int n = ModelTree::GetNumberOfLoops(tree);
  if (n < 1) {
    if (ask) Alert("no loops");
    return 0;
  }
  const int idx = ChooseLoop(tree, n, ask, byIndex, settings);
  if (idx < 0) return 0;

  pModel->UseAltArray = settings.UseAltArray;
  PlotRun run(*this);
  if (!MeasurePass) DrawLoopPanels(*this, settings, tree, idx);
  // Export is switched off for this run unless loops are the chosen export kind, and the saved
  // value is put back after the sweep.
  const int exporting = Exporting;
  if (Program().ExportChoice != kExportLoops) Exporting = 0;
  const bool sparse = settings.UseSparseForLoops != 0;
  bool failed = false;
  double failedV = 0.0;
  LoopFluxes previous = FluxesAt(*pModel, idx, settings.VLeft, sparse, &failed);
  if (failed) failedV = settings.VLeft;
  for (int j = 1; j < *count; ++j) {
    // Computed from the index rather than by repeated addition, so rounding errors do not build
    // up: VLeft = -100 and dV = 10 give -70 at j = 3.
    const double V = settings.VLeft + j * settings.dV;
    const bool failedBefore = failed;
    const LoopFluxes current = FluxesAt(*pModel, idx, V, sparse, &failed);
    // Only the change from no failure to failure records a voltage, so the message after the sweep
    // names the first one that failed.
    if (failed && !failedBefore) failedV = V;
    DrawLoopStep(settings.VLeft + (j - 1) * settings.dV, V, previous, current);
    previous = current;
  }
  if (Exporting) ExportEndOfLine();
  Exporting = exporting;
  if (failed && ask) Alert("Could not calculate the loop fluxes at v = " + NumberText(failedV, 5));
  return 1;
}

void PlotView::DrawLoopStep(double vA, double vB, const LoopFluxes& a, const LoopFluxes& b) {
  if (MeasurePass) {
    // The log ratio is left out because its panel has a fixed range of its own.
    for (double y : {a.Forward, b.Forward, a.Backward, b.Backward}) WidenScanRange(*this, y);
    return;
  }
  const bool bothFinite = Finite(a) && Finite(b);
  // A segment needs both ends finite, so one failed voltage leaves a gap on either side of it.
  if (!NoDrawing && bothFinite) {
    const double n = Frame().Settings.NLog10Units;
    Line(*this, &PlotView::VoltageToPixelThird1, vA, a.Forward, vB, b.Forward, YMin, YMax);
    Line(*this, &PlotView::VoltageToPixelThird2, vA, a.Backward, vB, b.Backward, YMin, YMax);
    Line(*this, &PlotView::VoltageToPixelThird3, vA, a.Log10Ratio, vB, b.Log10Ratio, -n, n);
  }
  // The row belongs to the start of the step, so a point shared by two steps is written once. It
  // needs only that end to be finite.
  if (Exporting && Finite(a)) {
    ExportValue(vA);
    ExportValue(a.Forward);
    ExportValue(a.Backward);
    ExportValue(a.Log10Ratio);
    ExportEndOfLine();
  }
}
