/*
 * Opens the trace dialog twice on one trace, with scripted answers in place of a user. The first
 * answer changes fields and returns false for Cancel, the second returns true for OK. The trace
 * and the count of window invalidations are compared after each, so the second half relies on the
 * first having changed nothing.
 */
#include <gtest/gtest.h>

#include "tests/runs/TraceFixture.h"

TEST(EditTraceTest, ShowsTheFieldsAndWritesThemBackOnOkOnly) {
  TraceFixture f;
  Trace& t = f.Add({1, 2, 3}, 3e-13, 5e-5);
  t.VHold = -20;
  t.Freq = 800;
  t.NCoeffs = 10;
  t.Filtered = true;
  t.Idealised = false;
  for (int k = 0; k < 10; ++k) t.Coeffs[k] = 0.1 * (k + 1);
  f.dialogs.traceAnswers.push_back([](TraceFields& fields) {
    fields.Gain = 7e-13;
    fields.VHold = 15;
    fields.Coeff[7] = -1;
    return false;
  });
  f.view.EditTrace();
  ASSERT_EQ(f.dialogs.shownTraceFields.size(), 1u);
  const TraceFields& shown = f.dialogs.shownTraceFields[0];
  EXPECT_EQ(shown.Gain, 3e-13);
  EXPECT_EQ(shown.SampleTime, 5e-5);
  EXPECT_EQ(shown.VHold, -20);
  EXPECT_EQ(shown.Freq, 800);
  EXPECT_EQ(shown.NCoeffs, 10);
  EXPECT_TRUE(shown.Filtered);
  // The dialog's Fitted field stands for the trace's Idealised flag, here and when it is written
  // back.
  EXPECT_FALSE(shown.Fitted);
  EXPECT_EQ(shown.Coeff[0], 0.1);
  // The product repeats the one that filled the array, since an exact comparison would not forgive
  // another rounding.
  EXPECT_EQ(shown.Coeff[7], 0.1 * 8);
  // Cancel changes nothing.
  EXPECT_EQ(t.Gain, 3e-13);
  EXPECT_EQ(t.VHold, -20);
  EXPECT_EQ(t.Coeffs[7], 0.1 * 8);
  EXPECT_EQ(f.window.invalidated, 0);

  f.dialogs.traceAnswers.push_back([](TraceFields& fields) {
    fields.Gain = 7e-13;
    fields.SampleTime = 1e-3;
    fields.VHold = 15;
    fields.Freq = 50;
    fields.NCoeffs = 4;
    fields.Filtered = false;
    fields.Fitted = true;
    for (double& c : fields.Coeff) c = 2;
    return true;
  });
  f.view.EditTrace();
  EXPECT_EQ(t.Gain, 7e-13);
  EXPECT_EQ(t.SampleTime, 1e-3);
  EXPECT_EQ(t.VHold, 15);
  EXPECT_EQ(t.Freq, 50);
  EXPECT_EQ(t.NCoeffs, 4);
  EXPECT_FALSE(t.Filtered);
  EXPECT_TRUE(t.Idealised);
  EXPECT_EQ(t.Coeffs[7], 2);
  // Only the first 8 coefficients are edited.
  EXPECT_EQ(t.Coeffs[8], 0.1 * 9);
  EXPECT_EQ(f.window.invalidated, 1);
  // The trace is edited in place and no copy joins the list.
  EXPECT_EQ(f.traces.Count, 1);
}
