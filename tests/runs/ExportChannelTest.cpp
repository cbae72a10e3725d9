/*
 * Drives the view's table export from BeginExport through the values and line ends to EndExport,
 * once to the clipboard and once to a file, and compares the exact text. Further tests cover the
 * proposed file name, a cancelled dialog, files that cannot be created or written, and the line
 * ends of the result text. When BeginExport returns false no export is running, and EndExport is
 * not called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/runs/PlotFakes.h"

namespace {
struct ExportChannel : PlotViewFixture, ::testing::Test {
  // The name of the running test is part of the file name, so tests of this fixture do not share a
  // file.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("runs_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".asc"))
                         .string();
  // Tests that never create the file can pass here too, as remove does not treat a missing file as
  // an error.
  ~ExportChannel() override { std::filesystem::remove(path); }

  // Two lines of two values each.
  void ExportTable() {
    // The values are chosen to tell the formats apart: 123456 fits in six digits but not in five,
    // and 0.012 needs an exponent.
    view.ExportValue(0.5);
    view.ExportValue(123456.0);
    view.ExportEndOfLine();
    view.ExportValue(0.012);
    view.ExportValue(-2.5);
    view.ExportEndOfLine();
  }

  std::string FileText() const {
    // Binary mode keeps the carriage returns, which a text stream may drop on Windows.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};
}  // namespace

TEST_F(ExportChannel, ClipboardLinesHaveSixDigitsAndOneBlank) {
  ASSERT_TRUE(view.BeginExport());
  EXPECT_EQ(view.Exporting, 1);
  ExportTable();
  view.EndExport();
  EXPECT_EQ(view.Exporting, 0);
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  EXPECT_EQ(services->clipboardWrites[0], "0.5 \t123456 \r\n1.2e-002 \t-2.5 \r\n");
}

TEST_F(ExportChannel, FileLinesHaveFiveDigitsAndTwoBlanks) {
  Settings().ExportToFile = 1;
  services->saveAnswers.push_back(path);
  ASSERT_TRUE(view.BeginExport());
  ExportTable();
  view.EndExport();
  EXPECT_EQ(view.Exporting, 0);
  EXPECT_FALSE(view.ExportFile.IsOpen());
  // With five digits 123456 is rounded to 1.2346e+005, where the clipboard text shows it in full.
  EXPECT_EQ(FileText(), "0.5  \t1.2346e+005  \r\n1.2e-002  \t-2.5  \r\n");
  EXPECT_TRUE(services->clipboardWrites.empty());
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(ExportChannel, AnExportWithoutValuesPutsAnEmptyTextOnTheClipboard) {
  // Text from before must not reach the clipboard, so starting an export has to clear it.
  view.ExportText = "left over";
  ASSERT_TRUE(view.BeginExport());
  view.EndExport();
  ASSERT_EQ(services->clipboardWrites.size(), 1u);
  EXPECT_EQ(services->clipboardWrites[0], "");
}

TEST_F(ExportChannel, TheProposedFileNameFollowsTheDocument) {
  Settings().ExportToFile = 1;
  // Two empty answers cancel both dialogs; the names they proposed are still recorded.
  services->saveAnswers = {std::nullopt, std::nullopt};
  EXPECT_FALSE(view.BeginExport());
  document.path = "/data/models/cycle.mod";
  EXPECT_FALSE(view.BeginExport());
  ASSERT_EQ(services->fileDialogs.size(), 2u);
  // Without a document path the proposal is the bare extension.
  EXPECT_EQ(services->fileDialogs[0].initialName, ".asc");
  EXPECT_EQ(services->fileDialogs[1].initialName, "/data/models/cycle.asc");
  EXPECT_EQ(services->fileDialogs[1].filter, "");
  // Cancelled: no export runs.
  EXPECT_EQ(view.Exporting, 0);
  EXPECT_EQ(view.pDoc, &document);
}

TEST_F(ExportChannel, AFileThatCannotBeCreatedEndsTheExportWithAMessage) {
  Settings().ExportToFile = 1;
  // The folder in this path does not exist, so creating the file fails.
  const std::string missing = path + ".folder/table.asc";
  services->saveAnswers.push_back(missing);
  EXPECT_FALSE(view.BeginExport());
  EXPECT_EQ(view.Exporting, 0);
  EXPECT_FALSE(view.ExportFile.IsOpen());
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].caption, "Alert");
  EXPECT_EQ(services->boxes[0].text, "Cannot create the export file " + missing);
}

TEST_F(ExportChannel, ResultLinesEndInCrLf) {
  frame.ResultText = "1. ";
  view.ResultLineStart = 0;
  view.ResultTextEndOfLine();
  EXPECT_EQ(frame.ResultText, "1. \r\n");
  // The flag was 0 within the line and is set again once the line has ended.
  EXPECT_EQ(view.ResultLineStart, 1);
}

TEST_F(ExportChannel, AFailedWriteIsReportedWhenTheFileCloses) {
  // On Linux this device can be opened but refuses every write for lack of space. The export
  // therefore starts normally, and the failure shows up later.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Settings().ExportToFile = 1;
  services->saveAnswers.push_back(std::string("/dev/full"));
  ASSERT_TRUE(view.BeginExport());
  ExportTable();
  view.EndExport();
  EXPECT_EQ(view.Exporting, 0);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Could not write the export file /dev/full");
}
