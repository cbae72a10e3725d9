#include "platform/qt/IODiag.h"

#include <QLineEdit>

#include "platform/qt/DataExchange.h"

IODiag::IODiag(QWidget* parent) : CDialog(parent, "Dialog", 448, 76) {
  AddEdit(PromptField, 7, 7, 434, 14)->setEnabled(false);
  AddEdit(ValueField, 7, 28, 400, 14);
  AddButton(IDOK, "OK", 337, 52, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 391, 52, 50, 14);
}

void IODiag::DoDataExchange(DataExchange& dx) {
  Exchange(dx, ValueField, Value);
  Exchange(dx, PromptField, Prompt);
}

bool IODiag::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* value = static_cast<QLineEdit*>(GetDlgItem(ValueField));
  value->setFocus(Qt::TabFocusReason);
  value->selectAll();
  return false;
}
