#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/ModelLimits.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PixelMapping.h"
#include "runs/PlotView.h"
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
      : view_(view), settings_(settings), total_(total), n_(RunStateCount(*view.pModel, settings)) {
    for (int k = 0; k < kAhead; ++k) aheadRows_[k] = ahead_[k].p;
  }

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
    ClearAhead();
    double e = settings_.dt, r = settings_.dt, previous = 0.0;
    for (; e <= pulse.T1; e += settings_.dt, r += settings_.dt) {
      Step(settings_.t0 + previous, settings_.t0 + e, e, r, pulse.T1);
      previous = e;
      Switch(k, 1, &switchedToAlt, &switchedBack, &e, &r);
    }

    const double offset = settings_.t0 + pulse.T1;
    model.SetVoltage(pulse.V2, true);
    PrepareRunJump(view_, at_.p);
    ClearAhead();
    // The switch counts the time from the start of pulse 1 on: one step past
    // the elapsed time at which the pulse-1 loop stopped.
    double s = e + settings_.dt;
    previous = 0.0;
    e = r = settings_.dt;
    for (; e <= pulse.T2; e += settings_.dt, r += settings_.dt, s += settings_.dt) {
      Step(offset + previous, offset + e, e, r, pulse.T2);
      previous = e;
      Switch(k, 2, &switchedToAlt, &switchedBack, &s, &r);
    }
  }

  // The alternative-parameter switch; a switch prepares a new jump, which
  // the points ahead do not follow.
  void Switch(int k, int pulse, int* switchedToAlt, int* switchedBack, double* t, double* r) {
    const int toAlt = *switchedToAlt, back = *switchedBack;
    view_.SwitchAltParams(k, pulse, switchedToAlt, switchedBack, t, r, at_.p);
    if (*switchedToAlt != toAlt || *switchedBack != back) ClearAhead();
  }

  // The step from the point reached to the time course at r after the
  // last prepared jump, drawn from t1 to t2; e is the elapsed time of the
  // pulse, which ends at end.
  void Step(double t1, double t2, double e, double r, double end) {
    next_.I = at_.I;
    std::copy_n(at_.p, n_, next_.p);
    if (!TakeAhead(e, r, end)) RunTimeCourse(*view_.pModel, settings_, r, &next_.I, next_.p);
    view_.DrawTimeCourseStep(t1, t2, total_, at_.I, next_.I, at_.p, next_.p);
    std::swap(at_, next_);
  }

  void ClearAhead() {
    aheadCount_ = aheadNext_ = 0;
    aheadFailed_ = false;
  }

  // The point at r into next_ from the points ahead, computing the next ones
  // first when they are used up; false when they cannot be computed together.
  bool TakeAhead(double e, double r, double end) {
    if (aheadNext_ >= aheadCount_ || aheadTimes_[aheadNext_] != r) FillAhead(e, r, end);
    if (aheadNext_ >= aheadCount_) return false;
    const int k = aheadNext_++;
    next_.I = aheadI_[k];
    std::copy_n(ahead_[k].p, n_, next_.p);
    return true;
  }

  // The relaxation times of the steps from (e, r) on, advanced as the pulse
  // loops advance them, until e passes end.
  void FillAhead(double e, double r, double end) {
    aheadCount_ = aheadNext_ = 0;
    if (aheadFailed_) return;
    int count = 0;
    for (; count < kAhead && e <= end; e += settings_.dt, r += settings_.dt) aheadTimes_[count++] = r;
    if (RunTimeCourseAt(*view_.pModel, settings_, aheadTimes_, count, aheadI_, aheadRows_))
      aheadCount_ = count;
    else
      aheadFailed_ = true;
  }

  PlotView& view_;
  const Params& settings_;
  const double total_;
  const int n_;
  // The point the course has reached and the one it steps to; overwritten by every step.
  CoursePoint at_;
  CoursePoint next_;
  // The points at the next relaxation times of the jump, computed together
  // by FillAhead and taken in turn by TakeAhead; a new jump clears them, and
  // a failure to compute them leaves the rest of the jump to single steps.
  static constexpr int kAhead = 128;
  double aheadTimes_[kAhead] = {};
  double aheadI_[kAhead] = {};
  std::vector<CoursePoint> ahead_ = std::vector<CoursePoint>(kAhead);
  double* aheadRows_[kAhead] = {};
  int aheadCount_ = 0;
  int aheadNext_ = 0;
  bool aheadFailed_ = false;
};
}  // namespace

void PlotView::TimeCourse() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckTimeCourseSettings(*pModel, settings)) return;
  double total = 0.0;
  if (!CheckTotalPulseTime(settings, &total) || !CheckTimeStepCount(settings, total)) return;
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
