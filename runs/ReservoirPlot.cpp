/*
 * Draws the stored curves of a reservoir run as two panels side by side and writes them to the
 * clipboard as text. Draw's steps depend on their order: the geometry gives the panel sizes, the
 * ranges feed the labels, and the scales divide one by the other before a curve is mapped to
 * pixels. Which reservoirs have data comes from the stored run, but which curves are shown is read
 * from the model at the time of the call, so the same run can be drawn again with other choices.
 */
#include "runs/ReservoirPlot.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "core/model/Model.h"
#include "core/util/Clipboard.h"
#include "core/util/NumberText.h"
#include "protocols/RunFrame.h"
#include "runs/PixelMapping.h"

// DrawCurves finds the pens by index: reservoir r takes 3r for inside, 3r + 1 for outside and 3r +
// 2 for flux. Pen 6 is for the current and pen 7 for the zero line, so the order here must not
// change.
ReservoirPlot::ReservoirPlot() {
  Pens[0].CreatePen(PS_SOLID, 3, RGB(0, 0, 153));
  Pens[1].CreatePen(PS_SOLID, 3, RGB(136, 192, 255));
  Pens[2].CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  Pens[3].CreatePen(PS_SOLID, 3, RGB(0, 153, 0));
  Pens[4].CreatePen(PS_SOLID, 3, RGB(136, 255, 192));
  Pens[5].CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
  Pens[6].CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  Pens[7].CreatePen(PS_SOLID, 2, RGB(150, 150, 150));
  Reset();
}

// Only the curves, their flags and the count are cleared; Dt, the other run values, the geometry
// and the scales stay.
void ReservoirPlot::Reset() {
  Current.clear();
  for (int r = 0; r < NRESERVOIRS; ++r) {
    Inside[r].clear();
    Outside[r].clear();
    Flux[r].clear();
    Used[r] = false;
  }
  NPoints = 0;
}

int ReservoirPlot::ValueToPixel(int flux, double v) const {
  // A range of no width leaves an infinite scale; the clamp keeps it off the int conversion.
  const double offset = flux != 0 ? (v - FluxMin) * FluxScale : (v - CMin) * CScale;
  // Rows grow downwards, so the offset is taken from the bottom. In a client 300 high the panel
  // runs from 5 to 295; with a range of 0 to 10, CScale is 29 and the value 5 lands on row 295 -
  // 145 = 150.
  return TruncToPixel(PanelBottom - static_cast<double>(TruncToPixel(offset)));
}

void ReservoirPlot::DrawCurve(CDC* dc, int flux, const std::vector<double>& values) const {
  if (values.empty()) return;
  assert(dc != nullptr);
  const int left = flux != 0 ? Panel2Left : LeftMargin;
  dc->MoveTo(left, ValueToPixel(flux, values[0]));
  for (std::size_t i = 1; i < values.size(); ++i)
    dc->LineTo(TruncToPixel(left + static_cast<double>(TruncToPixel(static_cast<double>(i) * XScale))),
               ValueToPixel(flux, values[i]));
}

namespace {
// Widens the bounds to take in the values. An empty curve changes nothing, nor does a NaN, which
// fails both comparisons.
void Extend(const std::vector<double>& values, double* low, double* high) {
  for (double v : values) {
    *low = std::min(*low, v);
    *high = std::max(*high, v);
  }
}

// A range of no width is widened around its value, so that its scale
// stays finite and a constant curve lies inside the panel.
void WidenEmptyRange(double* low, double* high) {
  if (*low != *high) return;
  const AxisRange range = UsableRange(*low, *high);
  *low = range.low;
  *high = range.high;
}

// A reservoir switched on after the run has empty curves; the 0 given for them keeps the columns
// of the table aligned.
double Stored(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }

void AppendValue(double v, std::string* line) {
  *line += '\t';
  *line += NumberText(v, 8);
}
}  // namespace

void ReservoirPlot::Draw(const RECT& client, CDC* dc, const Model& model, const Params& s) {
  assert(dc != nullptr);
  SetGeometry(client);
  DrawFrames(dc);
  SetRanges(model, s);
  DrawLabels(dc);
  SetScales();
  DrawCurves(dc, model);
  dc->TextOut(LeftMargin + 2, 10, "concentrations");
  dc->TextOut(Panel2Left + 2, 10, "current / fluxes");
}

void ReservoirPlot::SetGeometry(const RECT& client) {
  // The left margin holds the labels. A client too narrow for it gets a margin of 1, so that the
  // panels don't get a negative width.
  LeftMargin = client.right < 151 ? 1 : 150;
  // Dividing by 2.05 instead of 2 leaves room for the gap of 10. A client 1000 wide gives 850 /
  // 2.05, cut to 414: panels from 150 to 564 and from 574 to 988.
  PanelWidth = static_cast<int>((client.right - LeftMargin) / 2.05);
  Panel1Right = LeftMargin + PanelWidth;
  Panel2Left = Panel1Right + 10;
  Panel2Right = Panel2Left + PanelWidth;
  PanelTop = 5;
  PanelBottom = client.bottom - 5;
  PanelHeight = client.bottom - 10;
}

