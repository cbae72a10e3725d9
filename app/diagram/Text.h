#pragma once

#include <QLineEdit>
#include <string>

#include "app/diagram/TextValue.h"

// A one-line field that a window places on its client area to show one value
// and let the user type a new one in place. The owner reads it, as a rule
// when the field loses the focus; Enter and Esc only hand the focus back to
// the owner. Deleted with its parent window.
class Text : public QLineEdit {
  Q_OBJECT

 public:
  // A field of plain text.
  Text(unsigned controlId, const std::string& text, bool editable, int left, int top, int right, int bottom,
       QWidget* parent);
  // A double shown with an SI prefix and the unit; the value given is not clamped.
  Text(unsigned controlId, double value, double min, double max, const std::string& unit, bool editable, int left,
       int top, int right, int bottom, QWidget* parent);

  // Shows v, without clamping.
  void SetValue(double v);
  // Reads the typed text back first.
  double GetValue();
  // Reads the typed text into the value and shows the result.
  void Update();
  void ShowValue();
  void ShowInt();
  int GetTop() const { return Top; }

  // The field's rectangle in the parent's client coordinates, given at construction.
  int Left;
  int Top;
  int Right;
  int Bottom;
  unsigned ControlId;
  // The value, its range and kind, and the text that shows it.
  TextValue Field;

 signals:
  void FocusLost();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void CreateControl(QWidget* parent);
  // Puts Field.Text into the control and repaints it.
  void ShowText();
};
