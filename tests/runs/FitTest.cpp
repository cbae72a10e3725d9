#include <gtest/gtest.h>

#include <vector>

#include "tests/fit/FitFixture.h"

namespace {
// FlushKeys(100) before the fit loop pumps this often; then each
// evaluation is preceded by one key poll.
constexpr int kFlushPumps = 100;

struct FitRun : FitFixture, ::testing::Test {
  FitRun() {
    document.path = folder.Path("model.mod");
    WriteTailData("a.bin", channel, 3.7);
    folder.Write("s.txt", "a.bin");
    WriteOocyte("o.txt", {{"s.txt", 0}});
    // The fit starts with wrong rates; the data hold A[0] = 100, A[1] = 50.
    DocModel().A[0] = 130.0;
    DocModel().A[1] = 40.0;
    DocModel().dofit[0] = DocModel().dofit[1] = 1;
  }
  void LoadOld() { Load(WriteCollection("o.txt"), false); }
  // Runs Fit with the given step, stopped by Esc after n evaluations.
  void FitFor(int n, const std::string& step = "0.1") {
    services->pressAtPump.emplace(services->pumpCount + kFlushPumps + n + 1, Keys::Escape);
    services->promptAnswers.push_back(step);
    view.Fit();
  }
  // The progress lines written at (10, 10).
  std::vector<std::string> ProgressLines() {
    std::vector<std::string> lines;
    for (const RecordingDC::Call& call : window.Last().CallsOf(RecordingDC::Kind::TextOut))
      if (call.points[0] == POINT{10, 10}) lines.push_back(call.text);
    return lines;
  }
  // The fit arrays and scales the view holds, to compare with a fresh CalcFit.
  std::vector<double> Predictions() {
    std::vector<double> values;
    for (const Oocyte& oocyte : Data().Oocytes) {
      values.push_back(oocyte.Scale);
      for (const DataSet& set : oocyte.DataSets)
        for (int f = 0; f < set.NFiles; ++f) {
          const DataFile& file = set.File(f);
          for (int i = 0; i < file.NTraces; ++i)
            for (int k = 0; k < file.NPoints; ++k) values.push_back(file.Fit[i][k]);
        }
    }
    return values;
  }
};
}  // namespace

TEST_F(FitRun, EscLeavesTheModelAndThePredictionsAtTheBestPoint) {
  LoadOld();
  const double startA2 = DocModel().A[2];
  view.CalcFit();
  const double startObjective = MakeFit().ChiSquare();
  FitFor(40);
  EXPECT_EQ(services->pumpCount, kFlushPumps + 41);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].caption, "NPARAMS");
  EXPECT_EQ(services->boxes[0].text, "2");
  EXPECT_EQ(services->prompts[0].prompt, "StepSize");
  EXPECT_EQ(view.SimplexStep, 0.1);

  const std::vector<std::string> lines = ProgressLines();
  ASSERT_GE(lines.size(), 2u);
  // The stop key shows before the first value.
  EXPECT_EQ(lines[0], "       ESC to stop" + std::string(19, ' '));
  EXPECT_EQ(lines[1].substr(0, 5), "0 SD ");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 32), "  ESC to stop" + std::string(19, ' '));

  // The flagged parameters moved to a better point; the others stayed.
  EXPECT_LT(MakeFit().ChiSquare(), startObjective);
  EXPECT_NE(DocModel().A[1], 40.0);
  EXPECT_EQ(DocModel().A[2], startA2);
  EXPECT_EQ(DocModel().UseScaleCurrent, 1);
  EXPECT_TRUE(document.modified);

  // The predictions and scales in hand are those of the parameters the model holds.
  const std::vector<double> afterFit = Predictions();
  const double objective = MakeFit().ChiSquare();
  view.CalcFit();
  EXPECT_EQ(Predictions(), afterFit);
  EXPECT_EQ(MakeFit().ChiSquare(), objective);

  // The backup holds the model at the last improvement, the best point.
  Model backup;
  CFile file;
  ASSERT_TRUE(file.Open(view.ParameterBackupPath(), CFile::modeRead));
  ASSERT_TRUE(backup.ReadFromFile(&file));
  EXPECT_EQ(backup.A[0], DocModel().A[0]);
  EXPECT_EQ(backup.A[1], DocModel().A[1]);
  EXPECT_EQ(view.ParameterBackupPath(), folder.Path("model.mod") + ".sav" + view.BackupSuffix);
}

