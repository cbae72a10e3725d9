#include "runs/ReservoirPlot.h"

#include <cassert>

#include "runs/PixelMapping.h"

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
