/*
 * Checks what the view paints when no trace is shown, and how parameters pass between documents.
 * Painting goes to a recording context, so the tests read back text and positions instead of
 * pixels. The first paint also creates the font and triggers one document update. The clipboard
 * test uses two views on separate documents that share one ProgramState, through which the copied
 * array travels.
 */
#include <gtest/gtest.h>

#include "tests/runs/PlotFakes.h"

namespace {
struct GeneralView : PlotViewFixture, ::testing::Test {
  RecordingDC paint;

  std::vector<RecordingDC::Call> Lines() const { return paint.CallsOf(RecordingDC::Kind::TextOut); }
};
}  // namespace

TEST_F(GeneralView, TheFirstPaintCreatesThePlotFont) {
  view.OnDraw(&paint);
  EXPECT_FALSE(view.FontPending);
  EXPECT_TRUE(view.Font.IsCreated());
  // The height checked next is 8 * 96 / 72 = 10.67, rounded to 11; the minus sign asks for
  // character height instead of cell height.
  EXPECT_EQ(view.Font.Face(), "times");
  // 8 points at the window's 96 pixels per inch.
  EXPECT_EQ(view.Font.Height(), -11);
  EXPECT_EQ(window.contexts.size(), 1u);
  // The context borrowed from the window to measure the font must be given back.
  EXPECT_EQ(window.Outstanding(), 0);
  EXPECT_EQ(document.updates, 1);
  // With no data loaded nothing is written.
  EXPECT_TRUE(paint.calls.empty());

  // A second paint must neither create the font again nor ask for another update, or painting
  // would keep causing paints.
  view.OnDraw(&paint);
  EXPECT_EQ(window.contexts.size(), 1u);
  EXPECT_EQ(document.updates, 1);
}

TEST_F(GeneralView, SummarisesTheLoadedData) {
  // Skips the font creation, so the text keeps the context's default height of 16.
  view.FontPending = false;
  const int h = 16;  // the recording context's default font
  program.NKDValues = 5;
  program.NTauValues = 3;
  view.OnDraw(&paint);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].text, " KD values 5 ; NTau = 3");
  EXPECT_EQ(Lines()[0].points[0], (POINT{10, h + 1}));

  paint.calls.clear();
  program.DataTitle = "cells.all";
  program.DataSets.NOocytes = 4;
  program.NTotalTraces = 37;
  view.OnDraw(&paint);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0].text, "cells.all # oocytes: 4 ; NTR = 37");
  // The counts 5 and 3 are still set, so their line follows two line heights below the title: y is
  // 49 after 17.
  EXPECT_EQ(Lines()[1].points[0], (POINT{10, 3 * h + 1}));

  paint.calls.clear();
  program.DataSets.NewData = true;
  program.NKDValues = program.NTauValues = 0;
  view.OnDraw(&paint);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].text, "cells.all # oocytes: 4");

  paint.calls.clear();
  // With a current trace the summary gives way, although the data are still loaded.
  view.CurrentTrace = 1;
  view.OnDraw(&paint);
  EXPECT_TRUE(Lines().empty());
}

TEST(ParameterClipboard, CarriesAllParametersToAnotherDocument) {
  ScopedScriptedServices services;
  RunFrame frame;
  ProgramState state;
  FakePlotWindow firstWindow, secondWindow;
  FakePlotDocument first, second;
  PlotView from(firstWindow, first, frame, state), to(secondWindow, second, frame, state);
  for (int i = 0; i < MAXPARAMETERS; ++i) {
    // Distinct for each index, so a shifted or partial copy would show; halves are exact in a
    // double, which allows plain equality.
    first.model->A[i] = 0.5 * i + 1.0;
    second.model->A[i] = -3.0;
  }

  // Nothing to paste before the first copy.
  EXPECT_FALSE(state.ArrayCopied);
  EXPECT_FALSE(to.PasteArrayFromClipboard());
  EXPECT_EQ(second.model->A[0], -3.0);
  EXPECT_FALSE(second.modified);

  from.CopyArrayToClipboard();
  EXPECT_TRUE(state.ArrayCopied);
  EXPECT_TRUE(to.PasteArrayFromClipboard());
  for (int i = 0; i < MAXPARAMETERS; ++i) EXPECT_EQ(second.model->A[i], 0.5 * i + 1.0) << i;
  EXPECT_TRUE(second.modified);
  EXPECT_FALSE(first.modified);
  // The values were pasted into the existing model; the view still points to the one its document
  // owns.
  EXPECT_EQ(to.pModel, second.model.get());
}
