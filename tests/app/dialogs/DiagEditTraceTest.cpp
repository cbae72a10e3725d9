/*
 * Runs the trace dialog modally and checks the way from its public members to the edit fields and
 * back. Each test fills the members, queues a script with WhenModal, then calls DoModal, which
 * runs the script while the dialog is open. Field texts are taken over on OK, which a failed check
 * refuses with one message box, while the coefficient button works on the texts as typed.
 */
#include "app/dialogs/DiagEditTrace.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/ScriptedServices.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
// Throws if the text does not start with a number, which includes the placeholder Text returns for
// a missing field.
double Number(const CDialog& dialog, int id) { return std::stod(Text(dialog, id)); }
}  // namespace

TEST(DiagEditTrace, ShowsTheFieldsAndReadsThemBackOnOk) {
  ScopedScriptedServices services;
  DiagEditTrace dialog(nullptr);
  // A third has no finite decimal form, so this value shows how many digits the field keeps.
  dialog.Gain = 1.0 / 3 * 1e-12;
  dialog.SampleTime = 2e-5;
  dialog.VHold = -40;
  dialog.Freq = 1000;
  dialog.NCoeffs = 3;
  dialog.Filtered = 1;
  dialog.Coeff[7] = 0.125;
  WhenModal([](CDialog& d) {
    EXPECT_EQ(Text(d, DiagEditTrace::GainField), "3.33333333333333e-13");
    EXPECT_EQ(Text(d, DiagEditTrace::NCoeffsField), "3");
    EXPECT_TRUE(IsChecked(d, DiagEditTrace::FilteredBox));
    EXPECT_FALSE(IsChecked(d, DiagEditTrace::FittedBox));
    SetText(d, DiagEditTrace::VHoldField, "12.5");
    SetText(d, DiagEditTrace::FirstCoeffField, "0.75");
    SetChecked(d, DiagEditTrace::FittedBox, true);
    SetChecked(d, DiagEditTrace::FilteredBox, false);
    Click(d, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.VHold, 12.5);
  EXPECT_EQ(dialog.Coeff[0], 0.75);
  // Coefficient 7 was not typed in, so it has to survive the round trip through its field.
  EXPECT_EQ(dialog.Coeff[7], 0.125);
  EXPECT_EQ(dialog.Fitted, 1);
  EXPECT_EQ(dialog.Filtered, 0);
  // The gain comes back from its 15 shown digits, so OK changes it slightly even though nobody
  // touched the field.
  EXPECT_EQ(dialog.Gain, 3.33333333333333e-13);
  EXPECT_TRUE(services->boxes.empty());
}

TEST(DiagEditTrace, RefusesAZeroGainOrSampleTimeAndCoefficientCountsBeyondTheTrace) {
  // One field is made invalid per case; the other values stay valid, so the expected message can
  // come from that field alone.
  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {DiagEditTrace::GainField, "0", "The gain of a trace must not be 0"},
      {DiagEditTrace::SampleTimeField, "0", "The sample time of a trace must be above 0"},
      {DiagEditTrace::NCoeffsField, "1001", "Please enter an integer between 0 and 1000."},
      {DiagEditTrace::NCoeffsField, "-1", "Please enter an integer between 0 and 1000."},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    DiagEditTrace dialog(nullptr);
    dialog.Gain = 1e-12;
    dialog.SampleTime = 1e-4;
    dialog.VHold = 3;
    bool closedByOk = true;
    WhenModal([&](CDialog& d) {
      SetText(d, c.field, c.text);
      SetText(d, DiagEditTrace::VHoldField, "9");
      closedByOk = OkOrCancel(d);
    });
    // The refused OK leaves the dialog open, OkOrCancel then cancels it, and so DoModal reports
    // IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.text;
    EXPECT_FALSE(closedByOk);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].text, c.message);
  }
}

TEST(DiagEditTrace, CalcCoeffsShowsTheFilterOfTheTypedFrequencyAndSampleTime) {
  ScopedScriptedServices services;
  DiagEditTrace dialog(nullptr);
  dialog.Gain = 1e-12;
  dialog.SampleTime = 1;
  dialog.NCoeffs = 7;
  // Filling with 9 makes sure that the zeros expected later were written by the calculation.
  for (double& c : dialog.Coeff) c = 9;
  std::string nCoeffsText;
  double narrow[8], wide[8];
  WhenModal([&](CDialog& d) {
    // The leading zero tells untouched text from a count that was written again, which would read
    // 7.
    SetText(d, DiagEditTrace::NCoeffsField, "07");
    SetText(d, DiagEditTrace::FreqField, "5000");
    SetText(d, DiagEditTrace::SampleTimeField, "1e-4");  // fc 0.5: the narrow kernel of 2
    Click(d, DiagEditTrace::CalcCoeffsButton);
    for (int k = 0; k < 8; ++k) narrow[k] = Number(d, DiagEditTrace::FirstCoeffField + k);
    // fc 1e-6: sigma 132500 asks for far more than 900 coefficients, all close to 1 before scaling.
    SetText(d, DiagEditTrace::FreqField, "1");
    SetText(d, DiagEditTrace::SampleTimeField, "1e-6");
    Click(d, DiagEditTrace::CalcCoeffsButton);
    for (int k = 0; k < 8; ++k) wide[k] = Number(d, DiagEditTrace::FirstCoeffField + k);
    nCoeffsText = Text(d, DiagEditTrace::NCoeffsField);
    // A frequency of 0 must give a message and no new coefficients; it is the one click here that
    // adds a box.
    SetText(d, DiagEditTrace::FreqField, "0");
    Click(d, DiagEditTrace::CalcCoeffsButton);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // With fc = 5000 * 1e-4 = 0.5, sigma is 0.1325 / 0.5 = 0.265. The side coefficient is sigma
  // squared / 2 = 0.0351125 and the centre is 1 - 2 * 0.0351125 = 0.929775, so the centre plus
  // both sides sums to 1.
  EXPECT_DOUBLE_EQ(narrow[0], 1 - 0.265 * 0.265);
  EXPECT_DOUBLE_EQ(narrow[1], 0.265 * 0.265 / 2);
  for (int k = 2; k < 8; ++k) EXPECT_EQ(narrow[k], 0.0) << k;
  // 900 coefficients: a0 + 2 (a1 + ... + a899) = 1799 nearly.
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(wide[k], 1.0 / 1799, 1e-8) << k;
  // The calculation chooses its own kernel length, yet leaves the count field as typed.
  EXPECT_EQ(nCoeffsText, "07");
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text,
            "The filter frequency and the sample time must be above 0 to compute coefficients");
}
