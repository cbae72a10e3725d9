/*
 * Moves values between a dialog's controls and plain variables, in the direction that the pass's
 * flag selects. An exchange gets its control from PrepareControl, which also records it as the one
 * Fail will focus, so a range check must directly follow the exchange of its value. After a
 * failure PrepareControl returns null and the range checks return early, so one pass does not
 * report a second bad field.
 */
#include "platform/qt/DataExchange.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <optional>

#include "platform/ExchangeText.h"
#include "platform/Services.h"
#include "platform/qt/CDialog.h"
#include "platform/qt/Latin1.h"

namespace {
// The text must hold both markers: std::string::replace throws std::out_of_range when find returns
// npos.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
  text.replace(text.find("%1"), 2, first);
  text.replace(text.find("%2"), 2, second);
  return text;
}

// Writes the text into the edit, or reads it back with the reader; a text
// that does not read fails the pass with the message.
template <typename T, typename Reader, typename Writer>
void ExchangeNumber(DataExchange& dx, int id, T& value, Reader read, Writer write, const char* message) {
  // Null also when the control is not a line edit; the variable then keeps its value.
  auto* edit = qobject_cast<QLineEdit*>(dx.PrepareControl(id));
  if (edit == nullptr) return;
  if (!dx.SaveAndValidate()) {
    edit->setText(FromLatin1(write(value)));
    return;
  }
  std::optional<T> read_value = read(ToLatin1(edit->text()));
  if (!read_value) {
    dx.Fail(message);
    return;
  }
  // Assigned only after a successful read, so a rejected text leaves the variable as it was.
  value = *read_value;
}
}  // namespace

QWidget* DataExchange::PrepareControl(int id) {
  if (failed_) return nullptr;
  // Stored even when null, so that a later Fail does not focus the control of an earlier exchange.
  lastControl_ = dialog_->GetDlgItem(id);
  return lastControl_;
}

void DataExchange::Fail(const std::string& message) {
  failed_ = true;
  MessageBoxRequest request;
  request.text = message;
  request.caption = ToLatin1(QCoreApplication::applicationName());
  request.icon = MessageIcon::Warning;
  request.hasOwner = true;
  GetServices().MessageBox(request);
  if (lastControl_ == nullptr) return;
  lastControl_->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(lastControl_)) edit->selectAll();
}

void Exchange(DataExchange& dx, int id, int& value) {
  ExchangeNumber(dx, id, value, ReadIntField, IntFieldText, "Please enter an integer.");
}

void Exchange(DataExchange& dx, int id, unsigned& value) {
  ExchangeNumber(dx, id, value, ReadUnsignedField, UnsignedFieldText, "Please enter a positive integer.");
}

void Exchange(DataExchange& dx, int id, double& value) {
  ExchangeNumber(dx, id, value, ReadDoubleField, DoubleFieldText, "Please enter a number.");
}

void Exchange(DataExchange& dx, int id, std::string& value) {
  auto* edit = qobject_cast<QLineEdit*>(dx.PrepareControl(id));
  if (edit == nullptr) return;
  if (dx.SaveAndValidate()) {
    value = ToLatin1(edit->text());
  } else {
    edit->setText(FromLatin1(value));
  }
}

void ExchangeCheck(DataExchange& dx, int id, int& value) {
  auto* box = qobject_cast<QCheckBox*>(dx.PrepareControl(id));
  if (box == nullptr) return;
  if (dx.SaveAndValidate()) {
    value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    return;
  }
  if (value == 2) box->setTristate(true);
  // Any value other than 1 and 2 unchecks the box.
  box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckIntRange(DataExchange& dx, int value, int min, int max) {
  // Both bounds are allowed: with min 1 and max 9, 9 passes and 10 fails.
  if (!dx.SaveAndValidate() || dx.Failed() || (value >= min && value <= max)) return;
  dx.Fail(Filled("Please enter an integer between %1 and %2.", IntFieldText(min), IntFieldText(max)));
}

void CheckDoubleRange(DataExchange& dx, double value, double min, double max) {
  // Both comparisons are false for a NaN, so it is refused like a value out of range.
  if (!dx.SaveAndValidate() || dx.Failed() || (value >= min && value <= max)) return;
  dx.Fail(Filled("Please enter a number between %1 and %2.", DoubleFieldText(min), DoubleFieldText(max)));
}
