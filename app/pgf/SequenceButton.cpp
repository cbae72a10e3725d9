/*
 * Paints the whole button through the presenter, so none of QPushButton's own frame or caption is
 * drawn.
 */
#include "app/pgf/SequenceButton.h"

#include "platform/qt/QtDC.h"
#include "protocols/PgfPresenter.h"

SequenceButton::SequenceButton(PgfPresenter& dialog, int k, QWidget* parent)
    : QPushButton(parent), dialog_(dialog), k_(k) {}

void SequenceButton::paintEvent(QPaintEvent*) {
  QtDC dc(this);
  dialog_.DrawSequenceButton(k_, &dc, RECT{0, 0, width(), height()});
}
