/*
 * Draws one transition as an arrow or as a label. Both modes compute the same line from the two
 * state centres, so an arrow and its label fit together although they are drawn in separate
 * passes.
 */
#include <cassert>

#include "app/diagram/StateDiagram.h"
#include "app/diagram/TransitionGeometry.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"

void StateDiagram::DrawTransition(int i, int j, int mode, CDC* pDC, int width) {
  const int n = pModel->GetNStates();
  if (i < 0 || i >= n || j < 0 || j >= n) {
    Alert("Could not get state");
    return;
  }
  std::string expression;
  int fast = 0, active = 0;
  // A pair without a rate draws nothing, which lets callers loop over all ordered pairs.
  if (!pModel->GetRate(i, j, expression, fast, active)) return;
  const State& from = pModel->States[i];
  const State& to = pModel->States[j];
  const ArrowLine line = TransitionLine(StateCentre(i), from.X, from.Y, StateCentre(j), to.X, to.Y, i < j);
  if (mode == 1) {
    DrawArrow(line.from, line.to, fast, active, pDC, width);
  } else {
    DrawTransitionLabel(expression, line.from, line.to, i < j, pDC);
  }
}

void StateDiagram::DrawArrow(POINT from, POINT to, int fast, int active, CDC* pDC, int width) {
  assert(pDC != nullptr);
  if (width < 1) return;
  // Widths 2 to 15 take the black pen of that width whatever the flags say. Other widths show the
  // flags by colour: blue when inactive, otherwise red when fast and black when not.
  CPen* pen = width >= 2 && width <= 15 ? &WidthPens[width - 1] : !active ? &BluePen : fast ? &RedPen : &BlackPen;
  CPen* previous = pDC->SelectObject(pen);
  if (previous == nullptr && pen == &BlackPen) Alert("Error in selecting object");
  pDC->MoveTo(from);
  pDC->LineTo(to);
  POINT first, second;
  if (GetArrowHead(from, to, &first, &second)) {
    pDC->MoveTo(to);
    pDC->LineTo(first);
    pDC->MoveTo(to);
    pDC->LineTo(second);
  }
  if (previous != nullptr) pDC->SelectObject(previous);
}

void StateDiagram::DrawTransitionLabel(const std::string& expression, POINT from, POINT to, bool forward,
                                       CDC* pDC) {
  assert(pDC != nullptr);
  if (expression.empty()) return;
  TEXTMETRIC metrics;
  pDC->GetTextMetrics(&metrics);
  CFont font;
  CFont* previous = nullptr;
  if (font.CreateFont(metrics.tmHeight - 1, FW_NORMAL, FIXED_PITCH, "MyFont")) {
    previous = pDC->SelectObject(&font);
  } else {
    Alert("Creation of font failed");
  }
  // Measured again because the label font may have replaced the one measured above, and its
  // character width goes into the label's position.
  pDC->GetTextMetrics(&metrics);
  const POINT corner = GetLabelCorner(from, to, forward, metrics.tmAveCharWidth / 4);
  pDC->TextOut(corner.x, corner.y, expression);
  // The label font is destroyed on return, so it must leave the context first.
  if (previous != nullptr) pDC->SelectObject(previous);
}
