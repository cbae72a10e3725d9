/*
 * Plots the logarithms of chosen transition rates against voltage and exports the rates
 * themselves. Everything that can refuse the plot is checked before PlotRun starts. The rates are
 * then computed in a first pass over the voltages and drawn in a second, because the value axis
 * must be known before the first line.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/Sorry.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"
#include "runs/SweepSteps.h"

namespace {
struct RatePair {
  int from;
  int to;
};

// The shown-rate entries of the settings that name a rate of the model, in
// entry order: with all states an active transition between two states,
// else any pair of distinct effective states.
std::vector<RatePair> ChosenRates(Model& model, const Params& settings, int n) {
  std::vector<RatePair> chosen;
  for (int i = 0; i < Params::NSHOWNRATES; ++i) {
    const int from = settings.RateFrom[i], to = settings.RateTo[i];
    // Bit 0 of ShowRate switches an entry on. The range check against n drops entries that don't
    // fit the present model or kind of states, so the indices can be used without further checks.
    if ((settings.ShowRate[i] & 1) == 0 || from == to || from < 0 || from >= n || to < 0 || to >= n) continue;
    if (settings.AllStates) {
      std::string expression;
      int fast = 0, active = 0;
      if (!model.GetRate(from, to, expression, fast, active) || !active) continue;
    }
    chosen.push_back({from, to});
  }
  return chosen;
}

// The natural logarithm of a rate, or NaN for a rate that has none.
double LogRate(double rate) { return rate > 0.0 ? std::log(rate) : std::nan(""); }

void Line(PlotView& view, double V1, double y1, double V2, double y2, double low, double high) {
  view.pDC->MoveTo(view.VoltageToPixelRightHalf(V1), view.YToPixel(y1, low, high));
  view.pDC->LineTo(view.VoltageToPixelRightHalf(V2), view.YToPixel(y2, low, high));
}

void DrawRightFrame(PlotView& view, const Params& settings) {
  const double left = settings.VLeft, right = settings.Vright, low = view.YMin, high = view.YMax;
  // The bounds serve as both values and range here, so the four lines fall on the panel's edges.
  Line(view, left, low, right, low, low, high);
  Line(view, right, low, right, high, low, high);
  Line(view, right, high, left, high, low, high);
  Line(view, left, high, left, low, low, high);
}
}  // namespace

void PlotView::ShowRates() {
  if (!TakeReadyModel()) return;
  const Params& settings = Frame().Settings;
  const int n = RunStateCount(*pModel, settings);
  if (n < 2) {
    Sorry("less than 2 states");
    return;
  }
  const std::vector<RatePair> chosen = ChosenRates(*pModel, settings, n);
  if (chosen.empty()) return;
  const std::optional<int> count = CountRunSweepValues(settings.VLeft, settings.Vright, settings.dV);
  if (!count) return;

  PlotRun run(*this);
  DrawRightFrame(*this, settings);
  pModel->UseAltArray = settings.UseAltArray;
  // In a vary run the bounds carry over from step to step and can only widen. Otherwise they start
  // inverted, so the first finite logarithm sets both.
  if (!VaryStepping) {
    RateLogMax = -1e30;
    RateLogMin = 1e30;
  }
  // rates[j * m + k]: chosen rate k at the j-th voltage of the sweep.
  const std::size_t m = chosen.size();
  std::vector<double> rates(static_cast<std::size_t>(*count) * m);
  for (int j = 0; j < *count; ++j) {
    // Computed from the index so that rounding doesn't build up: from -100 in steps of 10, j = 3
    // gives -70.
    const double V = settings.VLeft + j * settings.dV;
    for (std::size_t k = 0; k < m; ++k) {
      double& rate = rates[j * m + k];
      rate = settings.AllStates ? pModel->GetRateValue(V, chosen[k].from, chosen[k].to)
                                : pModel->GetEffectiveRateValue(V, chosen[k].from, chosen[k].to);
      const double logRate = LogRate(rate);
      // A rate of zero or below has no logarithm and must not touch the bounds, but it stays in
      // the table for the export.
      if (!std::isfinite(logRate)) continue;
      RateLogMax = std::max(RateLogMax, logRate);
      RateLogMin = std::min(RateLogMin, logRate);
    }
  }
  // Placed after the first pass, so a run without drawing still widens the bounds; it exports
  // nothing.
  if (NoDrawing) return;

  CPen* before = pDC->SelectObject(&CurvePens[0]);
  for (int j = 0; j < *count; ++j) {
    const double V = settings.VLeft + j * settings.dV;
    // The row of m rates at this voltage; the row before it starts m entries earlier, which is why
    // j = 0 draws no line.
    const double* current = &rates[j * m];
    if (j > 0) {
      const double* previous = current - m;
      const double previousV = settings.VLeft + (j - 1) * settings.dV;
      for (std::size_t k = 0; k < m; ++k) {
        // The colours repeat after five rates, so rates 0 and 5 share a pen.
        pDC->SelectObject(&CurvePens[k % 5]);
        const double y1 = LogRate(previous[k]), y2 = LogRate(current[k]);
        // A line needs a logarithm at both ends; a rate without one leaves a gap in its curve.
        if (std::isfinite(y1) && std::isfinite(y2)) Line(*this, previousV, y1, V, y2, RateLogMin, RateLogMax);
      }
    }
    if (Exporting) {
      // Each line holds the voltage and then the rates in the order of chosen, as plain values and
      // not as logarithms.
      ExportValue(V);
      for (std::size_t k = 0; k < m; ++k) ExportValue(current[k]);
      ExportEndOfLine();
    }
  }
  pDC->SelectObject(before);
}
