/*
 * Runs view.CalcFit on small files that each test writes and loads as a collection, then checks
 * what the run leaves behind. The first test follows a prediction through the scale, the
 * chi-square and the modified flag, the second covers an empty collection and an unready model,
 * and the third counts the warnings drawn in the recorded contexts.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/core/model/KineticModels.h"
#include "tests/fit/FitFixture.h"

namespace {
struct CalcFit : FitFixture, ::testing::Test {};
}  // namespace

TEST_F(CalcFit, PredictsTheDataAndMarksTheDocumentOnlyWhenAParameterMoved) {
  WriteTailData("a.bin", channel, 3.7);
  folder.Write("s.txt", "a.bin");
  WriteOocyte("o.txt", {{"s.txt", 0}});
  Load(WriteCollection("o.txt"), false);
  ASSERT_EQ(Data().NOocytes, 1);
  view.CalcFit();
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(Data().Oocytes[0].DataSets[0].Files[0].Computed, 1);
  EXPECT_NEAR(Data().Oocytes[0].Scale, 3.7, 1e-12);
  EXPECT_LT(MakeFit().ChiSquare(), 1e-24);
  EXPECT_FALSE(document.modified);

  // New-format predictions write the file's concentration into A[31].
  WriteStepData("n.bin", 10, 1.0, 0.75);
  folder.Write("s.txt", "n.bin");
  Load(WriteCollection("o.txt"), true);
  ASSERT_EQ(Data().NOocytes, 1);
  // Zero differs from the file's 0.75, so the first run has to move the parameter and mark the
  // document; the second finds 0.75 already there.
  DocModel().A[31] = 0.0;
  view.CalcFit();
  EXPECT_EQ(DocModel().A[31], 0.75);
  EXPECT_TRUE(document.modified);
  document.modified = false;
  view.CalcFit();
  EXPECT_FALSE(document.modified);
}

TEST_F(CalcFit, RefusesAModelThatIsNotReadyAndIgnoresMissingData) {
  view.CalcFit();
  EXPECT_TRUE(services->boxes.empty());
  // With one oocyte counted, the run gets past the silent exit for no data and reaches the check
  // of the model.
  Data().NOocytes = 1;
  Data().Oocytes.emplace_back();
  document.model = std::make_unique<Model>();
  view.CalcFit();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Model not ready");
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
}

TEST_F(CalcFit, ComplexEigenvaluesAreReportedAfterEveryJump) {
  WriteTailData("a.bin", channel, 1.0);
  folder.Write("s.txt", "a.bin");
  WriteOocyte("o.txt", {{"s.txt", 0}});
  Load(WriteCollection("o.txt"), false);
  // The irreversible cycle C1 -> C2 -> O -> C1 relaxes with complex eigenvalues.
  document.model = BuildKineticModel({"0", "0", "1"}, {{0, 1, "1"}, {1, 2, "1"}, {2, 0, "1"}});
  // With all three rates at 1 the eigenvalues are 0 and -1.5 +- 0.87i.
  document.model->UpdateAfterChange();
  view.CalcFit();
  // One protocol of 3 sweeps: the jump to the conditioning voltage and one
  // to each of the 3 test voltages.
  int warnings = 0;
  for (const auto& dc : window.contexts)
    for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::TextOut))
      if (call.points[0] == POINT{50, 10} && call.text == "ATTENTION   *****   COMPLEX EIGENVALUES FOUND *****  ")
        ++warnings;
  EXPECT_EQ(warnings, 4);
}
