/*
 * Builds the whole about box in the constructor, with texts taken from constants, so showing it
 * with DoModal needs no further setup.
 */
#include "app/CAboutDlg.h"

#include <QLabel>

#include "app/ToolBarIcons.h"
#include "app/Version.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(parent, "About Trellisoria", 235, 55) {
  QLabel* icon = AddStatic(IconControl, "", 11, 17, 20, 20);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  AddStatic(NameControl, ProgramVersionText, 40, 10, 119, 8);
  AddStatic(DateControl, LastChangeText, 40, 25, 119, 8);
  AddButton(IDOK, "OK", 178, 7, 50, 14, true);
}
