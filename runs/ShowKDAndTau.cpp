/*
 * Plots the stored KD and tau values against voltage, each kind in its own panel with a
 * logarithmic value axis, and adds the model's curves once a fit exists. The voltage mappings take
 * no range as argument, so each panel writes its range into the shared settings before it draws,
 * and the old range is restored at the end.
 */
#include <algorithm>
#include <cmath>

#include "core/util/Sorry.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {

// Sets the settings' voltage range to the values' range, 10 mV wide when
// they are all equal.
void SetVoltageRange(Params& s, const std::vector<double>& v) {
  // Needs at least one value, since the iterators are dereferenced; the callers check their counts
  // first.
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  s.VLeft = *lo;
  s.Vright = *hi;
  // Values that are all -60 give the range -70 to -60.
  if (!(s.Vright > s.VLeft)) s.VLeft -= 10.0;
}

struct LogRange {
  double min;
  double max;
};

// The bounds of the value axis as natural logarithms: values from 1 to 100 give 0 and about 4.6.
// Like SetVoltageRange, it needs at least one value.
LogRange LogRangeOf(const std::vector<double>& v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return {std::log(std::fabs(*lo)), std::log(std::fabs(*hi))};
}

}  // namespace

void PlotView::ShowKDAndTau() {
  PlotRun run(*this);
  const KDTauData& data = Program().KDTau;
  if (data.NKD < 1 && data.NTau < 1) return Sorry("no data");
  Params& s = Frame().Settings;
  const double vLeft = s.VLeft, vRight = s.Vright;
  const int yb = YToPixel(YMin, YMin, YMax), yt = YToPixel(YMax, YMin, YMax);

  // One panel: its frame over the voltage range, then the data and model
  // drawn by the caller through the mapping x(v), y(value).
  auto frame = [&](auto x) {
    pDC->MoveTo(x(s.VLeft), yb);
    pDC->LineTo(x(s.Vright), yb);
    pDC->LineTo(x(s.Vright), yt);
    pDC->LineTo(x(s.VLeft), yt);
    pDC->LineTo(x(s.VLeft), yb);
  };
  auto dot = [&](int x, int y) { pDC->Ellipse(x - 3, y - 3, x + 3, y + 3); };

  if (data.NKD > 0) {
    SetVoltageRange(s, data.X);
    const LogRange r = LogRangeOf(data.KD);
    auto x = [this](double v) { return VoltageToPixel(v); };
    // The model values go through this mapping too, so a fitted curve beyond the range of the data
    // leaves the frame.
    auto y = [&](double value) { return YToPixel(std::log(std::fabs(value)), r.min, r.max); };
    frame(x);
    for (int j = 0; j < data.NKD; ++j) dot(x(data.X[j]), y(data.KD[j]));
    if (data.Fitted) {
      pDC->MoveTo(x(data.X[0]), y(data.KDModel[0]));
      for (int j = 1; j < data.NKD; ++j) pDC->LineTo(x(data.X[j]), y(data.KDModel[j]));
    }
  }

  if (data.NTau > 0) {
    SetVoltageRange(s, data.C2);
    const LogRange r = LogRangeOf(data.Tau);
    auto x = [this](double v) { return VoltageToPixelRightHalf(v); };
    auto y = [&](double value) { return YToPixel(std::log(std::fabs(value)), r.min, r.max); };
    frame(x);
    // Consecutive rows of one concentration form a group with its own pen.
    int pen = 0;
    // The start value differs from any real concentration, so the first row opens a group.
    double previous = -1.0;
    pDC->SelectObject(&CurvePens[0]);
    for (int i = 0; i < data.NTau; ++i) {
      if (data.C1[i] != previous) {
        // Only neighbouring rows are compared: concentrations 1, 1, 5, 1 make three groups with
        // pens 0, 1 and 2. After five groups the pens repeat.
        pDC->SelectObject(&CurvePens[pen++ % 5]);
        previous = data.C1[i];
      }
      dot(x(data.C2[i]), y(data.Tau[i]));
    }
    if (data.Fitted) {
      // Starting over gives each model curve the pen of its data points.
      pen = 0;
      previous = -1.0;
      for (int i = 0; i < data.NTau; ++i) {
        const int px = x(data.C2[i]), py = y(data.TauModel[i]);
        if (data.C1[i] != previous) {
          // A new group starts with a move, so that its curve isn't joined to the one before.
          pDC->MoveTo(px, py);
          pDC->SelectObject(&CurvePens[pen++ % 5]);
          previous = data.C1[i];
        } else {
          pDC->LineTo(px, py);
        }
      }
    }
  }
  s.VLeft = vLeft;
  s.Vright = vRight;
}
