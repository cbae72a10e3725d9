/*
 * Places one-line edits together with their texts on a dialog and hands the edit back to the
 * caller.
 */
#include "app/dialogs/LabelledEdit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/CDialog.h"

QLineEdit* AddLabelledEdit(CDialog& dialog, int id, const std::string& label, int x, int y, int labelWidth,
                           int editWidth) {
  dialog.AddStatic(IDC_STATIC, label, x, y + 2, labelWidth - 2, 8);
  return dialog.AddEdit(id, x + labelWidth, y, editWidth, EDITHEIGHT);
}

QLineEdit* AddParameterIndexEdit(CDialog& dialog, int id, int x, int y, int labelWidth) {
  QLabel* label = dialog.AddStatic(IDC_STATIC, "A[            ]", x, y + 2, labelWidth, 8);
  // Created after the label, so Qt stacks it on top. Its x and width are provisional: they are
  // replaced below by pixel positions measured in the label's font, and only y and height stay.
  QLineEdit* edit = dialog.AddEdit(id, x, y, labelWidth, EDITHEIGHT);
  // The edit fills the blanks between the brackets, as wide as the font sets them.
  const QFontMetrics metrics(label->font());
  const int left = label->x() + metrics.horizontalAdvance("A[") + 1;
  const int right = label->x() + metrics.horizontalAdvance("A[            ") - 1;
  edit->setGeometry(left, edit->y(), right - left, edit->height());
  return edit;
}
