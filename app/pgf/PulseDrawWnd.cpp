/*
 * Asks for a repaint when the sequence is to be shown and leaves the drawing to the presenter
 * within the current client rectangle.
 */
#include "app/pgf/PulseDrawWnd.h"

#include "protocols/PgfPresenter.h"

PulseDrawWnd::PulseDrawWnd(PgfPresenter& dialog, QWidget* parent, const QRect& rectangle)
    : BackingImageWidget(parent), dialog_(dialog) {
  setGeometry(rectangle);
  show();
}

void PulseDrawWnd::DrawStimulation() { Invalidate(); }

void PulseDrawWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  dialog_.DrawStimulation(dc, client);
}
