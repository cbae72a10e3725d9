/*
 * Checks three export-related dialogs by setting their members, scripting the open dialog and
 * reading the members after OK. The kind dialog translates between a stored number and a radio
 * index, the second exchanges plain numbers through edit fields, and the third maps check boxes to
 * integers in a settings block.
 */
#include "app/dialogs/DiagExport.h"

#include <gtest/gtest.h>

#include "app/dialogs/DiagExportSSParam.h"
#include "app/dialogs/ValueToCalcDiag.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/dialogs/ModalScript.h"

TEST(DiagExport, PreselectsTheStoredKindAndReturnsTheOneChosen) {
  // The kind is two to the power of the radio index: index 6 gives 64 and 2048 selects index 11.
  // Values without a button, here 4096 and 0, open on index 0, and OK with no button selected
  // returns 9999.
  struct Case {
    int stored;
    int shown;    // index of the radio button selected on opening
    int clicked;  // index of the radio button clicked, -1: none selected at OK
    int kind;
  } cases[] = {
      {2048, 11, 6, 64},
      {4096, 0, 8, 256},
      {0, 0, -1, 9999},
      {512, 9, 9, 512},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    DiagExport dialog(nullptr);
    dialog.Kind = c.stored;
    dialog.ToFile = 0;
    int shown = 0;
    WhenModal([&](CDialog& d) {
      shown = d.GetCheckedRadioButton(DiagExport::KindRadio(0), DiagExport::KindRadio(11));
      if (c.clicked >= 0)
        SetChecked(d, DiagExport::KindRadio(c.clicked), true);
      else
        d.CheckRadioButton(DiagExport::KindRadio(0), DiagExport::KindRadio(11), 0);
      // Starts from 0, so the 1 expected after OK must come from this box.
      SetChecked(d, DiagExport::ToFileBox, true);
      Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, DiagExport::KindRadio(c.shown)) << c.stored;
    EXPECT_EQ(dialog.Kind, c.kind) << c.stored;
    EXPECT_EQ(dialog.ToFile, 1) << c.stored;
  }
}

TEST(DiagExportSSParam, ExchangesItsFiveValues) {
  ScopedScriptedServices services;
  DiagExportSSParam dialog(nullptr);
  dialog.Index = 3;
  dialog.VHold = -80.0;
  std::string shownIndex;
  WhenModal([&](CDialog& d) {
    shownIndex = Text(d, DiagExportSSParam::IndexField);
    SetText(d, DiagExportSSParam::Value1Field, "0.5");
    SetText(d, DiagExportSSParam::Value2Field, "2");
    SetText(d, DiagExportSSParam::NStepField, "7");
    Click(d, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownIndex, "3");
  // Index and VHold were not edited, so they must come back unchanged from the text they were
  // shown as.
  EXPECT_EQ(dialog.Index, 3);
  EXPECT_EQ(dialog.Value1, 0.5);
  EXPECT_EQ(dialog.Value2, 2.0);
  EXPECT_EQ(dialog.NStep, 7);
  EXPECT_EQ(dialog.VHold, -80.0);
}

TEST(ValueToCalcDiag, TheFiveBoxesAreTheSettingsSpareIntegers) {
  ScopedScriptedServices services;
  ValueToCalcDiag dialog(nullptr);
  bool erevShown = false;
  WhenModal([&](CDialog& d) {
    // The dialog's own defaults have this box checked; the test sets no member before opening.
    erevShown = IsChecked(d, ValueToCalcDiag::ErevBox);
    SetChecked(d, ValueToCalcDiag::ErevBox, false);
    SetChecked(d, ValueToCalcDiag::IAtVminBox, true);
    Click(d, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(erevShown);
  // Unchecking the one default and checking IAtVminBox leaves a single 1, in the last integer; a
  // box tied to the wrong slot would move it.
  const int expected[] = {0, 0, 0, 0, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(dialog.Settings.SpareInts[k], expected[k]) << k;
}
