/*
 * Tests the exchange between a dialog's controls and its variables. One DoDataExchange serves both
 * directions: OnInitDialog runs it to fill the controls, and OK runs it to read them back. The
 * first field that does not read or is out of range stops it with a message and keeps the dialog
 * open. SettingsDialog has one control for each kind of exchange, and the tests press its real OK
 * button.
 */
#include "platform/qt/DataExchange.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/qt/CDialog.h"
#include "platform/testing/ScriptedServices.h"

namespace {
// The edit fields need consecutive numbers, since the constructor loops from CountField to
// SizeField and derives each row from the number: field 102 sits at 7 + 16 * 2 = 39.
enum { CountField = 100, RateField = 101, StepsField = 102, ScaleField = 103, SizeField = 104, UseBox = 105 };

class SettingsDialog : public CDialog {
 public:
  int count = 3;
  double rate = 1.5;
  int steps = 5;
  double scale = 1.0;
  unsigned size = 8;
  int use = 1;

  SettingsDialog() : CDialog(nullptr, "Settings", 200, 120) {
    for (int id = CountField; id <= SizeField; ++id) AddEdit(id, 7, 7 + 16 * (id - CountField), 100, 14);
    AddCheckBox(UseBox, "Use", 120, 7, 50, 10);
    AddButton(IDOK, "OK", 140, 100, 50, 14, true);
  }
  using CDialog::OnInitDialog;
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }
  void PressOk() { QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(IDOK)), Qt::LeftButton); }

 protected:
  void DoDataExchange(DataExchange& dx) override {
    Exchange(dx, CountField, count);
    Exchange(dx, RateField, rate);
    Exchange(dx, StepsField, steps);
    // A range check names no field and so has to follow the exchange of its own variable directly;
    // a failure puts the focus on that field.
    CheckIntRange(dx, steps, 1, 10);
    Exchange(dx, ScaleField, scale);
    CheckDoubleRange(dx, scale, 0.5, 2.5);
    Exchange(dx, SizeField, size);
    // The check box comes last, so an unchanged use shows that a failure in an earlier field ended
    // the exchange.
    ExchangeCheck(dx, UseBox, use);
  }
};
}  // namespace

TEST(DataExchangeTest, FieldsAreFilledWithTheirValues) {
  SettingsDialog dialog;
  dialog.rate = 0.1 + 0.2;
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.Edit(CountField)->text(), "3");
  EXPECT_EQ(dialog.Edit(RateField)->text(), "0.3");
  EXPECT_EQ(dialog.Edit(ScaleField)->text(), "1");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(UseBox))->isChecked());
}

TEST(DataExchangeTest, AFieldThatDoesNotReadKeepsTheDialogOpenOnIt) {
  struct Case {
    int field;
    const char* text;
    const char* message;
  };
  // The first, second and last texts fail to read as their type; 11 and 3 do read but lie outside
  // 1 to 10 and 0.5 to 2.5.
  for (Case c : {Case{CountField, "12x", "Please enter an integer."},
                 Case{RateField, "1e400", "Please enter a number."},
                 Case{StepsField, "11", "Please enter an integer between 1 and 10."},
                 Case{ScaleField, "3", "Please enter a number between 0.5 and 2.5."},
                 Case{SizeField, "-1", "Please enter a positive integer."}}) {
    ScopedScriptedServices host;
    SettingsDialog dialog;
    dialog.OnInitDialog();
    dialog.show();
    dialog.Edit(c.field)->setText(c.text);
    // The variable starts at 1 and would turn 0 if the exchange reached the box.
    qobject_cast<QCheckBox*>(dialog.GetDlgItem(UseBox))->setChecked(false);
    dialog.PressOk();

    ASSERT_EQ(host->boxes.size(), 1u) << c.text;
    EXPECT_EQ(host->boxes[0].text, c.message);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit(c.field));
    // The whole text is selected, so that typing replaces it.
    EXPECT_EQ(dialog.Edit(c.field)->selectedText(), c.text);
    EXPECT_EQ(dialog.use, 1) << "the exchange went on past " << c.text;
  }
}

TEST(DataExchangeTest, OkTakesEveryFieldAndCloses) {
  ScopedScriptedServices host;
  SettingsDialog dialog;
  dialog.OnInitDialog();
  dialog.show();
  dialog.Edit(CountField)->setText(" -4 ");
  dialog.Edit(RateField)->setText("2.5e-3");
  // 10 and 0.5 are limits of their ranges, which are inclusive.
  dialog.Edit(StepsField)->setText("10");
  dialog.Edit(ScaleField)->setText("0.5");
  dialog.Edit(SizeField)->setText("4294967295");
  qobject_cast<QCheckBox*>(dialog.GetDlgItem(UseBox))->setChecked(false);
  dialog.PressOk();

  EXPECT_TRUE(host->boxes.empty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(dialog.count, -4);
  EXPECT_EQ(dialog.rate, 2.5e-3);
  EXPECT_EQ(dialog.steps, 10);
  EXPECT_EQ(dialog.scale, 0.5);
  EXPECT_EQ(dialog.size, 4294967295u);
  EXPECT_EQ(dialog.use, 0);
}
