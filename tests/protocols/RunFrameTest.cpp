/*
 * Tests the run frame's sweep buffers, its holding potential and what it loads at start-up. The
 * start-up tests put file names into the scripted profile, call LoadAtStartUp and then look at the
 * returned message, the settings and the stimulation list. A profile without entries gives a
 * default protocol, while an entry that names a missing file gives an empty list.
 */
#include <gtest/gtest.h>

#include "platform/testing/ScriptedServices.h"
#include "protocols/RunFrame.h"
#include "tests/protocols/ParamsFiles.h"
#include "tests/protocols/StimFileBytes.h"

namespace {

const std::pair<std::string, std::string> kParamsEntry{"TrellisoriaParamsSection", "TrellisoriaParamsItem"};
const std::pair<std::string, std::string> kStimEntry{"StimSection", "StimItem"};

TEST(RunFrame, StartsWithoutStimulationsAtZeroHoldingPotential) {
  RunFrame frame;
  EXPECT_EQ(frame.VHold, 0.0);
  EXPECT_EQ(frame.pStimList, nullptr);
  EXPECT_EQ(frame.GetFileVersion(), 3);
  frame.SetVHold(-40.0);
  EXPECT_EQ(frame.GetVHold(), -40.0);
}

TEST(RunFrame, SweepBuffersGrowOnlyWhenARunNeedsMore) {
  struct Step {
    int sweeps;
    int points;
    bool reallocated;
    int rows;
    int columns;
  };
  // A request that fits in both directions keeps the buffers. One that exceeds either direction
  // replaces them with exactly the requested size, so the other direction may shrink: 5 x 2000
  // after 10 x 1000 leaves 5 rows, and 6 x 10 after that leaves 10 columns.
  const Step steps[] = {{10, 1000, true, 10, 1000}, {5, 200, false, 10, 1000}, {10, 1000, false, 10, 1000},
                        {5, 2000, true, 5, 2000},   {6, 10, true, 6, 10},       {0, 0, false, 6, 10}};
  RunFrame frame;
  for (const Step& step : steps) {
    double** before = frame.SweepData;
    frame.AllocSweepBuffers(step.sweeps, step.points);
    ASSERT_NE(frame.SweepData, nullptr);
    ASSERT_NE(frame.LeakData, nullptr);
    // Only the kept case compares pointers, since a new allocation may happen to get the old
    // address again.
    if (!step.reallocated) {
      EXPECT_EQ(frame.SweepData, before);
    }
    EXPECT_EQ(frame.NSweepRows, step.rows);
    EXPECT_EQ(frame.NSweepPoints, step.columns);
    // Every point of both buffers can be written.
    for (int row = 0; row < frame.NSweepRows; ++row) {
      frame.SweepData[row][frame.NSweepPoints - 1] = row;
      frame.LeakData[row][0] = -row;
    }
  }
  frame.FreeSweepBuffers();
  EXPECT_EQ(frame.SweepData, nullptr);
  EXPECT_EQ(frame.LeakData, nullptr);
  EXPECT_EQ(frame.NSweepRows, 0);
  EXPECT_EQ(frame.NSweepPoints, 0);
  // Freeing twice in a row must do no harm, and the frame must be able to allocate again
  // afterwards.
  frame.FreeSweepBuffers();
  frame.AllocSweepBuffers(2, 3);
  EXPECT_EQ(frame.NSweepRows, 2);
}

TEST(RunFrame, WriteStimItemStoresTheFileName) {
  ScopedScriptedServices host;
  RunFrame frame;
  frame.StimFileName = "/data/protocols.pgf";
  frame.WriteStimItem();
  EXPECT_EQ(host->profile[kStimEntry], "/data/protocols.pgf");
}

// The scripted services are declared before the frame, so they are in place when the frame is
// constructed and are still there when it is destroyed.
class StartUp : public ::testing::Test {
 protected:
  ScopedScriptedServices host;
  RunFrame frame;
};

TEST_F(StartUp, WithoutProfileEntriesTheDefaultProtocolIsBuilt) {
  EXPECT_EQ(frame.LoadAtStartUp(), "");
  ASSERT_NE(frame.pStimList, nullptr);
  EXPECT_EQ(frame.pStimList->Name, "IV");
  EXPECT_EQ(frame.StimFileName, "");
  // Settings are compared through their written bytes, which covers each field that gets saved.
  EXPECT_EQ(WrittenBytes(frame.Settings), WrittenBytes(Params()));
}

TEST_F(StartUp, ReadsTheFilesTheProfileNames) {
  Params saved;
  saved.NPulses = 4;
  TempFile settings(WrittenBytes(saved));
  RecordSpec a;
  a.Name = "first";
  RecordSpec b;
  b.Name = "second";
  TempFile stimulations(StimFile({a, b}));
  host->profile[kParamsEntry] = settings.Path();
  host->profile[kStimEntry] = stimulations.Path();
  EXPECT_EQ(frame.LoadAtStartUp(), "");
  EXPECT_EQ(frame.Settings.NPulses, 4);
  // The settings are taken from the file but its name is not recorded, unlike the name of the
  // stimulation file.
  EXPECT_EQ(frame.Settings.ParamsFileName, "");
  EXPECT_EQ(frame.StimFileName, stimulations.Path());
  ASSERT_EQ(ListObject::Count(frame.pStimList), 2);
  EXPECT_EQ(frame.pStimList->Next()->Name, "second");
}

TEST_F(StartUp, MissingFilesLeaveTheDefaultsAndAnEmptyList) {
  host->profile[kParamsEntry] = "/nonexistent/settings";
  host->profile[kStimEntry] = "/nonexistent/protocols.pgf";
  EXPECT_EQ(frame.LoadAtStartUp(), "");
  // The default protocol is not built here: the profile does name a file, and that name is kept
  // although nothing could be read.
  EXPECT_EQ(frame.pStimList, nullptr);
  EXPECT_EQ(frame.StimFileName, "/nonexistent/protocols.pgf");
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(StartUp, ASettingsFileWithAnIndexOutOfRangeIsNotTaken) {
  Params saved;
  saved.NPulses = 4;
  saved.DoseConcParam = -7;
  TempFile settings(WrittenBytes(saved));
  host->profile[kParamsEntry] = settings.Path();
  // The message is the one CheckRanges gives for the same settings. The file is rejected as a
  // whole, so even its valid NPulses of 4 is not taken over.
  EXPECT_EQ(frame.LoadAtStartUp(), saved.CheckRanges());
  EXPECT_EQ(frame.Settings.NPulses, 1);
  EXPECT_EQ(frame.Settings.DoseConcParam, 31);
}

TEST_F(StartUp, ASettingsFileCutInItsFirstBlockIsNotTaken) {
  Params saved;
  saved.NPulses = 4;
  TempFile settings(WrittenBytes(saved).substr(0, 50));
  host->profile[kParamsEntry] = settings.Path();
  // A cut file gives no message, unlike an index out of range, but it also leaves the defaults
  // untouched.
  EXPECT_EQ(frame.LoadAtStartUp(), "");
  EXPECT_EQ(frame.Settings.NPulses, 1);
}

}  // namespace
