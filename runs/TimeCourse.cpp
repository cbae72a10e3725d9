#include <algorithm>
#include <cmath>

#include "core/util/ModelLimits.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PixelMapping.h"
#include "runs/PlotView.h"
#include "runs/Sorry.h"
#include "runs/StepDrawing.h"

namespace {
// The probabilities and the current of a time course as it is drawn.
struct CoursePoint {
  double I = 0.0;
  double p[MAXSTATESMODEL] = {};
};

class TimeCourseDrawing {
 public:
  TimeCourseDrawing(PlotView& view, const Params& settings, double total)
      : view_(view), settings_(settings), total_(total), n_(RunStateCount(*view.pModel, settings)) {}

  void Pulses() {
    for (int k = 0; k < settings_.NPulses; ++k) OnePulse(k, PulseOf(settings_, k));
  }

  // Vertical lines at 0, t0, t0 + t1 and the end, and the lines y = 0 and,
  // for channel currents, y = 1; not exported.
  void GuideLines() {
    const int exporting = view_.Exporting;
    view_.Exporting = 0;
    const double t0 = settings_.t0;
    for (double t : {0.0, t0, t0 + settings_.t1, total_})
      view_.DrawTimeCourseStep(t, t, total_, 0.0, 1.0, nullptr, nullptr);
    view_.DrawTimeCourseStep(0.0, total_, total_, 0.0, 0.0, nullptr, nullptr);
    if (!view_.pModel->UsesCurrentFunction()) view_.DrawTimeCourseStep(0.0, total_, total_, 1.0, 1.0, nullptr, nullptr);
    view_.Exporting = exporting;
  }

 private:
  void OnePulse(int k, const Pulse& pulse) {
    Model& model = *view_.pModel;
    model.UseAltArray = settings_.UseAltArray;
    StartAtHoldingPotential(view_, &at_.I, at_.p);
    view_.DrawTimeCourseStep(0.0, std::fabs(settings_.t0), total_, at_.I, at_.I, at_.p, at_.p);

    int switchedToAlt = 0, switchedBack = 0;
    model.SetVoltage(pulse.V1, true);
    PrepareRunJump(view_, at_.p);
    double e = settings_.dt, r = settings_.dt, previous = 0.0;
    for (; e <= pulse.T1; e += settings_.dt, r += settings_.dt) {
      Step(settings_.t0 + previous, settings_.t0 + e, r);
      previous = e;
      view_.SwitchAltParams(k, 1, &switchedToAlt, &switchedBack, &e, &r, at_.p);
    }

    const double offset = settings_.t0 + pulse.T1;
    model.SetVoltage(pulse.V2, true);
    PrepareRunJump(view_, at_.p);
    // The switch counts the time from the start of pulse 1 on: one step past
    // the elapsed time at which the pulse-1 loop stopped.
    double s = e + settings_.dt;
    previous = 0.0;
    e = r = settings_.dt;
    for (; e <= pulse.T2; e += settings_.dt, r += settings_.dt, s += settings_.dt) {
      Step(offset + previous, offset + e, r);
      previous = e;
      view_.SwitchAltParams(k, 2, &switchedToAlt, &switchedBack, &s, &r, at_.p);
    }
  }

  // The step from the point reached to the time course at r after the
  // last prepared jump, drawn from t1 to t2.
  void Step(double t1, double t2, double r) {
    next_.I = at_.I;
    std::copy_n(at_.p, n_, next_.p);
    RunTimeCourse(*view_.pModel, settings_, r, &next_.I, next_.p);
    view_.DrawTimeCourseStep(t1, t2, total_, at_.I, next_.I, at_.p, next_.p);
    std::swap(at_, next_);
  }

  PlotView& view_;
  const Params& settings_;
  const double total_;
  const int n_;
  // The point the course has reached and the one it steps to; overwritten by every step.
  CoursePoint at_;
  CoursePoint next_;
};
}  // namespace

void PlotView::TimeCourse() {
  pDoc = &document_;
  pModel = &document_.DocModel();
  const Params& settings = GetRunFrame().Settings;
  if (!CheckTimeCourseSettings(*pModel, settings)) return;
  const double total = TotalPulseTime(settings);
  if (!(total > 0.0)) {
    Sorry("all durations are 0");
    return;
  }
  pModel->UseAltArray = settings.UseAltArray;
  PlotRun run(*this);
  WaitCursor wait;
  if (NoDrawing && !MeasurePass) return;
  TimeCourseDrawing drawing(*this, settings, total);
  drawing.Pulses();
  if (!MeasurePass) drawing.GuideLines();
}

void PlotView::DrawTimeCourseStep(double t1, double t2, double tmax, double y1, double y2, const double* p1,
                                  const double* p2) {
  if (MeasurePass) {
    WidenScanRange(*this, y1);
    WidenScanRange(*this, y2);
    return;
  }
  if (NoDrawing) return;
  const int right = ClientRect.right;
  const int x1 = AxisToPixel(t1, XMin, tmax, right - 20, 10, 1), x2 = AxisToPixel(t2, XMin, tmax, right - 20, 10, 1);
  const int y1Pixel = YToPixel(y1, YMin, YMax), y2Pixel = YToPixel(y2, YMin, YMax);
  pDC->MoveTo(x1, y1Pixel);
  pDC->LineTo(x2, y2Pixel);
  if (Exporting) {
    ExportValue(t1);
    ExportValue(y1);
  }
  if (p1 == nullptr || p2 == nullptr) {
    EndRunRow(*this);
    return;
  }
  DrawProbabilityCurves(*this, x1, x2, p1, p2);
  pDC->MoveTo(x1, y1Pixel);
  pDC->LineTo(x2, y2Pixel);
  EndRunRow(*this);
}
