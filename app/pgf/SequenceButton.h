#pragma once

#include <QPushButton>

class PgfPresenter;

// One of the six owner-drawn sequence buttons: a coloured field with the
// sequence's name, red for the current sequence.
class SequenceButton : public QPushButton {
  Q_OBJECT

 public:
  SequenceButton(PgfPresenter& dialog, int k, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PgfPresenter& dialog_;
  int k_;
};
