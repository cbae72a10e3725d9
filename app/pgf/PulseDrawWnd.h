#pragma once

#include <QRect>

#include "platform/qt/BackingImageWidget.h"

class PgfPresenter;

// The preview in the lower left corner of the pulse generator dialog: the
// voltage course of the current sequence, drawn anew at every refresh.
class PulseDrawWnd : public BackingImageWidget {
  Q_OBJECT

 public:
  // A visible child of parent at rectangle, in the parent's client coordinates.
  PulseDrawWnd(PgfPresenter& dialog, QWidget* parent, const QRect& rectangle);

  // Draws the dialog's current sequence at the next paint.
  void DrawStimulation();

 protected:
  void OnDraw(CDC* dc) override;

 private:
  PgfPresenter& dialog_;
};
