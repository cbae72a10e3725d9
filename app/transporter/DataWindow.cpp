/*
 * Plots the transporter data of the owner's settings: current against voltage for one group when
 * Kind is 0, otherwise reversal potentials against a computed equilibrium potential. Both drawings
 * clear the background, work out ranges and scales, store them in members and only then convert
 * values to pixels, because IVPixel and ErevPixel read those members. Model values are added once
 * the data are marked as fitted. Draw only requests a repaint, so changed data appear at the next
 * paint.
 */
#include "app/transporter/DataWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/transporter/TransportDiag.h"
#include "runs/PixelMapping.h"

namespace {
constexpr COLORREF kCurveColours[10] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                        RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255), RGB(150, 150, 150),
                                        RGB(200, 0, 100), RGB(0, 100, 200)};

// Pixels per unit over a span of pixels; a zero range maps everything to
// the low edge.
double Scale(int pixels, double low, double high) { return high > low ? pixels / (high - low) : 0.0; }

void Dot(CDC* dc, POINT p) { dc->Ellipse(p.x - 5, p.y - 5, p.x + 5, p.y + 5); }
}  // namespace

DataWindow::DataWindow(TransportDiag* owner, const RECT& rect, int kind)
    : BackingImageWidget(owner), Kind(kind), owner_(owner) {
  setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  AxisPen.CreatePen(PS_DOT, 1, RGB(255, 0, 0));
  BlackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  ModelPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  for (int k = 0; k < 10; ++k) ColourPens[k].CreatePen(PS_SOLID, 1, kCurveColours[k]);
  show();
}

void DataWindow::Draw() { Invalidate(); }

void DataWindow::OnDraw(CDC* dc) {
  if (Kind == 0)
    DrawIV(dc);
  else
    DrawErev(dc);
}

// Must run before any scaling, as the scales and both pixel functions use the ClientRect fetched
// here.
void DataWindow::Begin(CDC* dc) {
  GetClientRect(&ClientRect);
  dc->FillRect(ClientRect, dc->GetCurrentBrush());
}

// Pixel rows count downwards, so the current is subtracted from the bottom edge. In a client area
// 410 wide starting at 0, a range of -100 to 100 gives the scale 400 / 200 = 2, and v = 0 lands at
// 200 + 4 = 204.
POINT DataWindow::IVPixel(double v, double i) const {
  return {TruncToPixel((v - IVVMin) * IVXScale) + ClientRect.left + 4,
          ClientRect.bottom - TruncToPixel((i - IVIMin) * IVYScale) - 4};
}

POINT DataWindow::ErevPixel(double e, double u) const {
  return {TruncToPixel((e - ErevXMin) * ErevXScale) + ClientRect.left + 4,
          ClientRect.bottom - TruncToPixel((u - ErevYMin) * ErevYScale) - 4};
}

void DataWindow::DrawIV(CDC* dc) {
  Begin(dc);
  const TransportData& data = *owner_->Settings.pData;
  if (data.NGroups < 1) return (void)dc->TextOut(40, 40, "NO EXPS");
  // A negative group typed into the field is refused like one beyond the last.
  if (owner_->ExpToShow >= data.NGroups || owner_->ExpToShow < 0) return (void)dc->TextOut(40, 40, "pos too large");
  const TransportGroup& g = data.Groups[owner_->ExpToShow];
  IVXScale = Scale(ClientRect.right - ClientRect.left - 10, g.VMin, g.VMax);
  IVYScale = Scale(ClientRect.bottom - ClientRect.top - 10, g.IMin, g.IMax);
  IVIMin = g.IMin;
  IVVMin = g.VMin;
  CPen* previous = dc->SelectObject(&AxisPen);
  // The dotted axes mark zero current and zero voltage. They are not clamped, so an axis whose
  // zero lies outside the group's range falls outside the plotted span.
  dc->MoveTo(IVPixel(g.VMin, 0.0));
  dc->LineTo(IVPixel(g.VMax, 0.0));
  dc->MoveTo(IVPixel(0.0, g.IMin));
  dc->LineTo(IVPixel(0.0, g.IMax));
  dc->SelectObject(&BlackPen);
  for (int c = 0; c < g.NExps; ++c) {
    const IVExperiment& e = g.Exps[c];
    // The colours repeat after ten curves: curve 10 has the colour of curve 0.
    dc->SelectObject(&ColourPens[c % 10]);
    for (int k = 0; k < e.NPoints; ++k) Dot(dc, IVPixel(e.V[k], e.I[k]));
    if (data.Fitted && e.NPoints > 0) {
      std::vector<POINT> line;
      // The model currents are multiplied by the group's scale factor to be comparable with the
      // measured ones. IModel must hold NPoints values once Fitted is set.
      for (int k = 0; k < e.NPoints; ++k) line.push_back(IVPixel(e.V[k], g.Scale * e.IModel[k]));
      dc->Polyline(line.data(), static_cast<int>(line.size()));
    }
  }
  dc->SelectObject(previous);
}

void DataWindow::DrawErev(CDC* dc) {
  Begin(dc);
  // Not const, because the loop below stores the equilibrium potential in each point for the
  // drawing loop to use.
  TransportData& data = *owner_->Settings.pData;
  if (data.Erevs.NP < 1) return (void)dc->TextOut(40, 40, "NO EREVS");
  // The limits start inverted, so that the first point replaces both the minimum and the maximum.
  ErevYMin = ErevXMin = 1e300;
  ErevXMax = ErevYMax = -1e300;
  for (::ErevPoint& p : data.Erevs.Points) {
    // Either the chloride ratio or the pH difference gives the x value. Clint 10 with Clext 100
    // gives 25 * ln(0.1), about -57.6; a pHint one below pHext gives about the same.
    p.EqPotential = owner_->Settings.ErevVsEcl != 0 ? 25.0 * std::log(p.Clint / p.Clext)
                                                     : 25.0 * 2.3026 * (p.pHint - p.pHext);
    ErevXMin = std::min(ErevXMin, p.EqPotential);
    ErevXMax = std::max(ErevXMax, p.EqPotential);
    ErevYMin = std::min(ErevYMin, p.Erev);
    ErevYMax = std::max(ErevYMax, p.Erev);
    // One infinite or undefined model value would spoil the scale for all points, so such values
    // are left out here and in the drawing below.
    if (data.Fitted && std::isfinite(p.ErevModel)) {
      ErevYMin = std::min(ErevYMin, p.ErevModel);
      ErevYMax = std::max(ErevYMax, p.ErevModel);
    }
  }
  // With a single point the x range is zero, so the scale is 0 and the dot sits at the left
  // margin.
  ErevXScale = Scale(ClientRect.right - ClientRect.left - 10, ErevXMin, ErevXMax);
  ErevYScale = Scale(ClientRect.bottom - ClientRect.top - 10, ErevYMin, ErevYMax);
  dc->MoveTo(ErevPixel(0.0, ErevYMin));
  dc->LineTo(ErevPixel(0.0, ErevYMax));
  dc->MoveTo(ErevPixel(ErevXMin, 0.0));
  dc->LineTo(ErevPixel(ErevXMax, 0.0));
  for (const ::ErevPoint& p : data.Erevs.Points) {
    Dot(dc, ErevPixel(p.EqPotential, p.Erev));
    if (data.Fitted && std::isfinite(p.ErevModel)) {
      CPen* previous = dc->SelectObject(&ModelPen);
      Dot(dc, ErevPixel(p.EqPotential, p.ErevModel));
      // Puts the earlier pen back, so that the next measured dot is not drawn in the model's blue.
      dc->SelectObject(previous);
    }
  }
}
