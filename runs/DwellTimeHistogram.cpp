/*
 * Draws, for each conductance subset of the model, a panel with the dwell-time distribution at the
 * holding potential. DwellTimeHistogram sets the voltage, gets the subsets as bit masks of states,
 * and divides the window width among them. For each mask it obtains rates and amplitudes, writes
 * the states and the formula, and plots the sum of exponentials. HistogramLeft and HistogramWidth
 * place the panel and must be set before its segments are drawn.
 */
#include <cmath>
#include <string>

#include "core/engine/SumOfExponentials.h"
#include "core/util/Bits.h"
#include "core/util/ModelLimits.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

namespace {
// Points of each distribution curve.
constexpr int kCurveSteps = 500;
// Bits of a subset mask.
constexpr int kMaskBits = 32;

// "State 2" or "States 0, 2, 3": the states of the subset in rising order.
std::string SubsetLabel(unsigned mask) {
  std::string states;
  int k = 0;
  for (int bit = 0; bit < kMaskBits; ++bit) {
    if (!IsBitSet(bit, mask)) continue;
    if (k++ > 0) states += ", ";
    states += IntToString(bit);
  }
  return (k == 1 ? "State " : "States ") + states;
}

// The number of states in the subset is also the number of exponential terms used for its curve.
int SubsetSize(unsigned mask) {
  int k = 0;
  for (int bit = 0; bit < kMaskBits; ++bit)
    if (IsBitSet(bit, mask)) ++k;
  return k;
}
}  // namespace

void PlotView::DwellTimeHistogram() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckModelAndPulses(*pModel, settings)) return;
  PlotRun run(*this);
  pDC->SelectObject(&Font);
  pModel->UseAltArray = settings.UseAltArray;
  pModel->SetVoltage(settings.VHold, true);
  int nSubsets = 0;
  unsigned masks[MAXSTATESMODEL] = {};
  // A count below 1 is refused here because the panel width is divided by it.
  if (!pModel->DetermineConductanceSubsets(&nSubsets, masks) || nSubsets < 1) {
    Sorry("ERROR");
    return;
  }
  TEXTMETRIC metrics;
  pDC->GetTextMetrics(&metrics);
  const int h = metrics.tmHeight;
  const int w = ClientRect.right / nSubsets;
  // With a width of 800 and 4 subsets, panels start 200 pixels apart and are 170 wide.
  HistogramWidth = w - 30;
  // Carried on from panel to panel, so each text starts below the previous one and long formulas
  // do not run into each other.
  int y = 20;
  for (int s = 0; s < nSubsets; ++s) {
    double rates[MAXSTATESMODEL], amps[MAXSTATESMODEL];
    bool isReal[MAXSTATESMODEL];
    const bool found = pModel->GetDwellTimeDistribution(static_cast<int>(masks[s]), rates, amps, isReal);
    WarnComplexEigenvalues(pModel->ComplexEigenvalues != 0);
    if (!found) {
      Sorry("ERROR");
      // Panels already drawn stay on the screen.
      break;
    }
    const int k = SubsetSize(masks[s]);
    const int left = 10 + s * w;
    HistogramLeft = left;
    // The four calls draw the frame as a unit square, independent of the time axis used later.
    DrawHistogramSegment(0.0, 1.0, 0.0, 1.0, 0.0, 0.0);
    DrawHistogramSegment(0.0, 1.0, 0.0, 1.0, 1.0, 1.0);
    DrawHistogramSegment(0.0, 0.0, 0.0, 1.0, 0.0, 1.0);
    DrawHistogramSegment(1.0, 1.0, 0.0, 1.0, 0.0, 1.0);
    pDC->TextOut(left + 2, y, SubsetLabel(masks[s]));
    y += h;
    std::string formula;
    double tau = 0.0;
    MakeSumOfExponentialsString(formula, &tau, k, rates, amps, isReal);
    pDC->TextOut(left + 2, y, formula);
    y += h;
    // A distribution without a positive time constant has no time axis.
    const double xmax = 3.0 * tau;
    // The label and formula remain even when the curve is skipped.
    if (!(xmax > 0.0) || !std::isfinite(xmax)) continue;
    // For tau = 20 the axis ends at 60 and each step is 0.12.
    const double dt = xmax / kCurveSteps;
    for (int i = 0; i < kCurveSteps; ++i) {
      const double tA = i * dt, tB = tA + dt;
      DrawHistogramSegment(tA, tB, 0.0, xmax, SumOfExponentials(tA, k, rates, amps, isReal),
                           SumOfExponentials(tB, k, rates, amps, isReal));
    }
  }
}
