/*
 * Builds the About dialog without showing it and checks its title, icon, name, date and button.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/CAboutDlg.h"

TEST(CAboutDlg, ShowsIconNameVersionDateAndOK) {
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "About Trellisoria");
  // qobject_cast gives null both for a missing control and for one of another class, so the
  // assertion covers both before the pointer is used.
  auto* icon = qobject_cast<QLabel*>(dialog.GetDlgItem(CAboutDlg::IconControl));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  auto* name = qobject_cast<QLabel*>(dialog.GetDlgItem(CAboutDlg::NameControl));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text().toStdString(), "Trellisoria Version 1.0");
  ASSERT_NE(qobject_cast<QLabel*>(dialog.GetDlgItem(CAboutDlg::DateControl)), nullptr);
  auto* ok = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text().toStdString(), "OK");
}
