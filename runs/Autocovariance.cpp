#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/DrawPolyline.h"
#include "core/util/ModelLimits.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PixelMapping.h"
#include "runs/PlotView.h"

namespace {
// The start time of curve k of the family: the curves start evenly over t0.
double CurveStart(const Params& settings, int k) { return k * settings.t0 / settings.NPulses; }

// The view's model prepared for the relaxation at V2 from the end of pulse 1
// at V1, which starts from the steady state at VHold; p gets the
// probabilities at the end of pulse 1 and I their current.
void PrepareSecondPulse(PlotView& view, const Params& settings, double* I, double* p) {
  Model& model = *view.pModel;
  model.SetVoltage(settings.V1, true);
  PrepareRunJump(view, p);
  RunTimeCourse(model, settings, settings.t1, I, p);
  model.SetVoltage(settings.V2, true);
}

// The mean current after the step to V2, from the steady state at VHold
// whatever the settings' start says, through the time-course step drawer.
void DrawMeanCurrent(PlotView& view, const Params& settings, double total) {
  Model& model = *view.pModel;
  double I = 0.0, p[MAXSTATESMODEL] = {};
  model.SetVoltage(settings.VHold, true);
  RunSteadyState(model, settings, &I, p);
  PrepareSecondPulse(view, settings, &I, p);
  PrepareRunJump(view, p);
  double next[MAXSTATESMODEL] = {};
  const int n = RunStateCount(model, settings);
  double previous = 0.0;
  for (double t = settings.dt; t <= total; t += settings.dt) {
    double nextI = I;
    std::copy_n(p, n, next);
    RunTimeCourse(model, settings, t, &nextI, next);
    view.DrawTimeCourseStep(previous, t, total, I, nextI, p, next);
    previous = t;
    I = nextI;
    std::copy_n(next, n, p);
  }
}
}  // namespace

void PlotView::Autocovariance() {
  TakeModel();
  const Params& settings = Frame().Settings;
  // The lags run to t2, the mean current to t0 + t2.
  if (!CheckTimeCourseSettings(*pModel, settings) ||
      !CheckTimeStepCount(settings, std::fabs(settings.t0) + std::fabs(settings.t2)))
    return;
  pModel->UseAltArray = settings.UseAltArray;
  PlotRun run(*this);

  double I = 0.0, p[MAXSTATESMODEL] = {};
  StartAtHoldingPotential(*this, &I, p);
  PrepareSecondPulse(*this, settings, &I, p);
  if (settings.AllStates)
    pModel->PrepareAutocovarianceAllStates(p);
  else
    pModel->PrepareAutocovariance(p);

  if (!VaryStepping) AcRangeMax = AcRangeMin = 0.0;
  for (int k = 0; k < settings.NPulses; ++k) {
    const double start = CurveStart(settings, k);
    for (double lag = 0.0; lag <= settings.t2; lag += settings.dt) {
      const double c = pModel->GetAutocovariance(start, lag);
      if (c > AcRangeMax) AcRangeMax = c;
      if (c < AcRangeMin) AcRangeMin = c;
    }
  }

  const double total = settings.t2 + settings.t0;
  CPen* previousPen = pDC->SelectObject(&CurvePens[4]);
  if (!NoDrawing && !MeasurePass) {
    const int width = ClientRect.right - 20;
    std::vector<POINT> curve;
    for (int k = 0; k < settings.NPulses; ++k) {
      const double start = CurveStart(settings, k);
      curve.clear();
      for (double lag = 0.0; lag <= settings.t2; lag += settings.dt)
        curve.push_back({AxisToPixel(start + lag, XMin, total, width, 10, 1),
                         YToPixel(pModel->GetAutocovariance(start, lag), AcRangeMin, AcRangeMax)});
      DrawPolyline(curve.data(), static_cast<int>(curve.size()), pDC);
    }
    const int zero = YToPixel(0.0, AcRangeMin, AcRangeMax);
    pDC->MoveTo(AxisToPixel(0.0, XMin, total, width, 10, 1), zero);
    pDC->LineTo(AxisToPixel(total, XMin, total, width, 10, 1), zero);
  }
  pDC->SelectObject(previousPen);
  if (!NoDrawing) DrawMeanCurrent(*this, settings, total);
}
