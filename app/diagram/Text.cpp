/*
 * Implements a line edit backed by a TextValue, which holds the value and the text to show. Typed
 * text reaches Field only through Update, which GetValue calls first, so reading Field.Value
 * directly can give an older value than the control displays.
 */
#include "app/diagram/Text.h"

#include <QKeyEvent>

#include "platform/qt/Latin1.h"

Text::Text(unsigned controlId, const std::string& text, bool editable, int left, int top, int right, int bottom,
           QWidget* parent)
    : QLineEdit(parent), Left(left), Top(top), Right(right), Bottom(bottom), ControlId(controlId) {
  Field.Kind = TextValue::KindText;
  Field.Text = text;
  Field.Editable = editable ? 1 : 0;
  // Field has to be filled before this call, which reads Field.Editable.
  CreateControl(parent);
  ShowText();
}

Text::Text(unsigned controlId, double value, double min, double max, const std::string& unit, bool editable,
           int left, int top, int right, int bottom, QWidget* parent)
    : QLineEdit(parent), Left(left), Top(top), Right(right), Bottom(bottom), ControlId(controlId) {
  Field.Kind = TextValue::KindSIDouble;
  Field.Value = value;
  Field.Min = min;
  Field.Max = max;
  Field.Unit = unit;
  Field.Editable = editable ? 1 : 0;
  CreateControl(parent);
  ShowValue();
}

void Text::CreateControl(QWidget* parent) {
  setObjectName(QString::number(ControlId));
  setReadOnly(!Field.Editable);
  setFrame(true);
  setGeometry(Left, Top, Right - Left, Bottom - Top);
  // Qt does not show a child added to a parent that is already visible; a parent shown later
  // brings its children along.
  if (parent != nullptr && parent->isVisible()) show();
}

void Text::SetValue(double v) {
  Field.Value = v;
  ShowValue();
}

double Text::GetValue() {
  Update();
  return Field.Value;
}

void Text::Update() {
  Field.Update(ToLatin1(text()));
  ShowText();
}

void Text::ShowValue() {
  Field.ShowValue();
  ShowText();
}

void Text::ShowInt() {
  Field.ShowInt();
  ShowText();
}

void Text::ShowText() {
  setText(FromLatin1(Field.Text));
  update();
}

void Text::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  const int key = event->key();
  // Moving the focus to the parent leads to focusOutEvent, so these keys also end in FocusLost.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && parentWidget() != nullptr)
    parentWidget()->setFocus(Qt::OtherFocusReason);
}

void Text::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit FocusLost();
}