void ReservoirPlot::DrawFrames(CDC* dc) const {
  for (const auto& [left, right] : {std::pair{LeftMargin, Panel1Right}, std::pair{Panel2Left, Panel2Right}}) {
    dc->MoveTo(left, PanelTop);
    dc->LineTo(right, PanelTop);
    dc->LineTo(right, PanelBottom);
    dc->LineTo(left, PanelBottom);
    dc->LineTo(left, PanelTop);
  }
}

void ReservoirPlot::SetRanges(const Model& model, const Params& s) {
  if (s.ConcScaling == 0) {
    // The bounds start inverted, so the first value scanned sets both.
    CMin = 1e300;
    CMax = -1e300;
    for (int r = 0; r < NRESERVOIRS; ++r) {
      if (!Used[r]) continue;
      if (model.Reservoirs[r].ShowInside) Extend(Inside[r], &CMin, &CMax);
      if (model.Reservoirs[r].ShowOutside) Extend(Outside[r], &CMin, &CMax);
    }
  } else {
    CMin = s.CMin;
    CMax = s.CMax;
  }
  if (s.FluxScaling == 0) {
    FluxMin = 1e300;
    FluxMax = -1e300;
    if (model.ReservoirOption) Extend(Current, &FluxMin, &FluxMax);
    for (int r = 0; r < NRESERVOIRS; ++r)
      if (Used[r] && model.Reservoirs[r].ShowFlux) Extend(Flux[r], &FluxMin, &FluxMax);
  } else {
    FluxMin = s.MinFlux;
    FluxMax = s.MaxFlux;
  }
  // Fixed ranges pass through here too, so equal limits in the settings can't cause a division by
  // zero in SetScales.
  WidenEmptyRange(&CMin, &CMax);
  WidenEmptyRange(&FluxMin, &FluxMax);
}

void ReservoirPlot::DrawLabels(CDC* dc) const {
  TEXTMETRIC metrics;
  dc->GetTextMetrics(&metrics);
  const std::pair<const char*, double> labels[] = {{"t: ", TotalTime},    {"dt: ", Dt},     {"v: ", HoldingVoltage},
                                                   {"MinC: ", CMin},      {"MaxC: ", CMax}, {"MinFlux: ", FluxMin},
                                                   {"MaxFlux: ", FluxMax}};
  int y = 2;
  for (const auto& [label, value] : labels) {
    dc->TextOut(2, y, label + NumberText(value, 6));
    y += metrics.tmHeight;
  }
}

void ReservoirPlot::SetScales() {
  CScale = PanelHeight / (CMax - CMin);
  FluxScale = PanelHeight / (FluxMax - FluxMin);
  // N points span N - 1 intervals, which puts the last one at the right edge. The 0.001 keeps the
  // divisor from being zero for a single point and costs little otherwise: 101 points over 400
  // pixels end at 399.
  XScale = PanelWidth / (static_cast<double>(Current.size()) - 1.0 + 0.001);
}

void ReservoirPlot::DrawCurves(CDC* dc, const Model& model) {
  // The pens belong to this object, so the device context gets its former pen back at the end.
  CPen* previous = dc->GetCurrentPen();
  // The zero line is drawn only when zero lies strictly inside the range; on a bound it would
  // coincide with the frame.
  if (FluxMin < 0.0 && 0.0 < FluxMax) {
    dc->SelectObject(&Pens[7]);
    const int y = ValueToPixel(1, 0.0);
    dc->MoveTo(Panel2Left, y);
    dc->LineTo(TruncToPixel(Panel2Left + static_cast<double>(TruncToPixel(Current.size() * XScale))), y);
  }
  if (model.ReservoirOption) {
    dc->SelectObject(&Pens[6]);
    DrawCurve(dc, 1, Current);
  }
  // Reservoirs 0 and 1 have pens; the others are exported only.
  for (int r = 0; r < 2; ++r) {
    if (!Used[r]) continue;
    const Reservoir& reservoir = model.Reservoirs[r];
    if (reservoir.ShowInside) {
      dc->SelectObject(&Pens[3 * r]);
      DrawCurve(dc, 0, Inside[r]);
    }
    if (reservoir.ShowOutside) {
      dc->SelectObject(&Pens[3 * r + 1]);
      DrawCurve(dc, 0, Outside[r]);
    }
    if (reservoir.ShowFlux) {
      dc->SelectObject(&Pens[3 * r + 2]);
      DrawCurve(dc, 1, Flux[r]);
    }
  }
  dc->SelectObject(previous);
}

void ReservoirPlot::ExportToClipboard(const Model& model) const {
  if (Current.empty()) return;
  std::string text;
  for (std::size_t i = 0; i < Current.size(); ++i) {
    text += NumberText(static_cast<double>(i) * Dt, 8);
    for (int r = 0; r < NRESERVOIRS; ++r) {
      const Reservoir& reservoir = model.Reservoirs[r];
      // Goes by the model's present Use, not by Used, so every line has the same columns whatever
      // the run contained.
      if (!reservoir.Use) continue;
      if (reservoir.ShowInside) AppendValue(Stored(Inside[r], i), &text);
      if (reservoir.ShowOutside) AppendValue(Stored(Outside[r], i), &text);
      // The current belongs to no reservoir; its column stands between the concentrations and the
      // flux of reservoir 0.
      if (r == 0 && model.ReservoirOption) AppendValue(Current[i], &text);
      if (reservoir.ShowFlux) AppendValue(Stored(Flux[r], i), &text);
    }
    text += "\r\n";
  }
  CopyToClipboard(text);
}
