#include <cassert>
#include <cmath>

#include "app/diagram/DiagramWindow.h"
#include "app/diagram/RateWidths.h"
#include "app/diagram/SliderPosition.h"
#include "app/diagram/StateDiagram.h"
#include "core/model/Model.h"

void StateDiagram::DrawRateThickness(double V, CDC* pDC) {
  if (pModel == nullptr || !pModel->IsReady()) return;
  CDC* dc = pDC != nullptr ? pDC : window_.GetDC();
  TakeClientSize();
  CFont font;
  CFont* previousFont = SelectTextFont(dc, font);
  const int n = pModel->GetNStates();
  for (int i = 0; i < n; ++i) DrawState(i, dc);

  if (rateValues_.Size() != n) rateValues_.Resize(n);
  double** rates = rateValues_;
  pModel->GetRateValues(V, rates);
  const RateRange range = FindRateRange(rates, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      const int width = RateWidth(std::fabs(rates[i][j]), range);
      if (width > 0) DrawTransition(i, j, 1, dc, width);
    }
  }

  if (previousFont != nullptr) dc->SelectObject(previousFont);
  if (pDC == nullptr) window_.ReleaseDC(dc);
}

void StateDiagram::ShowDifferentThickness() { DrawRateThickness(0.0, nullptr); }

void StateDiagram::RedrawWithThickness() {
  assert(pVHold != nullptr);
  CDC* dc = window_.GetDC();
  dc->FillRect(window_.ClientRect(), nullptr);
  ShowTransitions = 0;
  OnDraw(dc);
  ShowTransitions = 1;
  DrawRateThickness(*pVHold, dc);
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
  window_.SetSliderPosition(SliderPositionOf(V, *pVLeft, *pVRight));
  RedrawWithThickness();
}
