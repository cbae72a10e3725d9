/*
 * Draws arrows whose widths follow the rates at a voltage, and keeps the slider, the voltage field
 * and the holding potential in step. A change from either control stores the potential before
 * redrawing, because the redraw reads it through pVHold.
 */
#include <cassert>
#include <cmath>

#include "app/diagram/DiagramWindow.h"
#include "app/diagram/RateWidths.h"
#include "app/diagram/SliderPosition.h"
#include "app/diagram/StateDiagram.h"
#include "core/model/Model.h"

void StateDiagram::DrawRateThickness(double V, CDC* pDC) {
  if (pModel == nullptr || !pModel->IsReady()) return;
  // A context obtained here is released at the end; one passed in stays with the caller.
  CDC* dc = pDC != nullptr ? pDC : window_.GetDC();
  TakeClientSize();
  CFont font;
  CFont* previousFont = SelectTextFont(dc, font);
  for (int i = 0; i < pModel->GetNStates(); ++i) DrawState(i, dc);
  DrawRateArrows(V, dc);
  if (previousFont != nullptr) dc->SelectObject(previousFont);
  if (pDC == nullptr) window_.ReleaseDC(dc);
}

void StateDiagram::DrawRateArrows(double V, CDC* pDC) {
  const int n = pModel->GetNStates();
  if (rateValues_.Size() != n) rateValues_.Resize(n);
  double** rates = rateValues_;
  if (!pModel->GetRateValues(V, rates)) return;
  const RateRange range = FindRateRange(rates, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      // A negative rate is drawn as wide as a positive one of the same magnitude; zero gives width
      // 0 and no arrow.
      const int width = RateWidth(std::fabs(rates[i][j]), range);
      if (width > 0) DrawTransition(i, j, 1, pDC, width);
    }
  }
}

void StateDiagram::ShowDifferentThickness() { DrawRateThickness(0.0, nullptr); }

void StateDiagram::RedrawWithThickness() {
  assert(pVHold != nullptr);
  CDC* dc = window_.GetDC();
  dc->FillRect(window_.ClientRect(), nullptr);
  // Cleared only around OnDraw, so that it leaves out its own arrows and labels while later paints
  // show them again.
  ShowTransitions = 0;
  OnDraw(dc);
  ShowTransitions = 1;
  // The states stand already; only the arrows by rate go over them.
  if (pModel->IsReady()) DrawRateArrows(*pVHold, dc);
  window_.RepaintVoltageControls();
  window_.ReleaseDC(dc);
}

void StateDiagram::OnHScroll(int position) {
  assert(pVHold != nullptr && pVLeft != nullptr && pVRight != nullptr);
  const double V = SliderVoltage(position, *pVLeft, *pVRight);
  *pVHold = V;
  window_.SetVoltageFieldValue(V);
  RedrawWithThickness();
}

void StateDiagram::VoltageFieldChanged() {
  assert(pVHold != nullptr && pVLeft != nullptr && pVRight != nullptr);
  const double V = window_.GetVoltageFieldValue();
  *pVHold = V;
  window_.SetVoltageFieldValue(V);
  // The slider has whole positions only: with a range of -100 to 100, -49 gives 25.5 and so
  // position 25, while *pVHold keeps -49.
  window_.SetSliderPosition(SliderPositionOf(V, *pVLeft, *pVRight));
  RedrawWithThickness();
}
