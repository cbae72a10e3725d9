/*
 * Asks for one line of text. The caller sets Prompt and Value before DoModal and reads Value after
 * IDOK; cancelling reads nothing back.
 */
#include "platform/qt/IODiag.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/qt/DataExchange.h"
#include "platform/qt/Latin1.h"

IODiag::IODiag(QWidget* parent) : CDialog(parent, "Dialog", 448, 76) {
  // Plain text keeps a prompt that contains tags from being shown as rich text.
  AddStatic(PromptField, "", 7, 7, 434, 14)->setTextFormat(Qt::PlainText);
  AddEdit(ValueField, 7, 28, 400, 14);
  AddButton(IDOK, "OK", 337, 52, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 391, 52, 50, 14);
}

void IODiag::DoDataExchange(DataExchange& dx) {
  Exchange(dx, ValueField, Value);
  // The prompt only goes into the dialog: the user cannot change it.
  if (!dx.SaveAndValidate()) static_cast<QLabel*>(GetDlgItem(PromptField))->setText(FromLatin1(Prompt));
}

bool IODiag::OnInitDialog() {
  // Must come first: it writes the text that selectAll selects.
  CDialog::OnInitDialog();
  auto* value = static_cast<QLineEdit*>(GetDlgItem(ValueField));
  value->setFocus(Qt::TabFocusReason);
  value->selectAll();
  return false;
}
