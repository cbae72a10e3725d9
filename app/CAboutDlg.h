#pragma once

#include "platform/qt/CDialog.h"

// The about box: the program's icon, name and version, the date of its last
// change and an OK button.
class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr int IconControl = 1000;
  static constexpr int NameControl = 1001;
  static constexpr int DateControl = 1002;

  explicit CAboutDlg(QWidget* parent = nullptr);
};
