/*
 * Loads measured data through a chain of list files and checks the program state and the messages
 * of the commands that use it. A load in the wrong format empties the data sets, so the data are
 * loaded again before the show and fit commands are tried.
 */
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "runs/ProgramState.h"
#include "tests/app/AppFixture.h"
#include "tests/data/DataFileBytes.h"

namespace {
using MeasuredDataCommands = AppFixture;

TEST_F(MeasuredDataCommands, TheLoadAndShowCommandsReachTheDataAndThePlotView) {
  ASSERT_TRUE(Start());
  ExportBinaryHeader h;
  h.NTraces = 2;
  h.NPoints = 3;
  WriteBytes(Scratch("a.bin"), ExportBinaryBytes(h, {1, 2, 3, 4, 5, 6}));
  // Each file names the next: cells.all leads to o.txt, o.txt to s.txt with a 0 after it, and
  // s.txt to the binary file of 2 traces with 3 points each.
  WriteBytes(Scratch("s.txt"), Scratch("a.bin"));
  WriteBytes(Scratch("o.txt"), Scratch("s.txt") + " 0");
  WriteBytes(Scratch("cells.all"), Scratch("o.txt"));

  host->openAnswers.push_back(Scratch("cells.all"));
  ASSERT_TRUE(Frame().Dispatch(Cmd::LoadData));
  const ProgramState& program = Frame().Program();
  EXPECT_EQ(program.DataSets.NOocytes, 1);
  EXPECT_FALSE(program.DataSets.NewData);
  EXPECT_EQ(program.DataTitle, "cells.all");
  EXPECT_EQ(program.NTotalTraces, 2);

  host->openAnswers.push_back(Scratch("cells.all"));
  ASSERT_TRUE(Frame().Dispatch(Cmd::LoadNewData));
  // The file is not of the new format.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error reading header " + Scratch("a.bin")});
  // The failed load has also dropped the set that was loaded before.
  EXPECT_EQ(program.DataSets.NOocytes, 0);

  // BoxTexts accumulates, so the list is emptied before the next comparison.
  host->boxes.clear();
  host->openAnswers.push_back(Scratch("cells.all"));
  ASSERT_TRUE(Frame().Dispatch(Cmd::LoadData));
  for (int id : {Cmd::ShowData, Cmd::CalcFit, Cmd::Fit, Cmd::ShowAllData})
    EXPECT_TRUE(Frame().IsCommandEnabled(id)) << id;
  // The new document's model is empty.
  ASSERT_TRUE(Frame().Dispatch(Cmd::CalcFit));
  ASSERT_TRUE(Frame().Dispatch(Cmd::Fit));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Model not ready", "Model not ready"}));
  host->boxes.clear();
  host->promptAnswers = {"0", "0", "1"};
  ASSERT_TRUE(Frame().Dispatch(Cmd::ShowData));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{" not so many files for this data set"});
}
}  // namespace
