/*
 * Loads small text files into KDTauData through a scripted open dialog and checks the values, the
 * message boxes and what survives a failure. A file is a stream of numbers: a count and its KD
 * rows, then a count and its tau rows. Loading is all or nothing for the data, while the file name
 * follows the dialog. The last test checks the cost on values set by hand.
 */
#include "fit/KDTauData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/TextFile.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/data/DataFileBytes.h"

namespace {

struct KDTauFile : ::testing::Test {
  ScopedScriptedServices host;
  TempFolder folder;
  KDTauData data;

  // Loads text through the open dialog; the result of ChooseAndReadFile.
  int Load(const std::string& text) {
    // Each dialog takes one queued answer, so it has to be queued before the call.
    host->openAnswers.push_back(folder.Write("kdtau.txt", text));
    return data.ChooseAndReadFile();
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : host->boxes) texts.push_back(box.text);
    return texts;
  }
};

// Two KD rows (X, KD), then three tau rows (C1, C2, Tau) that ignore the line breaks: (1, -80,
// 2.0), (1, -40, 1.0) and (2, 0, 0.25).
constexpr const char* kGood = "2\n-40 1.5\n  40 0.5\n3 1 -80 2.0 1 -40\n1.0 2 0 0.25\n";

TEST_F(KDTauFile, ReadsRowsSpreadOverLinesAndKeepsTheFileName) {
  ASSERT_EQ(Load(kGood), 1);
  EXPECT_TRUE(host->boxes.empty());
  EXPECT_EQ(data.NKD, 2);
  EXPECT_EQ(data.X, (std::vector<double>{-40, 40}));
  EXPECT_EQ(data.KD, (std::vector<double>{1.5, 0.5}));
  EXPECT_EQ(data.NTau, 3);
  EXPECT_EQ(data.C1, (std::vector<double>{1, 1, 2}));
  EXPECT_EQ(data.C2, (std::vector<double>{-80, -40, 0}));
  EXPECT_EQ(data.Tau, (std::vector<double>{2.0, 1.0, 0.25}));
  EXPECT_EQ(data.KDModel.size(), 2u);
  EXPECT_EQ(data.TauModel.size(), 3u);
  EXPECT_EQ(data.Fitted, 0);
  EXPECT_EQ(data.FileName, folder.Path("kdtau.txt"));
  // The next dialog proposes the file.
  host->openAnswers.push_back(std::nullopt);
  EXPECT_EQ(data.ChooseAndReadFile(), 0);
  EXPECT_EQ(host->fileDialogs.back().initialName, folder.Path("kdtau.txt"));
  EXPECT_EQ(data.NKD, 2);
}

TEST_F(KDTauFile, CountsAreTruncatedAndEmptyFilesLoad) {
  ASSERT_EQ(Load("0 0"), 1);
  EXPECT_EQ(data.NKD, 0);
  EXPECT_EQ(data.NTau, 0);
  // 2.9 counts as two rows, (1, 2) and (3, 4). The tau count -0.5 truncates to 0 and so is not
  // negative, and the 7 left over is ignored.
  ASSERT_EQ(Load("2.9 1 2 3 4 -0.5 7"), 1);
  EXPECT_EQ(data.NKD, 2);
  EXPECT_EQ(data.KD, (std::vector<double>{2, 4}));
  EXPECT_EQ(data.NTau, 0);
}

// Each bad file leaves the earlier data, model values and Fitted flag; it
// gets its own message (if any) and then the bad-format box.
TEST_F(KDTauFile, BadFilesKeepTheEarlierData) {
  // The cases without a message can be read but hold a refused value: a negative count, or a KD,
  // C1 or Tau that is zero or not a number.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Could not read nkd"},
      {"x", "Could not read nkd"},
      {"nan 0", "Could not read nkd"},
      {"2 1 2 3", "could not read a kd"},
      {"1 1 2", "Could not read ntau"},
      {"0 2 1 2 3 1 2", "could not read a tau"},
      {"-1 0", nullptr},
      {"1 -40 0 0", nullptr},
      {"1 -40 nan 0", nullptr},
      {"0 -1", nullptr},
      {"0 1 0 -40 1", nullptr},
      {"0 1 1 -40 0", nullptr},
      // A count far beyond the rows the file holds runs out of rows.
      {"1e30 1 2", "could not read a kd"},
  };
  ASSERT_EQ(Load(kGood), 1);
  // Values that a reload would overwrite, so that even a partial load would be noticed.
  data.Fitted = 1;
  data.KDModel[0] = 9.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    host->boxes.clear();
    EXPECT_EQ(Load(c.text), 0);
    std::vector<std::string> expected;
    if (c.message != nullptr) expected.push_back(c.message);
    expected.push_back("an unnamed file has a bad format.");
    EXPECT_EQ(BoxTexts(), expected);
    EXPECT_EQ(data.NKD, 2);
    EXPECT_EQ(data.NTau, 3);
    EXPECT_EQ(data.KDModel[0], 9.0);
    EXPECT_EQ(data.Fitted, 1);
  }
  EXPECT_EQ(host->boxes.back().caption, "Trellisoria");
}

TEST_F(KDTauFile, AFileThatCannotBeOpenedChangesOnlyTheName) {
  ASSERT_EQ(Load(kGood), 1);
  host->openAnswers.push_back(folder.Path("missing.txt"));
  EXPECT_EQ(data.ChooseAndReadFile(), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Could not open file to read KD and tau data"});
  EXPECT_EQ(data.FileName, folder.Path("missing.txt"));
  EXPECT_EQ(data.NKD, 2);
}

TEST_F(KDTauFile, ClearResetsAllButTheFileName) {
  ASSERT_EQ(Load(kGood), 1);
  // Moved away from its default of 1 so that the reset can be seen.
  data.Weight = 3.0;
  data.Fitted = 1;
  data.Clear();
  EXPECT_EQ(data.NKD, 0);
  EXPECT_EQ(data.NTau, 0);
  EXPECT_TRUE(data.KD.empty());
  EXPECT_TRUE(data.TauModel.empty());
  EXPECT_EQ(data.Weight, 1.0);
  EXPECT_EQ(data.Fitted, 0);
  EXPECT_EQ(data.FileName, folder.Path("kdtau.txt"));
}

TEST(KDTauCost, SumsSquaredLogRatiosWithTheTauWeight) {
  KDTauData data;
  data.NKD = 2;
  data.NTau = 1;
  data.Allocate();
  data.KD = {2.0, 1.0};
  data.KDModel = {1.0, std::exp(1.0)};
  data.Tau = {5.0};
  data.TauModel = {5.0 * std::exp(-2.0)};
  data.Weight = 0.5;
  const long double ln2 = std::log(2.0L);
  // The KD terms are ln(2)^2 = 0.48 and ln(1/e)^2 = 1, and the tau term is 0.5 * 2^2 = 2. The
  // weight applies to tau only.
  EXPECT_NEAR(data.CalcCost(), static_cast<double>(ln2 * ln2 + 1.0L + 0.5L * 4.0L), 1e-13);
  // Lowering the count drops the KD terms though the vectors keep their values: the counts bound
  // the sums.
  data.NKD = 0;
  EXPECT_NEAR(data.CalcCost(), 2.0, 1e-13);
}

}  // namespace
