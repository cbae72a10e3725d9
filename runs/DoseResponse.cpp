/*
 * Computes dose-response curves at a series of voltages and plots the fitted KD against voltage
 * beside them. DoseResponse checks the settings, then at each voltage divides the currents at
 * rising concentrations by the current at the reference concentration c0 and hands the ratios to
 * FitKD. DrawDoseResponseStep draws ratios and fit step by step. The KD values are collected and
 * drawn after the loop, because the logarithmic scale of their panel needs the whole range first.
 * The member Exporting is switched for each panel and put back before the run returns.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/engine/FitKD.h"
#include "core/util/ModelLimits.h"
#include "core/util/NumberText.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "runs/SweepSteps.h"

namespace {
// The export kinds whose rows this run writes: the curves, KD against voltage.
constexpr int kExportDoseResponse = 32;
constexpr int kExportKD = 64;
// The most concentration steps of a curve.
constexpr int kMaxConcentrationSteps = 10000;

using Axis = int (PlotView::*)(double) const;

void Line(PlotView& view, Axis x, double x1, double y1, double x2, double y2, double low, double high) {
  view.pDC->MoveTo((view.*x)(x1), view.YToPixel(y1, low, high));
  view.pDC->LineTo((view.*x)(x2), view.YToPixel(y2, low, high));
}

void DrawFrame(PlotView& view, Axis x, double left, double right) {
  const double low = view.YMin, high = view.YMax;
  Line(view, x, left, low, right, low, low, high);
  Line(view, x, right, low, right, high, low, high);
  Line(view, x, right, high, left, high, low, high);
  Line(view, x, left, high, left, low, low, high);
}

// The nc + 1 concentrations from cLow in geometric steps of (cHigh / cLow)^(1 / (nc + 1)).
std::vector<double> Concentrations(double cLow, double cHigh, int nc) {
  std::vector<double> c(static_cast<std::size_t>(nc) + 1);
  // The divisor is nc + 1, so the last value lies one step below cHigh: 1 to 1000 with nc = 2
  // gives 1, 10 and 100.
  const double s = std::log(cHigh / cLow) / (nc + 1);
  for (int k = 0; k <= nc; ++k) c[k] = cLow * std::exp(k * s);
  return c;
}

// The settings a curve needs, each refusal in a "Sorry" box.
bool CheckConcentrations(const Params& settings) {
  if (settings.nc < 1 || settings.nc > kMaxConcentrationSteps) {
    Sorry("nc must lie between 1 and " + std::to_string(kMaxConcentrationSteps));
    return false;
  }
  const double cLow = std::min(settings.c1, settings.c2), cHigh = std::max(settings.c1, settings.c2);
  // The negated comparison also refuses a cLow that is NaN. Both values must be positive because
  // the steps use the logarithm of their ratio.
  if (!(cLow > 0.0) || !std::isfinite(cHigh)) {
    Sorry("c1 and c2 must be above 0");
    return false;
  }
  return true;
}

// The number of voltages: VLeft, then steps of dv up to the first voltage
// above Vright; VLeft alone when Vright is below it.
std::optional<int> CountDoseVoltages(const Params& settings, double dv) {
  if (settings.Vright < settings.VLeft) return 1;
  const std::optional<int> count = CountRunSweepValues(settings.VLeft, settings.Vright, dv);
  if (!count) return std::nullopt;
  return *count + 1;
}

// Gives NaN for a KD that is zero, negative or NaN, so callers need just one isfinite test to skip
// a point.
double LogKD(double KD) { return KD > 0.0 ? std::log(KD) : std::nan(""); }
}  // namespace

void PlotView::DoseResponse() {
  if (!TakeReadyModel()) return;
  const Params& settings = Frame().Settings;
  pModel->UseAltArray = settings.UseAltArray;
  // Kept because Exporting is overwritten for each panel; both ways out after that restore it.
  const int exporting = Exporting;
  // The sign of DoseDv is dropped, so -5 steps by 5. Sizes below 0.1, and NaN through the negated
  // test, become 10.
  double dv = std::fabs(settings.DoseDv);
  if (!(dv >= 0.1)) {
    Sorry("dv is too small, will be set to 10");
    dv = 10.0;
  }
  if (!CheckConcentrations(settings)) return;
  if (settings.DoseConcParam < 0 || settings.DoseConcParam >= MAXPARAMETERS) {
    // The helper reports the parameter outside the array.
    double I = 0.0;
    CurrentAtConcentration(settings.VLeft, settings.c0, &I);
    return;
  }
  const std::optional<int> nV = CountDoseVoltages(settings, dv);
  if (!nV) return;
  const int nc = settings.nc;
  const std::vector<double> c =
      Concentrations(std::min(settings.c1, settings.c2), std::max(settings.c1, settings.c2), nc);
  std::vector<double> r(c.size()), f(c.size());
  std::vector<double> V(static_cast<std::size_t>(*nV)), KD(V.size());
  // Each voltage comes from its index, so rounding errors do not add up along the sweep.
  for (int j = 0; j < *nV; ++j) V[j] = settings.VLeft + j * dv;

  PlotRun run(*this);
  CPen* before = pDC->GetCurrentPen();
  if (!NoDrawing) DrawFrame(*this, &PlotView::ConcentrationToPixel, settings.c1, settings.c2);
  const int choice = Program().ExportChoice;
  // Rows of the curves are written only when the caller was exporting and this kind was chosen.
  Exporting = exporting && choice == kExportDoseResponse ? 1 : 0;
  WaitCursor wait;
  for (int j = 0; j < *nV; ++j) {
    double I0 = 0.0;
    // The divisor is measured at the same voltage as the curve, so each ratio is relative to c0 at
    // that voltage.
    CurrentAtConcentration(V[j], settings.c0, &I0);
    // Where the reference current vanishes the relative currents and their KD
    // have no meaning: the voltage is left out of both panels and the export.
    if (std::fabs(I0) < 1e-60) {
      KD[j] = std::nan("");
      continue;
    }
    for (int k = 0; k <= nc; ++k) {
      double I = 0.0;
      CurrentAtConcentration(V[j], c[k], &I);
      r[k] = I / I0;
    }
    double scale = 1.0;
    // The values left in f are drawn against r, and KD[j] is kept for the second panel.
    FitKD(c.data(), r.data(), f.data(), nc + 1, 0, &KD[j], &scale, settings.DoseBlock != 0);
    if (!NoDrawing)
      for (int k = 1; k <= nc; ++k) DrawDoseResponseStep(c[k - 1], c[k], r[k - 1], r[k], f[k - 1], f[k]);
  }
  if (!NoDrawing) DrawFrame(*this, &PlotView::VoltageToPixelRightHalf, settings.VLeft, settings.Vright);
  Exporting = exporting && choice == kExportKD ? 1 : 0;

  // With VaryStepping the range of earlier runs is kept and can only widen. Otherwise the extreme
  // start values let the first finite log KD replace both limits.
  if (!VaryStepping) {
    LogRangeMax = -1e30;
    LogRangeMin = 1e30;
  }
  for (double kd : KD) {
    const double logKD = LogKD(kd);
    if (!std::isfinite(logKD)) continue;
    LogRangeMax = std::max(LogRangeMax, logKD);
    LogRangeMin = std::min(LogRangeMin, logKD);
  }
  // Leaves after the range is updated, so a pass without drawing still contributes to the scale.
  if (NoDrawing) {
    Exporting = exporting;
    return;
  }

  pDC->SelectObject(&CurvePens[0]);
  const int labelX = VoltageToPixelRightHalf(settings.Vright) - 10;
  // The range is held as logarithms; exp turns the limits back into KD values for the labels.
  pDC->TextOut(labelX, YToPixel(YMin, YMin, YMax) - 10, NumberText(std::exp(LogRangeMin), 4));
  pDC->TextOut(labelX, YToPixel(YMax, YMin, YMax) + 10, NumberText(std::exp(LogRangeMax), 4));
  for (int j = 0; j < *nV; ++j) {
    if (j >= 1) {
      const double y1 = LogKD(KD[j - 1]), y2 = LogKD(KD[j]);
      // A voltage without a finite log KD breaks the line on both sides of it.
      if (std::isfinite(y1) && std::isfinite(y2))
        Line(*this, &PlotView::VoltageToPixelRightHalf, V[j - 1], y1, V[j], y2, LogRangeMin, LogRangeMax);
    }
    // The test is on KD itself, so a KD of zero is exported although it has no place on the
    // logarithmic axis.
    if (Exporting && !std::isnan(KD[j])) {
      ExportValue(V[j]);
      ExportValue(KD[j]);
      ExportEndOfLine();
    }
  }
  if (Exporting) ExportEndOfLine();
  pDC->SelectObject(before);
  Exporting = exporting;
}

void PlotView::DrawDoseResponseStep(double cA, double cB, double rA, double rB, double fA, double fB) {
  if (NoDrawing) return;
  pDC->MoveTo(ConcentrationToPixel(cA), YToPixel(rA, YMin, YMax));
  pDC->LineTo(ConcentrationToPixel(cB), YToPixel(rB, YMin, YMax));
  // The ratios use the pen already selected and the fit uses CurvePens[0]. Restoring the pen keeps
  // the next step's ratios in the first one.
  CPen* previous = pDC->SelectObject(&CurvePens[0]);
  pDC->MoveTo(ConcentrationToPixel(cA), YToPixel(fA, YMin, YMax));
  pDC->LineTo(ConcentrationToPixel(cB), YToPixel(fB, YMin, YMax));
  pDC->SelectObject(previous);
  if (Exporting) {
    // The row holds the left end of the step, so consecutive steps do not repeat a concentration.
    ExportValue(cA);
    ExportValue(rA);
    ExportValue(fA);
    ExportEndOfLine();
  }
}
