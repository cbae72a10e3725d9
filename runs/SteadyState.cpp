#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/util/ModelLimits.h"
#include "core/util/NumberText.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "runs/StepDrawing.h"
#include "runs/SweepSteps.h"

namespace {
// The export kinds whose rows this run writes: the steady states, the time constants.
constexpr int kExportSteadyState = 2;
constexpr int kExportTimeConstants = 4;
// The most time constants that the range sweep keeps for the drawing sweep;
// those of later voltages are computed again.
constexpr std::size_t kMaxKeptTimeConstants = std::size_t{1} << 21;

using VoltageAxis = int (PlotView::*)(double) const;

// Whether each step of dV moves the voltage on everywhere in the range.
bool VoltageStepAdvances(const Params& settings) {
  const double largest = std::max(std::fabs(settings.VLeft), std::fabs(settings.Vright));
  return settings.dV > 0.0 && largest + settings.dV != largest;
}

// Why the model, solved at V, has no steady state: a state that no rate
// leads to (such as one whose new rates still have parameters of 0) forms a
// closed group of its own.
std::string NoSteadyStateText(Model& model, double V) {
  const int n = model.GetNEffectiveStates();
  for (int j = 0; j < n; ++j) {
    bool entered = false;
    for (int i = 0; i < n && !entered; ++i) entered = i != j && model.K[i][j] > 0.0;
    State state;
    if (!entered && model.GetState(model.EffectiveStates[j].Member[0], state))
      return "No rate leads to the state " + state.Label + ", so the model has no steady state";
  }
  return "The model has no steady state at " + NumberText(V, 5) + " mV";
}

void Line(PlotView& view, VoltageAxis x, double V1, double y1, double V2, double y2) {
  view.pDC->MoveTo((view.*x)(V1), view.YToPixel(y1, view.YMin, view.YMax));
  view.pDC->LineTo((view.*x)(V2), view.YToPixel(y2, view.YMin, view.YMax));
}

void DrawPanelFrame(PlotView& view, VoltageAxis x, const Params& settings) {
  const double left = settings.VLeft, right = settings.Vright;
  Line(view, x, left, view.YMin, right, view.YMin);
  Line(view, x, right, view.YMin, right, view.YMax);
  Line(view, x, right, view.YMax, left, view.YMax);
  Line(view, x, left, view.YMax, left, view.YMin);
}

void DrawSteadyStatePanel(PlotView& view, const Params& settings) {
  DrawPanelFrame(view, &PlotView::VoltageToPixel, settings);
  if (view.YMin < 0.0 && 0.0 < view.YMax)
    Line(view, &PlotView::VoltageToPixel, settings.VLeft, 0.0, settings.Vright, 0.0);
  if (settings.VLeft < 0.0 && 0.0 < settings.Vright)
    Line(view, &PlotView::VoltageToPixel, 0.0, view.YMin, 0.0, view.YMax);
  TEXTMETRIC metrics;
  view.pDC->GetTextMetrics(&metrics);
  view.pDC->TextOut(10, metrics.tmHeight + 1,
                    "min = " + NumberText(view.ScanYMin, 5) + "; max = " + NumberText(view.ScanYMax, 5));
}

// The steady state at VLeft, then one step of the left panel per voltage
// VLeft + dV, VLeft + 2 dV, ... (accumulated) not above Vright.
void SteadyStateSweep(PlotView& view, const Params& settings) {
  Model& model = *view.pModel;
  const int n = RunStateCount(model, settings);
  double I = 0.0, previousI = 0.0;
  double p[MAXSTATESMODEL] = {}, previousP[MAXSTATESMODEL] = {};
  double V = settings.VLeft;
  model.SetVoltage(V, true);
  RunSteadyState(model, settings, &I, p);
  for (;;) {
    const double previousV = V;
    previousI = I;
    std::copy_n(p, n, previousP);
    V += settings.dV;
    if (!(V <= settings.Vright)) break;
    model.SetVoltage(V, true);
    RunSteadyState(model, settings, &I, p);
    view.DrawSteadyStateStep(previousV, V, previousI, I, previousP, p);
  }
}

// The m time constants of the model at the sweep voltages. The range sweep
// computes them and keeps them, with their complex-eigenvalue flags, for
// the drawing sweep, up to kMaxKeptTimeConstants values.
class TimeConstantSweep {
 public:
  TimeConstantSweep(PlotView& view, int m) : view_(view), m_(m) {}

  // Computes the time constants at V into taus, which keeps its values when
  // the model cannot compute them, and warns of complex eigenvalues.
  void Compute(double V, double* taus) {
    Model& model = *view_.pModel;
    model.SetVoltage(V, true);
    model.GetTimeConstants(taus);
    const bool complex = model.ComplexEigenvalues != 0;
    view_.WarnComplexEigenvalues(complex);
    if ((kept_ + 1) * m_ > kMaxKeptTimeConstants) return;
    values_.insert(values_.end(), taus, taus + m_);
    complex_.push_back(complex);
    ++kept_;
  }

  // The time constants at V, the j-th voltage of the sweep, into taus (as
  // Compute): those the range sweep kept, else computed again.
  void Read(int j, double V, double* taus) {
    if (static_cast<std::size_t>(j) >= kept_) {
      Model& model = *view_.pModel;
      model.SetVoltage(V, true);
      model.GetTimeConstants(taus);
      view_.WarnComplexEigenvalues(model.ComplexEigenvalues != 0);
      return;
    }
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(j * m_), m_, taus);
    view_.WarnComplexEigenvalues(complex_[j]);
  }

