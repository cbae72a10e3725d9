/*
 * Runs the load and save commands of Params against scripted services, which stand in for the file
 * dialogs, message boxes and stored profile. A test queues the dialog answers first, runs the
 * command, then looks at the return value, the recorded boxes, the profile and the file on disk.
 * The commands return 1 on success and -1 on cancel or failure, and the profile takes the new path
 * only on success.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/ScriptedServices.h"
#include "protocols/Params.h"
#include "tests/protocols/ParamsFiles.h"

namespace {

const std::pair<std::string, std::string> kProfileEntry{"TrellisoriaParamsSection", "TrellisoriaParamsItem"};

class ParamsCommands : public ::testing::Test {
 protected:
  ScopedScriptedServices host;
};

TEST_F(ParamsCommands, SaveWritesTheFileAndTheProfile) {
  TempFile file("old contents");
  // The profile entry supplies the name that the dialog proposes.
  host->profile[kProfileEntry] = "/last/used";
  host->saveAnswers.push_back(file.Path());
  Params p;
  p.NPulses = 12;
  EXPECT_EQ(p.SaveParams(), 1);
  ASSERT_EQ(host->fileDialogs.size(), 1u);
  EXPECT_EQ(host->fileDialogs[0].initialName, "/last/used");
  EXPECT_EQ(host->fileDialogs[0].filter, "");
  EXPECT_EQ(p.ParamsFileName, file.Path());
  EXPECT_EQ(host->profile[kProfileEntry], file.Path());
  EXPECT_EQ(file.Read(), WrittenBytes(p));
  // No file with the temporary suffix may stay behind after a successful save.
  EXPECT_FALSE(std::filesystem::exists(file.Path() + ".saving~"));
}

TEST_F(ParamsCommands, CancelledDialogsDoNothing) {
  Params p;
  // An answer of nullopt stands for a dialog that the user cancelled.
  host->saveAnswers.push_back(std::nullopt);
  host->openAnswers.push_back(std::nullopt);
  EXPECT_EQ(p.SaveParams(), -1);
  EXPECT_EQ(p.LoadParams(), -1);
  EXPECT_TRUE(host->profile.empty());
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(ParamsCommands, AFailedSaveKeepsThePreviousFile) {
  TempFile file("old contents");
  // A file in a folder that does not exist cannot be written.
  const std::string missingFolder = file.Path() + "_missing/settings";
  host->saveAnswers.push_back(missingFolder);
  Params p;
  EXPECT_EQ(p.SaveParams(), -1);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Could not write the settings file " + missingFolder + ".");
  EXPECT_TRUE(host->profile.empty());
  EXPECT_EQ(file.Read(), "old contents");
}

TEST_F(ParamsCommands, LoadTakesACompleteOrShortFile) {
  Params source;
  source.VHold = -55.0;
  source.LeakFunction = "2*v";
  const std::string bytes = WrittenBytes(source);
  // 300 bytes hold the whole first block but end long before LeakFunction. Such a short file still
  // loads: VHold is new, while LeakFunction keeps its earlier value.
  for (std::size_t length : {bytes.size(), std::size_t{300}}) {
    TempFile file(bytes.substr(0, length));
    host->openAnswers.push_back(file.Path());
    Params p;
    // MaxIter is not part of the file, so both lengths must leave the 5 alone.
    p.MaxIter = 5;
    p.LeakFunction = "kept";
    EXPECT_EQ(p.LoadParams(), 1);
    EXPECT_EQ(p.VHold, -55.0);
    EXPECT_EQ(p.LeakFunction, length == bytes.size() ? "2*v" : "kept");
    EXPECT_EQ(p.MaxIter, 5);
    EXPECT_EQ(p.ParamsFileName, file.Path());
    EXPECT_EQ(host->profile[kProfileEntry], file.Path());
  }
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(ParamsCommands, AFileCutInItsFirstBlockChangesNothing) {
  Params source;
  source.NPulses = 99;
  // The cut at 100 bytes lies after NPulses, so the value 99 can be read, yet p must keep its
  // default of 1. The command may not pass on a partly read record.
  TempFile file(WrittenBytes(source).substr(0, 100));
  host->openAnswers.push_back(file.Path());
  Params p;
  EXPECT_EQ(p.LoadParams(), -1);
  EXPECT_EQ(p.NPulses, 1);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "an unnamed file has a bad format.");
  EXPECT_EQ(host->boxes[0].icon, MessageIcon::Error);
  EXPECT_TRUE(host->profile.empty());
}

TEST_F(ParamsCommands, AnIndexOutOfRangeRefusesTheFile) {
  Params source;
  source.NPulses = 99;
  // The file is complete and readable; only this index is too large, so the refusal comes from the
  // range check and must leave the other fields alone too.
  source.MaxFilterCoeffs = 5000;
  TempFile file(WrittenBytes(source));
  host->openAnswers.push_back(file.Path());
  Params p;
  EXPECT_EQ(p.LoadParams(), -1);
  EXPECT_EQ(p.NPulses, 1);
  EXPECT_EQ(p.MaxFilterCoeffs, 3);
  ASSERT_EQ(host->boxes.size(), 1u);
  // The expected text comes from the record that was written, which holds the same bad index.
  EXPECT_EQ(host->boxes[0].text, source.CheckRanges());
  EXPECT_TRUE(host->profile.empty());
}

TEST_F(ParamsCommands, AFileThatCannotBeOpened) {
  host->openAnswers.push_back("/nonexistent/folder/settings");
  Params p;
  EXPECT_EQ(p.LoadParams(), -1);
  // ParamsFileName already holds the chosen path although the open failed.
  EXPECT_EQ(p.ParamsFileName, "/nonexistent/folder/settings");
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Could not open the settings file /nonexistent/folder/settings.");
}

}  // namespace
