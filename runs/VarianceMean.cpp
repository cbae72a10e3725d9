#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/Simplex.h"
#include "core/util/InputPrompt.h"
#include "core/util/Keyboard.h"
#include "core/util/ModelLimits.h"
#include "core/util/NumberText.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

namespace {
constexpr int kF12 = 123;
constexpr int kAskKey = 105;      // i
constexpr int kRestartKey = 114;  // r
// The objective of a point that is no better than any.
constexpr double kNoBestYet = 1e300;

// The parabola variance = i I - I^2 / N of N channels of current i.
double Parabola(const double* x, double I) { return x[0] * I - I * I / x[1]; }

// Gives YMin, YMax and XMin of the view their values back at its end.
class PlotRangeKeeper {
 public:
  explicit PlotRangeKeeper(PlotView& view) : view_(view), yMin_(view.YMin), yMax_(view.YMax), xMin_(view.XMin) {}
  ~PlotRangeKeeper() {
    view_.YMin = yMin_;
    view_.YMax = yMax_;
    view_.XMin = xMin_;
  }
  PlotRangeKeeper(const PlotRangeKeeper&) = delete;
  PlotRangeKeeper& operator=(const PlotRangeKeeper&) = delete;

 private:
  PlotView& view_;
  const double yMin_, yMax_, xMin_;
};

// The fit of the parabola to the points (I[k], v[k]) from (0.5, 1) until F12
// or the end of the iteration limit; "i" asks new values of the point, the
// step and the limit and restarts, "r" restarts at the current point. The
// best point met; when no point was better than 1e300, the point the fit
// last started from.
std::vector<double> FitParabola(const std::vector<double>& I, const std::vector<double>& v) {
  std::vector<double> x{0.5, 1.0};
  double step = 0.2;
  int limit = 5000;
  auto simplex = std::make_unique<Simplex>();
  std::vector<double> best = x;
  double bestValue = kNoBestYet;
  int counter = 0;
  auto restart = [&] {
    simplex->Init(step, x.data(), 2);
    best = x;
    bestValue = kNoBestYet;
    counter = 0;
  };
  restart();
  InputPrompt prompt;
  for (;;) {
    double chi = 0.0;
    for (std::size_t k = 0; k < I.size(); ++k) {
      const double d = Parabola(x.data(), I[k]) - v[k];
      chi += d * d;
    }
    if (chi < bestValue) {
      bestValue = chi;
      best = x;
    }
    simplex->NextPoint(x.data(), chi);
    const int key = PollKey();
    if (key == kF12) break;
    if (key == kAskKey) {
      prompt.AskDouble(x[0], "i");
      prompt.AskDouble(x[1], "N");
      prompt.AskDouble(step, "StepSize");
      prompt.AskInt(limit, "MaxIter");
      restart();
    } else if (key == kRestartKey) {
      restart();
    }
    if (counter > limit) break;
    ++counter;
  }
  return best;
}
}  // namespace

void PlotView::VarianceMean() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckTimeCourseSettings(*pModel, settings) || !CheckTimeStepCount(settings, settings.t2)) return;
  PlotRun run(*this);
  Model& model = *pModel;
  const int n = model.GetNEffectiveStates();
  model.UseAltArray = settings.UseAltArray;
  WaitCursor wait;

  double current = 0.0, p[MAXSTATESMODEL] = {};
  model.SetVoltage(settings.VHold, true);
  model.GetSteadyState(&current, p);
  model.SetVoltage(settings.V1, true);
  model.PrepareJump(p);
  WarnComplexEigenvalues(model.ComplexEigenvalues != 0);
  model.GetTimeCourse(settings.t1, &current, p);
  model.SetVoltage(settings.V2, true);
  model.PrepareJump(p);
  WarnComplexEigenvalues(model.ComplexEigenvalues != 0);

  // The mean currents and the variances through pulse 2, with their ranges.
  std::vector<double> I, v;
  double Imin = 1e200, Imax = -1e200, vmax = 0.0;
  for (double t = 0.0; t <= settings.t2; t += settings.dt) {
    double q[MAXSTATESMODEL];
    std::copy_n(p, n, q);
    double mean = 0.0, variance = 0.0;
    model.GetTimeCourse(t, &mean, q);
    model.GetVarianceAtTime(t, &variance);
    I.push_back(mean);
    v.push_back(variance);
    Imin = std::min(Imin, mean);
    Imax = std::max(Imax, mean);
    vmax = std::max(vmax, variance);
  }

  // x runs over the mean currents from 0 to Imax, y over the variances
  // from 0 to vmax. Currents that are never positive get the range from the
  // lowest one up to 0 in place of an axis that ends below its start.
  PlotRangeKeeper keeper(*this);
  YMin = 0.0;
  YMax = vmax;
  XMin = 0.0;
  double xEnd = I.empty() ? 0.0 : Imax;
  if (!I.empty() && Imax <= 0.0) {
    XMin = Imin;
    xEnd = 0.0;
  }
  for (std::size_t k = 0; k < I.size(); ++k) {
    const std::size_t from = k == 0 ? 0 : k - 1;
    DrawTimeCourseStep(I[from], I[k], xEnd, v[from], v[k], nullptr, nullptr);
  }

  const std::vector<double> fitted = FitParabola(I, v);
  CPen* previousPen = pDC->SelectObject(&CurvePens[0]);
  for (std::size_t k = 1; k < I.size(); ++k)
    DrawTimeCourseStep(I[k - 1], I[k], xEnd, Parabola(fitted.data(), I[k - 1]), Parabola(fitted.data(), I[k]),
                       nullptr, nullptr);
  pDC->SelectObject(previousPen);

  TEXTMETRIC metrics{};
  pDC->GetTextMetrics(&metrics);
  const int y = metrics.tmHeight + 1;
  pDC->TextOut(10, y, std::string(65, ' '));
  pDC->TextOut(10, y, "i = " + NumberText(fitted[0], 6) + " N = " + NumberText(fitted[1], 6));
}
