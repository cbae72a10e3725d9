/*
 * Drives the view's Export command with scripted dialogs and checks what reaches the clipboard, a
 * file or the message boxes. A test queues its answers first, the export kind and then what the
 * follow-up dialogs and prompts need, because view.Export() runs to its end in one call and takes
 * them on the way. Expected numbers come from the TwoStateChannel that also built the document's
 * model, so table cells are compared with closed formulas within the rounding of the printed text.
 * Cases in a loop build their own ExportFixture, which keeps boxes, clipboard writes and settings
 * of one case out of the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runs/ExportKind.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
struct ExportFixture : PlotViewFixture {
  TwoStateChannel channel;
  ScriptedRunDialogs dialogs;

  ExportFixture() {
    document.model = channel.Build();
    // The view gets the address only, so answers queued after construction still reach it.
    view.Dialogs = &dialogs;
  }

  // Answers the export dialog with the kind, to the clipboard or to a file.
  void Choose(ExportKind kind, int toFile = 0) {
    // Captured by value, since the answer runs inside Export(), after Choose has returned.
    // Returning true stands for OK.
    dialogs.exportAnswers.push_back([kind, toFile](int* k, int* f) {
      *k = static_cast<int>(kind);
      *f = toFile;
      return true;
    });
  }

  void ChooseParameter(int index, double value1, double value2, int nStep, double vHold) {
    // The answer replaces the whole proposal, in the field order Index, Value1, Value2, NStep,
    // VHold.
    dialogs.parameterAnswers.push_back([=](SteadyStateParameterChoice& c) {
      c = {index, value1, value2, nStep, vHold};
      return true;
    });
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
    return texts;
  }
};

// The gtest base is added here and not in ExportFixture, so that looping tests can create plain
// ExportFixture objects themselves.
struct ExportRun : ExportFixture, ::testing::Test {};

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the "\r\n" line ends as written; the tests count those bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ScratchFile(const std::string& name) {
  // The name is the same on each run, so a test removes its file once it has read it.
  return (std::filesystem::temp_directory_path() / ("vary-export-" + name)).string();
}
}  // namespace

TEST_F(ExportRun, SteadyStateAsAFunctionOfOneParameterGivesNStepLinesOfTheHoldingCurrent) {
  Choose(ExportKind::SteadyStateOfParameter);
  ChooseParameter(0, 0.0, 1.0, 4, -20.0);
  view.Export();
  ASSERT_EQ(dialogs.proposedParameters.size(), 1u);
  // The proposal as the dialog received it: it still shows 100 steps, although the answer then
  // sets 4.
  const SteadyStateParameterChoice& proposed = dialogs.proposedParameters[0];
  EXPECT_EQ(proposed.Index, 0);
  EXPECT_EQ(proposed.Value2, 1.0);
  EXPECT_EQ(proposed.NStep, 100);
  EXPECT_EQ(proposed.VHold, -80.0);

  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  const auto rows = TableRows(services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 4u);
  // Four steps from 0 to 1 are 0.25 wide and start at the first value: 0, 0.25, 0.5, 0.75. The end
  // value 1 gets no row.
  for (int k = 0; k < 4; ++k) {
    // A copy takes the changed a0, because the fixture's channel must keep the original for the
    // check of A[0] below.
    TwoStateChannel changed = channel;
    changed.a0 = 0.25 * k;
    const double I = changed.Current(-20.0, changed.POpen(-20.0));
    ASSERT_EQ(rows[k].size(), 2u) << k;
    EXPECT_EQ(rows[k][0], 0.25 * k);
    // The cell was rounded when printed; the added 1e-12 keeps the tolerance above zero for a
    // current near 0.
    EXPECT_NEAR(rows[k][1], I, SixDigits(I) + 1e-12) << k;
  }
  // The sweep writes its values into the model's A[0] and has to put the old one back.
  EXPECT_EQ(document.model->A[0], channel.a0);
  EXPECT_EQ(program.ExportChoice, 2048);
  EXPECT_EQ(Settings().SSParamNStep, 4);
  EXPECT_EQ(Settings().VHold, -20.0);
  EXPECT_TRUE(services->boxes.empty());
}

TEST(ExportSteadyStateOfParameter, RefusedIndicesAndStepCountsExportNothing) {
  // Index 199 is the last one accepted and 200 is already refused; that box carries the index as
  // its text and the reason as its caption.
  struct Case {
    int index, nStep;
    std::string text, caption;  // empty: accepted
  } cases[] = {{-1, 4, "Index <0", "Alert"},
               {200, 4, "200.", "Index too large (>200)"},
               {199, 4, "", ""},
               {3, 0, "NStep<1", "Alert"}};
  for (const Case& c : cases) {
    // A new fixture per case, so the counts of boxes and clipboard writes start at zero.
    ExportFixture t;
    t.Choose(ExportKind::SteadyStateOfParameter);
    t.ChooseParameter(c.index, 0.0, 1.0, c.nStep, -20.0);
    t.view.Export();
    // The dialog's values are kept, also when refused.
    EXPECT_EQ(t.Settings().SSParamIndex, c.index);
    EXPECT_EQ(t.Settings().SSParamNStep, c.nStep);
    if (c.text.empty()) {
      EXPECT_TRUE(t.services->boxes.empty()) << c.index;
      ASSERT_EQ(t.services->clipboardWrites.size(), 1u) << c.index;
      EXPECT_EQ(TableRows(t.services->clipboardWrites[0]).size(), 4u) << c.index;
      // The last value swept was 0.75, so 0 here shows that the parameter was restored.
      EXPECT_EQ(t.document.model->A[c.index], 0.0) << c.index;
      continue;
    }
    ASSERT_EQ(t.services->boxes.size(), 1u) << c.index;
    EXPECT_EQ(t.services->boxes[0].text, c.text) << c.index;
    EXPECT_EQ(t.services->boxes[0].caption, c.caption) << c.index;
    EXPECT_TRUE(t.services->clipboardWrites.empty()) << c.index;
  }
}

TEST_F(ExportRun, MeanAndVarianceAtTheEndOfPulseOneFollowTheTwoStateFormulas) {
  // Three pulses that change in both voltage and length: -60 for 2, -40 for 3 and -20 for 4.
  Settings().NPulses = 3;
  Settings().V1 = -60.0;
  Settings().DV1 = 20.0;
  Settings().t1 = 2.0;
  Settings().dt1 = 1.0;
  Settings().VHold = -100.0;
  Choose(ExportKind::MeanAndVariance);
  view.Export();
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  const auto rows = TableRows(services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 3u);
  // Pulses start from the steady state at the holding voltage, so p0 is the same for the three
  // rows.
  const double p0 = channel.POpen(-100.0);
  for (int i = 0; i < 3; ++i) {
    const double V = -60.0 + 20.0 * i, t = 2.0 + i;
    const double p = channel.POpenAfter(V, p0, t);
    // With single-channel current i and open probability p, the mean is i * p and the variance i *
    // i * p * (1 - p), both per channel. Columns are voltage, mean, variance.
    const double single = channel.g * (V - channel.E);
    ASSERT_EQ(rows[i].size(), 3u) << i;
    EXPECT_EQ(rows[i][0], V);
    EXPECT_NEAR(rows[i][1], single * p, SixDigits(single * p)) << i;
    EXPECT_NEAR(rows[i][2], single * single * p * (1.0 - p), SixDigits(single * single * p * (1.0 - p))) << i;
  }
}

TEST_F(ExportRun, MeanAndVarianceInAFileHaveFourBlanksAfterEachValue) {
  Settings().NPulses = 1;
  Settings().V1 = -60.0;
  const std::string path = ScratchFile("mean.asc");
  // With toFile set, Export asks for a file name; this is the answer to that save dialog.
  services->saveAnswers.push_back(path);
  Choose(ExportKind::MeanAndVariance, 1);
  view.Export();
  const std::string text = ReadFile(path);
  std::filesystem::remove(path);
  // rfind with position 0 can match only at the very start, so 0 means that the text begins with
  // the voltage, four blanks and a tab.
  EXPECT_EQ(text.rfind("-60.    \t", 0), 0u) << text;
  // The pattern is 6 characters long and find gives its first occurrence. A distance of 6 to the
  // end therefore means that it closes the text and that no earlier line ended this way.
  EXPECT_EQ(text.size() - text.find("    \r\n"), 6u) << text;
  EXPECT_TRUE(services->clipboardWrites.empty());
}

TEST_F(ExportRun, MeanAndVarianceRefuseAProtocolWithoutPulses) {
  Settings().NPulses = 0;
  Choose(ExportKind::MeanAndVariance);
  view.Export();
  // The blank at the end belongs to the message.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"less than 1 pulse "});
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
  EXPECT_TRUE(services->clipboardWrites.empty());
}

TEST_F(ExportRun, TheVaryValueKindWritesTheCombinedSteadyStateTableToTheChosenTarget) {
  // -100 to 100 in steps of 50 gives 5 voltages, hence the 5 rows expected below.
  Settings().VLeft = -100.0;
  Settings().Vright = 100.0;
  Settings().dV = 50.0;
  // Parameter 4 takes 3 values between 10 and 30; the table has 3 columns for each value, 9 in a
  // row.
  Settings().Vary[0] = {1, 4, 0, 0, 10.0, 30.0, 3};
  Settings().PCode[0] = 2;
  Settings().PCode[1] = Settings().PCode[2] = Settings().PCode[3] = 0;
  for (int toFile : {0, 1}) {
    ExportFixture t;
    // The inner fixture has settings of its own, so those prepared above are copied in.
    t.Settings() = Settings();
    const std::string path = ScratchFile("vary.asc");
    if (toFile) t.services->saveAnswers.push_back(path);
    t.Choose(ExportKind::VaryValue, toFile);
    // This second dialog edits the settings in place; the check after Export shows that the change
    // is kept.
    t.dialogs.valuesAnswers.push_back([](Params& s) {
      s.SpareInts[1] = 1;
      return true;
    });
    t.view.Export();
    EXPECT_EQ(t.Settings().SpareInts[1], 1);
    std::string table;
    if (toFile) {
      table = ReadFile(path);
      std::filesystem::remove(path);
      EXPECT_TRUE(t.services->clipboardWrites.empty());
    } else {
      ASSERT_EQ(t.services->clipboardWrites.size(), 1u);
      table = t.services->clipboardWrites[0];
    }
    const auto rows = TableRows(table);
    ASSERT_EQ(rows.size(), 5u) << toFile;
    EXPECT_EQ(rows[0].size(), 3u * 3u) << toFile;
    EXPECT_EQ(table.substr(table.size() - 4), "\t\t\r\n") << toFile;
    // A[4] holds the channel's g, which the varied values replaced during the export; it must be
    // back afterwards.
    EXPECT_EQ(t.document.model->A[4], channel.g);
    EXPECT_EQ(t.view.Exporting, 0);
  }
}

TEST_F(ExportRun, TailTimeConstantsGoToTheClipboardAsTheRunExportsThem) {
  Settings().NPulses = 1;
  Settings().V2 = 20.0;
  Choose(ExportKind::Tails);
  view.Export();
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  const auto rows = TableRows(services->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 7u);
  // Column 3 is the tail voltage V2 and column 5 the time constant at that voltage.
  EXPECT_EQ(rows[0][3], 20.0);
  EXPECT_NEAR(rows[0][5], channel.Tau(20.0), SixDigits(channel.Tau(20.0)));
}

TEST_F(ExportRun, NothingIsExportedWithoutAModelADataSetOrAKind) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; they get the
    // fixture as an argument.
    void (*set)(ExportFixture&);
    std::vector<std::string> boxes;
    // False only for the model that is not ready: that refusal comes before the dialog opens.
    bool dialogShown;
  } cases[] = {
      {"model not ready", [](ExportFixture& t) { t.document.model = std::make_unique<Model>(); }, {"Model not ready"},
       false},
      {"dialog cancelled", [](ExportFixture& t) { t.dialogs.exportAnswers.clear(); }, {}, true},
      {"data and fit without data", [](ExportFixture& t) { t.Choose(ExportKind::DataAndFit, 1); }, {}, true},
      {"no kind selected",
       [](ExportFixture& t) {
         t.dialogs.exportAnswers.push_back([](int* k, int*) {
           *k = 9999;
           return true;
         });
       },
       {}, true},
  };
  for (const Case& c : cases) {
    ExportFixture t;
    // The remembered choice is what the dialog must propose, so a value set here has to turn up in
    // proposedKinds.
    t.program.ExportChoice = 4096;
    c.set(t);
    t.view.Export();
    EXPECT_EQ(t.BoxTexts(), c.boxes) << c.what;
    EXPECT_TRUE(t.services->clipboardWrites.empty()) << c.what;
    EXPECT_TRUE(t.services->fileDialogs.empty()) << c.what;
    // No device context was asked for, so the export stopped before any drawing.
    EXPECT_TRUE(t.window.contexts.empty()) << c.what;
    ASSERT_EQ(t.dialogs.proposedKinds.size(), c.dialogShown ? 1u : 0u) << c.what;
    if (c.dialogShown) {
      EXPECT_EQ(t.dialogs.proposedKinds[0], 4096) << c.what;
    }
  }
}

TEST_F(ExportRun, DataAndFitEndsTheExportWhenAPromptIsRefused) {
  struct Case {
    const char* what;
    // nullopt stands for a cancelled prompt.
    std::vector<std::optional<std::string>> answers;
    // AverageNPoints after the export. A refused answer leaves it at 1, but a 3 once accepted
    // stays, even though the next prompt then ends the export.
    int average;
    std::vector<std::string> prompts;
  } cases[] = {
      {"average cancelled", {std::nullopt}, 1, {"average hown many points?"}},
      {"average below 1", {"0"}, 1, {"average hown many points?"}},
      {"negative oocyte", {"3", "-1"}, 3, {"average hown many points?", "which oocyte"}},
  };
  for (const Case& c : cases) {
    ExportFixture t;
    MeasuredData& data = t.program.DataSets;
    // Without an oocyte the export would end before its first prompt. The count and the vector are
    // set together so that they agree.
    data.NOocytes = 1;
    data.Oocytes.resize(1);
    t.Choose(ExportKind::DataAndFit);
    for (const auto& answer : c.answers) t.services->promptAnswers.push_back(answer);
    t.services->boxAnswers = {MessageResult::No};
    t.view.Export();
    std::vector<std::string> prompts;
    for (const auto& prompt : t.services->prompts) prompts.push_back(prompt.prompt);
    EXPECT_EQ(prompts, c.prompts) << c.what;
    EXPECT_EQ(t.Settings().AverageNPoints, c.average) << c.what;
    // The export begun ends with what it collected: nothing.
    EXPECT_EQ(t.services->clipboardWrites, std::vector<std::string>{""}) << c.what;
    EXPECT_EQ(t.view.Exporting, 0) << c.what;
  }
}