 private:
  PlotView& view_;
  const std::size_t m_;
  // The time constants of the first kept_ voltages, m_ per voltage, and
  // whether their eigenvalues were complex; filled by Compute.
  std::vector<double> values_;
  std::vector<bool> complex_;
  std::size_t kept_ = 0;
};

void WidenLogRange(PlotView& view, const double* taus, int m) {
  for (int i = 0; i < m; ++i) {
    const double logTau = std::log(taus[i]);
    if (!std::isfinite(logTau)) continue;
    view.LogRangeMax = std::max(view.LogRangeMax, logTau);
    view.LogRangeMin = std::min(view.LogRangeMin, logTau);
  }
}

void DrawTimeConstantSegment(PlotView& view, double V1, double V2, double tau1, double tau2) {
  const double y1 = std::log(tau1), y2 = std::log(tau2);
  if (!std::isfinite(y1) || !std::isfinite(y2)) return;
  view.pDC->MoveTo(view.VoltageToPixelRightHalf(V1), view.YToPixel(y1, view.LogRangeMin, view.LogRangeMax));
  view.pDC->LineTo(view.VoltageToPixelRightHalf(V2), view.YToPixel(y2, view.LogRangeMin, view.LogRangeMax));
}

// The right panel: the frame, the range of the logarithmic time constants
// over the sweep and, unless NoDrawing is set, their curves with the range's
// ends as labels. Each row of an open export holds the voltage before the
// step and its time constants.
void TimeConstantPanel(PlotView& view, const Params& settings) {
  DrawPanelFrame(view, &PlotView::VoltageToPixelRightHalf, settings);
  const int m = std::max(view.pModel->GetNEffectiveStates() - 1, 0);
  if (!view.VaryStepping) {
    view.LogRangeMax = -1e30;
    view.LogRangeMin = 1e30;
  }
  TimeConstantSweep sweep(view, m);
  double taus[MAXSTATESMODEL], previous[MAXSTATESMODEL];
  std::fill_n(taus, MAXSTATESMODEL, std::numeric_limits<double>::quiet_NaN());
  for (double V = settings.VLeft; V <= settings.Vright; V += settings.dV) {
    sweep.Compute(V, taus);
    WidenLogRange(view, taus, m);
  }
  if (view.NoDrawing) return;

  CDC* dc = view.pDC;
  dc->SelectObject(&view.CurvePens[0]);
  const int labelX = view.VoltageToPixelRightHalf(settings.Vright) - 10;
  dc->TextOut(labelX, view.YToPixel(view.YMin, view.YMin, view.YMax) - 10, NumberText(std::exp(view.LogRangeMin), 4));
  dc->TextOut(labelX, view.YToPixel(view.YMax, view.YMin, view.YMax) + 10, NumberText(std::exp(view.LogRangeMax), 4));
  std::fill_n(previous, MAXSTATESMODEL, std::numeric_limits<double>::quiet_NaN());
  double V = settings.VLeft;
  sweep.Read(0, V, previous);
  for (int j = 1;; ++j) {
    const double previousV = V;
    V += settings.dV;
    if (!(V <= settings.Vright)) break;
    std::copy_n(previous, m, taus);
    sweep.Read(j, V, taus);
    if (view.Exporting) view.ExportValue(V - settings.dV);
    for (int i = 0; i < m; ++i) {
      dc->SelectObject(&view.CurvePens[i % 5]);
      DrawTimeConstantSegment(view, previousV, V, previous[i], taus[i]);
      if (view.Exporting) view.ExportValue(previous[i]);
    }
    if (view.Exporting) view.ExportEndOfLine();
    std::copy_n(taus, m, previous);
  }
  if (view.Exporting) view.ExportEndOfLine();
}
}  // namespace

void PlotView::SteadyState() {
  ResultLineStart = 1;
  if (!TakeReadyModel()) return;
  const Params& settings = Frame().Settings;
  if (!VoltageStepAdvances(settings)) {
    Sorry("dV too small");
    return;
  }
  if (!CountRunSweepValues(settings.VLeft, settings.Vright, settings.dV)) return;
  pModel->UseAltArray = settings.UseAltArray;
  double I = 0.0, p[MAXSTATESMODEL];
  pModel->SetVoltage(settings.VLeft, true);
  if (!RunSteadyState(*pModel, settings, &I, p)) {
    Sorry(NoSteadyStateText(*pModel, settings.VLeft));
    return;
  }
  PlotRun run(*this);
  WaitCursor wait;
  if (!MeasurePass) DrawSteadyStatePanel(*this, settings);
  const int exporting = Exporting;
  const int choice = Program().ExportChoice;
  if (choice != kExportSteadyState) Exporting = 0;
  SteadyStateSweep(*this, settings);
  if (!MeasurePass) {
    Exporting = choice == kExportTimeConstants ? exporting : 0;
    TimeConstantPanel(*this, settings);
  }
  Exporting = exporting;
}

void PlotView::DrawSteadyStateStep(double V1, double V2, double I1, double I2, const double* p1, const double* p2) {
  if (MeasurePass) {
    WidenScanRange(*this, I1);
    WidenScanRange(*this, I2);
    return;
  }
  if (NoDrawing) return;
  const int x1 = VoltageToPixel(V1), x2 = VoltageToPixel(V2);
  const int y1 = YToPixel(I1, YMin, YMax), y2 = YToPixel(I2, YMin, YMax);
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
  RecordRowValue(*this, V1);
  RecordRowValue(*this, I1);
  if (p1 != nullptr && p2 != nullptr) {
    DrawProbabilityCurves(*this, x1, x2, p1, p2);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
  }
  EndRunRow(*this);
}
