/*
 * Builds modal dialogs on QDialog whose controls are found by an integer id, kept as a dynamic
 * property of each widget. The Add functions create a control as a child of the dialog and pass it
 * to Place, which tags it and turns its dialog units into pixels; GetDlgItem later searches for
 * that tag. DoModal fills the controls through OnInitDialog before the event loop starts, and OnOK
 * reads them back through the same virtual DoDataExchange.
 */
#include "platform/qt/CDialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/DataExchange.h"
#include "platform/qt/Latin1.h"

namespace {
constexpr const char* idProperty = "controlId";
}

CDialog::CDialog(QWidget* parent, const std::string& title, int widthUnits, int heightUnits)
    : QDialog(parent), units_(DialogUnits::TemplateFont()) {
  // Child controls inherit this font, so their text matches the font that units_ was measured
  // with.
  setFont(DialogUnits::TemplateFont());
  SetCaption(title);
  setFixedSize(units_.ToPixelsX(widthUnits), units_.ToPixelsY(heightUnits));
}

void CDialog::SetCaption(const std::string& title) {
  setWindowTitle(title.empty() || title == "Dialog" ? QCoreApplication::applicationName() : FromLatin1(title));
}

int CDialog::DoModal() {
  // Without a focus placed by the dialog, showing it focuses the first control.
  OnInitDialog();
  // exec() returns the code given to done(); any result other than IDOK, such as QDialog's own 0
  // for rejected, counts as IDCANCEL.
  return exec() == IDOK ? IDOK : IDCANCEL;
}

bool CDialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(this, saveAndValidate);
  DoDataExchange(dx);
  return !dx.Failed();
}

QWidget* CDialog::GetDlgItem(int id) const {
  for (QWidget* child : findChildren<QWidget*>()) {
    // Widgets that Place never tagged give an invalid variant, whose toInt() is 0; without the
    // validity test they would match id 0.
    QVariant childId = child->property(idProperty);
    if (childId.isValid() && childId.toInt() == id) return child;
  }
  return nullptr;
}

void CDialog::Place(QWidget* control, int id, int x, int y, int width, int height) {
  control->setProperty(idProperty, id);
  control->setGeometry(units_.ToPixels(x, y, width, height));
}

QLineEdit* CDialog::AddEdit(int id, int x, int y, int width, int height) {
  auto* edit = new QLineEdit(this);
  Place(edit, id, x, y, width, height);
  return edit;
}

QPushButton* CDialog::AddButton(int id, const std::string& text, int x, int y, int width, int height,
                                bool isDefault) {
  auto* button = new QPushButton(FromLatin1(text), this);
  Place(button, id, x, y, width, height);
  // An auto-default button takes Enter while it has the focus. With this off, Enter stays with the
  // button added as isDefault.
  button->setAutoDefault(false);
  button->setDefault(isDefault);
  if (id == IDOK) connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
  if (id == IDCANCEL) connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
  return button;
}

QCheckBox* CDialog::AddCheckBox(int id, const std::string& text, int x, int y, int width, int height) {
  auto* box = new QCheckBox(FromLatin1(text), this);
  Place(box, id, x, y, width, height);
  return box;
}

QLabel* CDialog::AddStatic(int id, const std::string& text, int x, int y, int width, int height) {
  auto* label = new QLabel(FromLatin1(text), this);
  Place(label, id, x, y, width, height);
  return label;
}

QGroupBox* CDialog::AddGroupBox(int id, const std::string& text, int x, int y, int width, int height) {
  auto* box = new QGroupBox(FromLatin1(text), this);
  Place(box, id, x, y, width, height);
  // Controls of the group are the dialog's children, drawn over the frame.
  box->lower();
  return box;
}

QRadioButton* CDialog::AddRadioButton(int id, const std::string& text, int x, int y, int width, int height,
                                      bool startsGroup) {
  auto* button = new QRadioButton(FromLatin1(text), this);
  Place(button, id, x, y, width, height);
  button->setAutoExclusive(false);
  // The first radio button opens a group even without startsGroup, so addButton below never meets
  // a null group.
  if (startsGroup || radioGroup_ == nullptr) radioGroup_ = new QButtonGroup(this);
  radioGroup_->addButton(button, id);
  return button;
}

// The range has to cover the whole group, as a checked button outside it is not cleared. With 3
// checked, CheckRadioButton(1, 3, 2) checks 2 first and clears 3 on the next turn.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    auto* button = qobject_cast<QRadioButton*>(GetDlgItem(id));
    if (button == nullptr) continue;
    // An exclusive group keeps its checked button; clearing needs it lifted for a moment.
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive) group->setExclusive(false);
    button->setChecked(id == checkId);
    if (exclusive) group->setExclusive(true);
  }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    auto* button = qobject_cast<QRadioButton*>(GetDlgItem(id));
    if (button != nullptr && button->isChecked()) return id;
  }
  return 0;
}

void CDialog::DoDataExchange(DataExchange&) {}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  // After a failed pass the dialog stays open, so the user can correct the field.
  if (UpdateData(true)) done(IDOK);
}

void CDialog::OnCancel() { done(IDCANCEL); }

// QDialog sends Esc and the closing of the window here; forwarding them lets an override of
// OnCancel see every way of cancelling.
void CDialog::reject() { OnCancel(); }
