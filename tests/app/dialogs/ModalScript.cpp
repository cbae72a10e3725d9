/*
 * Lets a test act on a modal dialog although DoModal blocks the test's own code. WhenModal queues
 * a script that runs inside the dialog's event loop, and the other helpers find controls by id to
 * read, set or click them.
 */
#include "tests/app/dialogs/ModalScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "platform/qt/CDialog.h"
#include "platform/qt/Latin1.h"

void WhenModal(std::function<void(CDialog&)> script) {
  // The timer fires only once an event loop runs, so this must be called before DoModal. The
  // script is captured by copy because it outlives this call.
  QTimer::singleShot(0, qApp, [script] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = dynamic_cast<CDialog*>(modal);
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog is modal";
      // Without closing the other dialog its event loop would go on and the test would hang.
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      return;
    }
    script(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      static_cast<QDialog*>(dialog)->reject();
    }
  });
}

void SetText(CDialog& dialog, int id, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
  // A failed ASSERT leaves this helper only; the script that called it goes on.
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(FromLatin1(text));
}

std::string Text(const CDialog& dialog, int id) {
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
  // The placeholder makes a comparison fail with the missing id in its message.
  return edit != nullptr ? ToLatin1(edit->text()) : "<no edit " + std::to_string(id) + ">";
}

void SetChecked(CDialog& dialog, int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  button->setChecked(checked);
}

bool IsChecked(const CDialog& dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
  // A missing button reads as unchecked, so an expected false does not prove that it exists.
  return button != nullptr && button->isChecked();
}

void Click(CDialog& dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

bool OkOrCancel(CDialog& dialog) {
  Click(dialog, IDOK);
  // An accepted OK hides the dialog at once; one still visible has refused and must be cancelled
  // for DoModal to return.
  if (!dialog.isVisible()) return true;
  Click(dialog, IDCANCEL);
  return false;
}
