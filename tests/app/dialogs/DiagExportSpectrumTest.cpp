/*
 * Checks how the export dialog maps Choice to a radio button on opening and back on OK. Values,
 * formula and nothing stand for 0, 1 and 2.
 */
#include "app/dialogs/DiagExportSpectrum.h"

#include <gtest/gtest.h>

#include "platform/testing/ScriptedServices.h"
#include "tests/app/dialogs/ModalScript.h"

TEST(DiagExportSpectrum, ShowsTheProposedChoiceAndReturnsTheOneMade) {
  // An unknown choice such as 7 opens on the values button, but 7 itself is replaced only if a
  // button is selected at OK.
  struct Case {
    int proposed;
    int shown;
    int clicked;  // 0: none selected at OK
    int choice;
  } cases[] = {
      {1, DiagExportSpectrum::FormulaRadio, DiagExportSpectrum::NothingRadio, 2},
      {2, DiagExportSpectrum::NothingRadio, DiagExportSpectrum::ValuesRadio, 0},
      {7, DiagExportSpectrum::ValuesRadio, DiagExportSpectrum::FormulaRadio, 1},
      {7, DiagExportSpectrum::ValuesRadio, 0, 7},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    DiagExportSpectrum dialog(nullptr);
    dialog.Choice = c.proposed;
    int shown = 0;
    WhenModal([&](CDialog& d) {
      shown = d.GetCheckedRadioButton(DiagExportSpectrum::ValuesRadio, DiagExportSpectrum::SecondUnusedRadio);
      // Passing 0 as the button to check clears the whole group, a state that clicking radio
      // buttons cannot reach.
      if (c.clicked != 0)
        SetChecked(d, c.clicked, true);
      else
        d.CheckRadioButton(DiagExportSpectrum::ValuesRadio, DiagExportSpectrum::SecondUnusedRadio, 0);
      Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, c.shown) << c.proposed;
    EXPECT_EQ(dialog.Choice, c.choice) << c.proposed << " " << c.clicked;
  }
}
