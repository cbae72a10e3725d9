#pragma once

#include <QDialog>
#include <string>

#include "platform/qt/DialogUnits.h"

class DataExchange;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// A modal dialog built in code from its template: a title, a size and
// controls placed in dialog units of the template font, each with its id.
// OK exchanges the fields with validation and closes only when every field
// reads; Cancel, Esc and closing the window end with IDCANCEL.
class CDialog : public QDialog {
  Q_OBJECT

 public:
  CDialog(QWidget* parent, const std::string& title, int widthUnits, int heightUnits);

  // The window's title; the placeholder caption "Dialog" of a template
  // that names none shows the program's name.
  void SetCaption(const std::string& title);
  // Runs the dialog; returns IDOK or IDCANCEL.
  int DoModal();
  // Exchanges the fields: out of the controls with validation when
  // saveAndValidate is set, else into them. False when a field did not read.
  bool UpdateData(bool saveAndValidate = true);
  // The control of the id, or null.
  QWidget* GetDlgItem(int id) const;
  const DialogUnits& Units() const { return units_; }

  QLineEdit* AddEdit(int id, int x, int y, int width, int height);
  QPushButton* AddButton(int id, const std::string& text, int x, int y, int width, int height,
                         bool isDefault = false);
  QCheckBox* AddCheckBox(int id, const std::string& text, int x, int y, int width, int height);
  QLabel* AddStatic(int id, const std::string& text, int x, int y, int width, int height);
  // A frame with a title around controls that are added separately.
  QGroupBox* AddGroupBox(int id, const std::string& text, int x, int y, int width, int height);
  // Radio buttons are exclusive within their group; a group runs from a
  // button added with startsGroup to the next such button.
  QRadioButton* AddRadioButton(int id, const std::string& text, int x, int y, int width, int height,
                               bool startsGroup = false);
  // Checks the button checkId of the group firstId..lastId and clears the
  // others; a checkId outside the range clears them all.
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The id of the checked button among firstId..lastId, or 0.
  int GetCheckedRadioButton(int firstId, int lastId) const;

 protected:
  virtual void DoDataExchange(DataExchange& dx);
  // Fills the controls; returns true when the focus is left to the dialog,
  // false when it has placed the focus itself.
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  void reject() override;

  // Gives a control of any kind its id and its place in dialog units.
  void Place(QWidget* control, int id, int x, int y, int width, int height);

 private:
  DialogUnits units_;
  // The group that the next radio button joins; owned by the dialog.
  QButtonGroup* radioGroup_ = nullptr;
};
