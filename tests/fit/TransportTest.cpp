/*
 * Drives TransportFit from text input to exported file, with scripted services in place of message
 * boxes, file dialogs and key presses. Text goes through a temporary file into the fit's data, the
 * model fills in currents and reversal potentials, and the cost compares these with the measured
 * values. The model is linear in the voltage, so the expected results can be worked out by hand.
 * Tests that run the fit must queue an F11 press beforehand, counted from the current number of
 * pumps, since that key stops the search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/TextFile.h"
#include "fit/TransportFit.h"
#include "tests/data/MeasuredDataFixture.h"

namespace {

// Binary mode keeps CR LF pairs and raw numbers as they are on disk, so sizes and line ends can be
// compared exactly.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two states of equal current g (V - E) = A[3] (V - A[4]), so the
// steady-state current is that line whatever the rates.
std::unique_ptr<Model> LinearTransporter(double g, double e) {
  auto model = std::make_unique<Model>();
  State a, b;
  a.Label = "A";
  b.Label = "B";
  a.Current = b.Current = "A[3]*(V-A[4])";
  model->AddState(a);
  model->AddState(b);
  model->SetRate(0, 1, "100", 0, 1);
  model->SetRate(1, 0, "50", 0, 1);
  model->A[3] = g;
  model->A[4] = e;
  return model;
}

// The fit holds plain pointers to the model and the parameters, which the fixture owns. Both are
// declared before the fit and so outlive it. Tests may change the model through its own pointer
// even while fit.pModel is null.
struct Transport : ::testing::Test {
  ScopedKeyScriptedServices services;
  TempFolder folder;
  std::unique_ptr<Params> params = std::make_unique<Params>();
  std::unique_ptr<Model> model = LinearTransporter(0.5, 10.0);
  TransportFit fit;

  Transport() {
    fit.pModel = model.get();
    fit.pParams = params.get();
    params->VLeft = -100.0;
    params->Vright = 100.0;
  }
  TransportData& Data() { return *fit.Settings.pData; }
  // Gives 1 when the whole text was read and 0 on a fault. Each call replaces what an earlier one
  // loaded, so a test can read several texts in turn.
  int Read(const std::string& text) {
    TextFile f = OpenTextFile(folder.Write("t.txt", text));
    return Data().ReadFromFile(f.get());
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
    return texts;
  }
};

// One group of two curves (3 and 2 points) and two reversal potentials.
constexpr const char* kFile =
    "1\n2\n"
    "0.1 0.04 7 5.5 3  -50 -3  0 1  50 4\n"
    "0.02 0.1 5 5 2  -20 -1.5  20 0.5\n"
    "2\n0.1 0.1 5 5 12\n0.1 0.01 7 7 -30\n";

TEST_F(Transport, ReadsGroupsCurvesAndReversalPotentials) {
  ASSERT_EQ(Read(kFile), 1);
  EXPECT_TRUE(services->boxes.empty());
  ASSERT_EQ(Data().NGroups, 1);
  const TransportGroup& g = Data().Groups[0];
  ASSERT_EQ(g.NExps, 2);
  EXPECT_EQ(g.Exps[0].NPoints, 3);
  EXPECT_EQ(g.Exps[0].pHint, 5.5);
  EXPECT_EQ(g.Exps[1].V, (std::vector<double>{-20, 20}));
  // The group's ranges span its curves together: here the first curve sets all four limits,
  // because the second stays within -20 to 20 and -1.5 to 0.5. The largest absolute current is
  // kept for the group (4) and for each curve (1.5 for the second).
  EXPECT_EQ(g.VMin, -50.0);
  EXPECT_EQ(g.VMax, 50.0);
  EXPECT_EQ(g.IMin, -3.0);
  EXPECT_EQ(g.IMax, 4.0);
  EXPECT_EQ(g.MaxAbsI, 4.0);
  EXPECT_EQ(g.Exps[1].MaxAbsI, 1.5);
  ASSERT_EQ(Data().Erevs.NP, 2);
  EXPECT_EQ(Data().Erevs.Points[1].Clint, 0.01);
  EXPECT_EQ(Data().Erevs.Points[1].Erev, -30.0);

  // With no groups, the number after the group count is already the count of reversal potentials.
  // A negative group count such as -3 is taken as none, not as a fault.
  ASSERT_EQ(Read("0 2 0.1 0.1 5 5 1 0.1 0.1 5 5 2"), 1);
  EXPECT_EQ(Data().NGroups, 0);
  EXPECT_EQ(Data().Erevs.NP, 2);
  ASSERT_EQ(Read("-3 0"), 1);
  EXPECT_EQ(Data().Erevs.NP, 0);
}

TEST_F(Transport, AFaultGivesItsChainOfMessagesAndLeavesNoData) {
  const struct {
    const char* text;
    std::vector<std::string> messages;
  } cases[] = {
      {"1 2  0.1 0.1 5 5 1 0 1  0.1 0.1 5 5 2 0 1 10",
       {"Error reading I", "Error reading IV", "Error reading experiment"}},
      {"x", {"Error reading NEXPS"}},
      {"1 0", {"NIV<1", "Error reading experiment"}},
      {"1 1 0.1 0.1 5", {"Error reading pHint", "Error reading IV", "Error reading experiment"}},
      {"1 1 0.1 0.1 5 5 0", {"NPoints<1", "Error reading IV", "Error reading experiment"}},
      // A count the file cannot hold runs out of values instead of allocating.
      {"1 1 0.1 0.1 5 5 2000000000 1 2", {"Error reading V", "Error reading IV", "Error reading experiment"}},
      {"0", {"could not read NP", "Error reading erev list"}},
      {"0 1 0.1 0.1 5", {"could not read pHintt", "Error reading erev value", "Error reading erev list"}},
  };
  // Good data are loaded before each faulty text, so the zero counts at the end show that a fault
  // clears old data too. Messages run from the innermost reader outwards: in the first case the
  // second curve announces two points but the text ends after the voltage 10, so its current is
  // reported first, then the curve, then the experiment.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Read(kFile), 1);
    services->boxes.clear();
    EXPECT_EQ(Read(c.text), 0);
    EXPECT_EQ(BoxTexts(), c.messages);
    EXPECT_EQ(Data().NGroups, 0);
    EXPECT_EQ(Data().Erevs.NP, 0);
  }
}

TEST_F(Transport, SettingsFileRoundTripAndACutField) {
  TransportSettings& s = fit.Settings;
  s.MaxIter = 77;
  s.StepSize = 0.05;
  s.Spare = 2.5;
  s.RandomOrientation = 1;
  s.DataFileName = "0123456789";
  s.ErevVsEcl = 0;
  s.ScaleErev = 3.0;
  const std::string path = folder.Path("Transport.set");
  {
    // The inner block ends the CFile's life, which closes the file before its bytes are read back.
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate));
    s.WriteOnFile(&f);
  }
  const std::string bytes = FileText(path);
  // The exact size guards the file layout: a changed field width would still pass the round trip,
  // as writer and reader would change together, but would make existing settings files unreadable.
  EXPECT_EQ(bytes.size(), 50u);
  TransportSettings back;
  {
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_EQ(back.ReadFromFile(&f), 1);
  }
  EXPECT_EQ(back.MaxIter, 77);
  EXPECT_EQ(back.StepSize, 0.05);
  EXPECT_EQ(back.Spare, 2.5);
  EXPECT_EQ(back.RandomOrientation, 1);
  EXPECT_EQ(back.DataFileName, "0123456789");
  EXPECT_EQ(back.ErevVsEcl, 0);
  EXPECT_EQ(back.ScaleErev, 3.0);

  // Cut inside StepSize: MaxIter is loaded, everything from StepSize on keeps its value.
  folder.Write("cut.set", bytes.substr(0, 9));
  TransportSettings cut;
  CFile f;
  ASSERT_TRUE(f.Open(folder.Path("cut.set"), CFile::modeRead));
  // A failed read is not undone as a whole: fields read before the cut stay loaded. The values 0.2
  // and 1.0 are those a new TransportSettings starts with.
  EXPECT_EQ(cut.ReadFromFile(&f), 0);
  EXPECT_EQ(cut.MaxIter, 77);
  EXPECT_EQ(cut.StepSize, 0.2);
  EXPECT_EQ(cut.ScaleErev, 1.0);
}

TEST_F(Transport, ReversalPotentialOfALinearCurrentAndTheConditions) {
  ASSERT_EQ(Read(kFile), 1);
  fit.CalcModel(0);
  // The current 0.5 (V - 10) is zero at 10 mV whatever the concentrations, and at the first
  // voltage, -50 mV, it is -30.
  EXPECT_NEAR(Data().Erevs.Points[0].ErevModel, 10.0, 1e-9);
  EXPECT_NEAR(Data().Groups[0].Exps[0].IModel[0], 0.5 * (-50 - 10), 1e-9);
  // The last conditions written are those of the last reversal potential:
  // pH 7 on both sides.
  EXPECT_NEAR(model->A[26], 1e-7, 1e-20);
  // pH 7 outside and 5.5 inside.
  double I = 0.0;
  const ErevPoint& p = Data().Erevs.Points[0];
  const IVExperiment& e = Data().Groups[0].Exps[0];
  // CalcCurrent takes proton concentrations, not pH values, and leaves them in the model: 10^-7
  // outside in A[26] and 10^-5.5, about 3.16e-6, inside in A[27]. Callers that need the old values
  // must save them first.
  fit.CalcCurrent(0, 0.0, e.Clext, e.Clint, std::pow(10.0, -e.pHext), std::pow(10.0, -e.pHint), &I);
  EXPECT_EQ(model->A[26], 1e-7);
  EXPECT_NEAR(model->A[27], 3.16227766e-6, 1e-14);
  // A search whose two start points coincide answers Vright at once.
  params->VLeft = params->Vright = 25.0;
  EXPECT_EQ(fit.FindErev(0, p), 25.0);
  // A current without a zero cannot be searched.
  model->A[3] = 0.0;
  // The start points are set apart again, to -100 and 25, so that the flat current is what fails
  // the search and not their coincidence. Not-a-number is the failure value callers have to test
  // for.
  params->VLeft = -100.0;
  EXPECT_TRUE(std::isnan(fit.FindErev(0, p)));
}

TEST_F(Transport, RandomOrientationOfAnOddCurrentDoublesIt) {
  model->A[4] = 0.0;
  double one = 0.0, both = 0.0;
  // With A[4] at 0 the current is 20 at 40 mV and -20 at -40 mV. The flag 1 gives 40, the
  // difference of the two. Concentrations are equal on both sides, so turning the transporter
  // round changes nothing else.
  fit.CalcCurrent(0, 40.0, 0.1, 0.1, 1e-5, 1e-5, &one);
  fit.CalcCurrent(1, 40.0, 0.1, 0.1, 1e-5, 1e-5, &both);
  EXPECT_NEAR(one, 20.0, 1e-9);
  EXPECT_NEAR(both, 40.0, 1e-9);
}

TEST_F(Transport, CostScoresAnExactFitAsZero) {
  ASSERT_EQ(Read(kFile), 1);
  TransportGroup& g = Data().Groups[0];
  for (IVExperiment& e : g.Exps)
    for (int k = 0; k < e.NPoints; ++k) e.IModel[k] = e.I[k] / 4.0;
  for (ErevPoint& p : Data().Erevs.Points) p.ErevModel = p.Erev;
  // The model currents are a quarter of the measured ones, so a scale of 4 removes the misfit
  // entirely. CalcCost finds that scale itself and stores it in the group.
  EXPECT_EQ(Data().CalcCost(1.0), 0.0);
  EXPECT_EQ(g.Scale, 4.0);
  EXPECT_EQ(Data().Fitted, 1);
  // Reversal potentials off by 1 and 2 mV, weighted by 0.5.
  Data().Erevs.Points[0].ErevModel += 1.0;
  Data().Erevs.Points[1].ErevModel -= 2.0;
  // The currents still fit exactly, which leaves 0.5 * (1 + 4) = 2.5 from the squared differences.
  EXPECT_NEAR(Data().CalcCost(0.5), 2.5, 1e-12);
  TransportGroup empty;
  // A group without curves gets a huge cost, so that it cannot pass for a perfect fit.
  EXPECT_EQ(empty.CalcCost(), 1e300);
  // All model currents 0: no scale, the currents count unscaled.
  for (IVExperiment& e : g.Exps) std::fill(e.IModel.begin(), e.IModel.end(), 0.0);
  // The squares of the measured currents -3, 1, 4, -1.5 and 0.5 are summed and divided by the
  // square of the group's largest absolute current, 4, which gives 28.5 / 16 = 1.78125. The
  // current of 0 adds nothing.
  const long double want = (9.0L + 1 + 16 + 2.25 + 0.25) / 16.0L;
  EXPECT_NEAR(g.CalcCost(), static_cast<double>(want), 1e-12);
  EXPECT_EQ(g.Scale, 0.0);
}

TEST_F(Transport, FitRecoversTheReversalPotentialAndRestoresTheConditions) {
  // Data of the model with E = 10, its currents scaled by 3.
  std::string text = "1 2\n";
  for (const char* conditions : {"0.1 0.1 5 5", "0.05 0.1 6 5"}) {
    text += std::string(conditions) + " 5";
    // At -80 mV the current written is 3 * 0.5 * (-90) = -135. A[3] is not flagged for fitting, so
    // the factor 3 can only turn up in the group's scale.
    for (double v : {-80.0, -40.0, 0.0, 40.0, 80.0}) text += " " + std::to_string(v) + " " + std::to_string(3 * 0.5 * (v - 10));
    text += "\n";
  }
  text += "1 0.1 0.1 5 5 10\n";
  ASSERT_EQ(Read(text), 1);
  model->A[4] = 4.0;
  model->dofit[4] = 1;
  // These marker values occur nowhere among the conditions in the data. CalcCurrent overwrites
  // A[27], so finding 4 there afterwards shows that the fit put the old conditions back.
  model->A[24] = 1.0;
  model->A[27] = 4.0;
  model->UseScaleCurrent = 1;
  fit.Settings.StepSize = 0.5;
  // The press has to come late enough for A[4] to travel from 4 to 10 within the tolerance; a
  // smaller count would stop the search short of it.
  services->pressAtPump.emplace(services->pumpCount + 120, Keys::F11);
  RecordingDC dc;
  ASSERT_TRUE(fit.OnFit(&dc));
  EXPECT_NEAR(model->A[4], 10.0, 1e-3);
  EXPECT_NEAR(Data().Groups[0].Scale, 3.0, 1e-3);
  EXPECT_NEAR(Data().Erevs.Points[0].ErevModel, 10.0, 1e-3);
  EXPECT_EQ(model->A[24], 1.0);
  EXPECT_EQ(model->A[27], 4.0);
  EXPECT_EQ(model->UseScaleCurrent, 1);
  EXPECT_EQ(Data().Fitted, 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1"});
  const auto texts = dc.CallsOf(RecordingDC::Kind::TextOut);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "       F11 to stop" + std::string(19, ' '));
  EXPECT_NE(texts.back().text.find("  F11 to stop"), std::string::npos);
}

TEST_F(Transport, FitRefusals) {
  RecordingDC dc;
  const struct {
    bool model, params, data, flagged;
    const char* message;
  } cases[] = {
      {false, true, true, true, "no model"},
      {true, false, true, true, "no parameters"},
      {true, true, false, true, "no data 2"},
      {true, true, true, false, "no param to fit"},
  };
  // Each case takes away one requirement and meets the others, so only the check under test can
  // refuse. Data and flag are set anew every time because the fixture is shared by the cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Data().Clear();
    if (c.data) {
      ASSERT_EQ(Read(kFile), 1);
    }
    model->dofit[4] = c.flagged ? 1 : 0;
    fit.pModel = c.model ? model.get() : nullptr;
    fit.pParams = c.params ? params.get() : nullptr;
    services->boxes.clear();
    EXPECT_FALSE(fit.OnFit(&dc));
    EXPECT_EQ(BoxTexts().back(), c.message);
    EXPECT_EQ(services->boxes.back().caption, "Sorry");
  }
}

// Without current the search for a reversal potential cannot proceed and
// every model Erev is not a number, which no step of the fit could mend.
TEST_F(Transport, AFitWithoutAReversalPotentialInTheRangeIsRefused) {
  ASSERT_EQ(Read(kFile), 1);
  model->A[3] = 0.0;
  model->dofit[4] = 1;
  model->A[24] = 1.0;
  RecordingDC dc;
  EXPECT_FALSE(fit.OnFit(&dc));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"1", "The model has no reversal potential between -100. and 100. mV"}));
  EXPECT_EQ(services->boxes.back().caption, "Sorry");
  // A refusal must leave no trace: parameter and conditions keep their values, the data do not
  // count as fitted and nothing is drawn.
  EXPECT_EQ(model->A[4], 10.0);
  EXPECT_EQ(model->A[24], 1.0);
  EXPECT_EQ(Data().Fitted, 0);
  EXPECT_TRUE(dc.calls.empty());

  // Without the reversal potentials in the cost the fit runs.
  fit.Settings.ScaleErev = 0.0;
  services->pressAtPump.emplace(services->pumpCount + 5, Keys::F11);
  EXPECT_TRUE(fit.OnFit(&dc));
}

// A rate that overflows fails every point: each is rejected, and the reason
// is told once, not once per current the fit computes.
TEST_F(Transport, APointThatCannotBeComputedIsReportedOnce) {
  ASSERT_EQ(Read(kFile), 1);
  model->SetRate(1, 0, "1e307*A[5]", 0, 1);
  // 1e307 * 100 exceeds the largest double, about 1.8e308, so the rate is infinite. A[5] is not
  // fitted, so no value tried for A[4] can cure it.
  model->A[5] = 100.0;
  model->dofit[4] = 1;
  RecordingDC dc;
  services->pressAtPump.emplace(services->pumpCount + 20, Keys::F11);
  fit.Settings.ScaleErev = 0.0;
  EXPECT_TRUE(fit.OnFit(&dc));
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "1");
  EXPECT_EQ(texts[1], "The rate from state 1 to state 0 is negative or not finite at -50 mV");
  EXPECT_EQ(services->boxes[1].caption, "Alert");
  // No point was accepted, so the fitted parameter still has its starting value.
  EXPECT_EQ(model->A[4], 10.0);
}

TEST_F(Transport, ExportErevWritesOneLinePerPoint) {
  fit.OnExportErev();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"no data "});
  ASSERT_EQ(Read(kFile), 1);
  // Only the first point gets a model value; the second keeps 0, which shows as the last column of
  // its line.
  Data().Erevs.Points[0].ErevModel = 11.5;
  const std::string path = folder.Path("erev.asc");
  services->saveAnswers.push_back(path);
  fit.OnExportErev();
  EXPECT_EQ(services->fileDialogs.back().initialName, "erev.asc");
  EXPECT_EQ(FileText(path),
            "0.1  0.1  5.  5.  12.  11.5  \r\n0.1  1.e-002  7.  7.  -30.  0.  \r\n");
  // A point without a model reversal potential is left out.
  Data().Erevs.Points[0].ErevModel = std::nan("");
  services->saveAnswers.push_back(path);
  fit.OnExportErev();
  // The second export goes to the same path and replaces the earlier contents instead of adding to
  // them.
  EXPECT_EQ(FileText(path), "0.1  1.e-002  7.  7.  -30.  0.  \r\n");
}

}  // namespace