TEST_F(FitRun, LongerFitsComeCloser) {
  LoadOld();
  FitFor(300, "0.2");
  EXPECT_NEAR(DocModel().A[0], 100.0, 1.0);
  EXPECT_NEAR(DocModel().A[1], 50.0, 1.0);
  EXPECT_NEAR(Data().Oocytes[0].Scale, 3.7, 0.1);
}

TEST_F(FitRun, MaxIterZeroNeverMovesTheParameters) {
  Settings().MaxIter = 0;
  WriteStepData("n.bin", 20, -0.3, 0.5);
  folder.Write("s.txt", "n.bin");
  Load(WriteCollection("o.txt"), true);
  ASSERT_EQ(Data().NOocytes, 1);
  FitFor(6);
  EXPECT_EQ(DocModel().A[0], 130.0);
  EXPECT_EQ(DocModel().A[1], 40.0);
  // Every evaluation restarts at the best point, which is no progress: the
  // line shows its value once and is not redrawn as if the fit began anew.
  const std::vector<std::string> lines = ProgressLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 5), "0 SD ");
  // Only A[31], the concentration, changed.
  EXPECT_TRUE(document.modified);
}

TEST_F(FitRun, APointOfOppositeSignIsNeverAccepted) {
  LoadOld();
  DocModel().dofit[1] = 0;
  // With one parameter and the step -2 the simplex's second point is -130.
  FitFor(2, "-2");
  const std::vector<std::string> lines = ProgressLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 5), "0 SD ");
  EXPECT_EQ(DocModel().A[0], 130.0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1"});
  EXPECT_FALSE(document.modified);
}

TEST_F(FitRun, RefusalsBeforeTheSimplexStarts) {
  LoadOld();
  DocModel().UseScaleCurrent = 1;
  DocModel().dofit[0] = DocModel().dofit[1] = 0;
  view.Fit();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"0", "no param to fit"}));
  EXPECT_EQ(services->boxes[1].caption, "Sorry");

  services->boxes.clear();
  for (int i = 100; i < 150; ++i) DocModel().dofit[i] = 1;
  view.Fit();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"50", "At most 49 params can be fitted; 50 are flagged"}));
  EXPECT_TRUE(services->prompts.empty());

  services->boxes.clear();
  DocModel().dofit[100] = 0;
  services->promptAnswers.push_back(std::nullopt);
  view.Fit();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"49"});
  EXPECT_EQ(services->pumpCount, 0);
  EXPECT_EQ(DocModel().UseScaleCurrent, 1);
  EXPECT_FALSE(document.modified);

  // No data: nothing at all.
  services->boxes.clear();
  Data().Clear();
  view.Fit();
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(FitRun, AFailedBackupEndsTheFitWithTheScaleSwitchRestored) {
  LoadOld();
  document.path = folder.Path("no-such-folder/model.mod");
  FitFor(10);
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[1].text, "Could not write the parameter backup " + view.ParameterBackupPath());
  EXPECT_EQ(services->boxes[1].caption, "Alert");
  // It ended after the first evaluation, at the start point.
  EXPECT_EQ(services->pumpCount, kFlushPumps + 1);
  EXPECT_EQ(DocModel().A[0], 130.0);
  EXPECT_EQ(DocModel().UseScaleCurrent, 1);
  EXPECT_FALSE(document.modified);
}
