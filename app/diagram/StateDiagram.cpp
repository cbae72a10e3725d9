/*
 * Paints the whole pane on a context that the caller supplies, and holds the pieces other
 * operations share: pens, brushes, the client size and the box of a state. OnDraw takes the client
 * size before it places a state, since state centres are scaled from it. Hit tests between two
 * paints therefore work with the size of the latest drawing.
 */
#include "app/diagram/StateDiagram.h"

#include <cassert>

#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/DiagramWindow.h"
#include "core/model/Model.h"
#include "platform/Services.h"

namespace {

int FontHeight(CDC* dc) {
  TEXTMETRIC metrics;
  dc->GetTextMetrics(&metrics);
  return metrics.tmHeight;
}

// One line of text at y, then y moves one line down; an empty text only moves y.
void WriteLine(CDC* dc, int& y, int lineHeight, const std::string& text) {
  if (!text.empty()) dc->TextOut(2, y, text);
  y += lineHeight;
}

}  // namespace

StateDiagram::StateDiagram(DiagramWindow& window, Model& model) : pModel(&model), window_(window) {
  RedPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  BluePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  BlackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  for (int k = 0; k < 15; ++k) WidthPens[k].CreatePen(PS_SOLID, k + 1, RGB(0, 0, 0));
  RedBrush.CreateSolidBrush(RGB(255, 0, 0));
  GreenBrush.CreateSolidBrush(RGB(0, 255, 0));
}

// Using right and bottom as width and height relies on a client rectangle that starts at 0, 0.
void StateDiagram::TakeClientSize() {
  const RECT client = window_.ClientRect();
  DrawWidth = client.right;
  DrawHeight = client.bottom;
}

POINT StateDiagram::StateCentre(int i) const {
  const State& state = pModel->States[i];
  return StatePixelCentre(state.X, state.Y, DrawWidth, DrawHeight);
}

bool StateDiagram::GetStateRect(int i, RECT* rect) const {
  assert(rect != nullptr);
  // This check has to come before StateCentre, which indexes States unchecked; on false, rect is
  // untouched.
  if (i < 0 || i >= pModel->GetNStates()) return false;
  *rect = StateBox(StateCentre(i));
  return true;
}

// The context goes on referring to font, so the caller must keep it alive until the returned font
// is selected back.
CFont* StateDiagram::SelectTextFont(CDC* pDC, CFont& font) {
  font.CreateFont(FontHeight(pDC) - 2, FW_NORMAL, FIXED_PITCH, "MyFont");
  return pDC->SelectObject(&font);
}

void StateDiagram::OnDraw(CDC* pDC) {
  assert(pDC != nullptr);
  window_.ArrangeControls();
  TakeClientSize();
  CFont font;
  CFont* previousFont = SelectTextFont(pDC, font);
  // Measured after the font is selected, so that the line step fits the smaller text.
  const int h = FontHeight(pDC);

  int y = h;
  std::string text;
  pModel->GetCurrentFunctionString(text);
  // An empty current function still takes up its line, so the lines below do not move.
  WriteLine(pDC, y, h, text.empty() ? "" : "Transporter/gating current function: " + text);
  const int nFunctions = pModel->GetNFunctions();
  for (int k = 0; k < nFunctions; ++k) {
    pModel->GetFunctionString(k, text);
    WriteLine(pDC, y, h, "FUNC[" + std::to_string(k) + "]= " + text);
  }
  if (nFunctions >= 1) y += h;
  for (int k = 0; k < pModel->GetNVariables(); ++k) {
    pModel->GetVariableString(k, text);
    WriteLine(pDC, y, h, "Variable w[" + std::to_string(k) + "]= " + text);
  }

  const int n = pModel->GetNStates();
  for (int i = 0; i < n; ++i) DrawState(i, pDC);
  if (ShowTransitions) {
    // Every label over every arrow.
    for (int mode : {1, 0})
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          if (i != j) DrawTransition(i, j, mode, pDC, 1);
  }

  CBrush* previousBrush = pDC->SelectObject(pModel->IsReady() ? &GreenBrush : &RedBrush);
  pDC->Ellipse(1, 1, 10, 10);
  if (previousBrush != nullptr) pDC->SelectObject(previousBrush);
  // The font is a local object that is destroyed on return, so the context must get its earlier
  // font back first.
  if (previousFont != nullptr) pDC->SelectObject(previousFont);
}

void StateDiagram::DrawState(int i, CDC* pDC) {
  assert(pDC != nullptr);
  State state;
  if (!pModel->GetState(i, state)) return;
  RECT box;
  GetStateRect(i, &box);
  pDC->Rectangle(box);
  const POINT centre = StateCentre(i);
  const int lineHeight = FontHeight(pDC);
  // A centre of (100, 80) puts the first line of text at (77, 56), and each further line one font
  // height lower.
  const int x = centre.x - 23;
  int y = centre.y - 24;
  pDC->TextOut(x, y, state.Label + "; #" + std::to_string(i));
  y += lineHeight;
  pDC->TextOut(x, y, "i=" + state.Current);
  y += lineHeight;
  pDC->TextOut(x, y, "s=" + state.SigmaString);
}

void StateDiagram::Sorry(const std::string& text) {
  GetServices().MessageBox({text, "Sorry", MessageButtons::Ok, MessageIcon::None, true});
}

// An answer other than Yes counts as a refusal.
bool StateDiagram::Confirm(const std::string& text) {
  return GetServices().MessageBox({text, "Please confirm", MessageButtons::YesNo, MessageIcon::Question, true}) ==
         MessageResult::Yes;
}
