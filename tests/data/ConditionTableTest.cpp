/*
 * Checks how sweeps of measured files are sorted into the condition table, which nests holding
 * potential, conditioning voltage, conditioning duration and test voltage under each condition
 * number. Tests add data sets, build the table, then compare its counts and values with the
 * CondIndex vectors, through which each sweep finds its entries. A file that does not fit is left
 * out whole: its sweeps get index -1 and a message box names the limit.
 */
#include <gtest/gtest.h>

#include "tests/data/MeasuredDataBuilders.h"
#include "tests/data/MeasuredDataFixture.h"

namespace {
struct ConditionTableBuild : MeasuredDataFiles, ::testing::Test {
  ConditionTable& Table() { return *program.Conditions; }
  // The returned number of sweeps in the table is also stored in the program, where some tests
  // read it directly.
  int Build() { return program.NTotalTraces = Table().BuildConditionTable(Data()); }
  // The vector has one entry per sweep; file counts the files of the data set in the order they
  // were added.
  const std::vector<int>& Index(const DataSet& set, int which, int file = 0) {
    return set.Files[static_cast<std::size_t>(file)].CondIndex[static_cast<std::size_t>(which)];
  }
};

// The sweeps differ only in test voltage, -120 + 10 * i, so n is also the number of test voltages
// the file needs.
ExportBinary TailFile(int n, double vh = -80.0) {
  ExportBinary file = MakeExportBinary(ExportBinary::Tail, n);
  file.VH = vh;
  file.VC = 40.0;
  file.TC = 0.05;
  file.VT = -120.0;
  file.DVT = 10.0;
  return file;
}
}  // namespace

TEST_F(ConditionTableBuild, ATailFileGivesOneTestVoltagePerSweep) {
  const DataSet& set = AddDataSet(Data(), 0, 0, TailFile(10));
  EXPECT_EQ(Build(), 10);
  ConditionTable& t = Table();
  EXPECT_EQ(t.NConditions, 1);
  EXPECT_EQ(t.NVH[0], 1);
  EXPECT_EQ(t.NVC[0][0], 1);
  EXPECT_EQ(t.VC[0][0][0], 40.0);
  EXPECT_EQ(t.NTC[0][0][0], 1);
  EXPECT_EQ(t.TC[0][0][0][0], 0.05);
  // The loop below reads ten entries, so a wrong count must stop the test here.
  ASSERT_EQ(t.NVT[0][0][0][0], 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Index(set, ExportBinary::CondVT)[i], i);
    EXPECT_DOUBLE_EQ(t.VT[0][0][0][0][i], -120.0 + 10.0 * i);
    EXPECT_EQ(Index(set, ExportBinary::CondC)[i], 0);
  }
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(ConditionTableBuild, ValuesCloserThanTheToleranceMerge) {
  DataSet& set = AddDataSet(Data(), 0, 0, TailFile(1, -80.0));
  // -80.009 lies 0.009 from the first value and merges with it; -80.02 lies 0.02 away and gets an
  // entry of its own.
  AddFile(set, TailFile(1, -80.009));
  AddFile(set, TailFile(1, -80.02));
  Build();
  ConditionTable& t = Table();
  ASSERT_EQ(t.NVH[0], 2);
  // The value entered first stays.
  EXPECT_EQ(t.VH[0][0], -80.0);
  EXPECT_EQ(t.VH[0][1], -80.02);
  // The second file points to entry 0, so its sweep is filed under -80.0 and not under its own
  // -80.009.
  EXPECT_EQ(Index(set, ExportBinary::CondVH, 1)[0], 0);
  EXPECT_EQ(Index(set, ExportBinary::CondVH, 2)[0], 1);
}

TEST_F(ConditionTableBuild, ProtocolTypes) {
  ExportBinary iv = MakeExportBinary(ExportBinary::IV, 3);
  iv.VC = -100.0;
  iv.DVC = 20.0;
  iv.TC = 1.0;
  iv.VT = -10.0;
  ExportBinary envelope = MakeExportBinary(ExportBinary::Envelope, 3);
  envelope.VC = 20.0;
  envelope.TC = 0.01;
  envelope.DTC = 0.02;
  envelope.VT = -10.0;
  ExportBinary direct = MakeExportBinary(ExportBinary::DirectIV, 3);
  direct.VC = -100.0;
  direct.DVC = 20.0;
  // The file's own duration of 0.5 and test voltage of 7.0 must not show up in the sweep protocol
  // of a direct IV.
  direct.TC = 0.5;
  direct.VT = 7.0;
  // Sweep 2 is the third one: -100 + 2 * 20 = -60. In an IV the conditioning voltage steps while
  // the test voltage stays.
  EXPECT_EQ(GetSweepProtocol(iv, 2).VC, -60.0);
  EXPECT_EQ(GetSweepProtocol(iv, 2).VT, -10.0);
  // Here the duration steps instead: 0.01 + 2 * 0.02 = 0.05.
  EXPECT_DOUBLE_EQ(GetSweepProtocol(envelope, 2).TC, 0.05);
  EXPECT_EQ(GetSweepProtocol(envelope, 2).VC, 20.0);
  // The conditioning step of a direct IV stays at the holding potential.
  const SweepProtocol p = GetSweepProtocol(direct, 2);
  EXPECT_EQ(p.VH, -80.0);
  EXPECT_EQ(p.VC, -80.0);
  EXPECT_EQ(p.TC, 100000.0);
  // The stepped voltage of the file, -100 + 2 * 20, becomes the test voltage.
  EXPECT_EQ(p.VT, -60.0);
  ExportBinary slow = MakeExportBinary(ExportBinary::SlowGate, 2);
  slow.VC = -50.0;
  slow.DVC = 5.0;
  // A slow gate file is treated likewise: -50 + 1 * 5 = -45 is the test voltage, with the same
  // fixed duration.
  EXPECT_EQ(GetSweepProtocol(slow, 1).VT, -45.0);
  EXPECT_EQ(GetSweepProtocol(slow, 1).TC, 100000.0);

  // The file is moved into the data set, so the checks that need it have to come before.
  const DataSet& set = AddDataSet(Data(), 0, 0, std::move(direct));
  Build();
  EXPECT_EQ(Table().NVC[0][0], 1);
  EXPECT_EQ(Table().VC[0][0][0], -80.0);
  EXPECT_EQ(Table().TC[0][0][0][0], 100000.0);
  EXPECT_EQ(Table().NVT[0][0][0][0], 3);
  EXPECT_EQ(Index(set, ExportBinary::CondVT)[2], 2);
}

TEST_F(ConditionTableBuild, ConditionsInOrderOfAppearanceAndLargeNumbersLeftOut) {
  // The two numbers are the oocyte and the condition number. Condition 1 is added first and
  // therefore takes position 0 in CondIds, ahead of condition 0.
  AddDataSet(Data(), 0, 1, TailFile(2));
  AddDataSet(Data(), 0, 0, TailFile(3));
  // 21 breaks the limit on the number itself, whereas -3 passes that check and fails only because
  // both places are taken. Hence two different messages.
  AddDataSet(Data(), 1, 21, TailFile(4));
  AddDataSet(Data(), 1, -3, TailFile(1));
  Build();
  const DataSet& skipped = Data().Oocytes[1].DataSets[0];
  // -3 is a third condition number: its file is refused too.
  EXPECT_EQ(program.NTotalTraces, 5);
  EXPECT_EQ(Table().NConditions, 2);
  EXPECT_EQ(Table().CondIds[0], 1);
  EXPECT_EQ(Table().CondIds[1], 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Index(skipped, ExportBinary::CondC)[i], -1);
  const std::vector<std::string> expected = {
      "Condition 21 of data set 0 of oocyte 1 is above 20: the data set is left out of the fit",
      "The condition table holds at most 2 condition numbers: file.bin is left out of the fit"};
  EXPECT_EQ(BoxTexts(), expected);
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
  EXPECT_TRUE(services->boxes[0].hasOwner);
}

TEST_F(ConditionTableBuild, ProtocolsBeyondTheCapacitiesAreRefused) {
  struct Case {
    const char* what;
    ExportBinary file;
    std::string limit;
  };
  // Each of these files needs one value more than its level of the table can hold.
  ExportBinary vt = TailFile(21);
  ExportBinary tc = MakeExportBinary(ExportBinary::Envelope, 41);
  // The step makes the 41 durations distinct; equal ones would share an entry and fit.
  tc.DTC = 0.1;
  ExportBinary vc = MakeExportBinary(ExportBinary::IV, 21);
  vc.DVC = 1.0;
  std::vector<Case> cases;
  cases.push_back({"21 test voltages", std::move(vt), "20 test voltages per conditioning duration"});
  cases.push_back({"41 durations", std::move(tc), "40 conditioning durations per conditioning voltage"});
  cases.push_back({"21 conditioning voltages", std::move(vc), "20 conditioning voltages per holding potential"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The data and the recorded boxes outlive a pass of the loop, so both are emptied for the next
    // case.
    Data().Clear();
    services->boxes.clear();
    // This file fits, and its two sweeps are the whole expected total: the refused file adds none,
    // not even for sweeps that had room.
    AddDataSet(Data(), 0, 0, TailFile(2));
    const DataSet& set = AddDataSet(Data(), 0, 0, std::move(c.file), "wide.bin");
    EXPECT_EQ(Build(), 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The condition table holds at most " + c.limit +
                                                   ": wide.bin is left out of the fit"});
    EXPECT_EQ(Index(set, ExportBinary::CondC)[0], -1);
  }
  Data().Clear();
  services->boxes.clear();
  // Holding potentials differ between files and not between sweeps, so three files are needed to
  // pass the limit of 2.
  AddDataSet(Data(), 0, 0, TailFile(1, -80.0));
  AddDataSet(Data(), 0, 0, TailFile(1, -60.0));
  AddDataSet(Data(), 0, 0, TailFile(1, -40.0), "third.bin");
  EXPECT_EQ(Build(), 2);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The condition table holds at most 2 holding potentials per condition: third.bin is left "
                            "out of the fit"});
}

TEST_F(ConditionTableBuild, CellsWithinTheCountsAreSized) {
  AddDataSet(Data(), 0, 0, TailFile(10));
  Build();
  Table().SetConditionSolutionSize(Data(), 3);
  // Index 9 is the last of ten test voltages. Index 10 and the second duration lie within the
  // capacity but beyond the counts, so their cells stay empty.
  EXPECT_EQ(Table().Cell(0, 0, 0, 0, 9).N, 3);
  EXPECT_EQ(Table().Cell(0, 0, 0, 0, 10).N, 0);
  EXPECT_EQ(Table().Cell(0, 0, 0, 1, 0).N, 0);
  // The capacities multiply to 2 * 2 * 20 * 40 * 20 = 64000, and the highest index in every
  // dimension must give the last cell.
  EXPECT_EQ(ConditionTable::CellIndex(1, 1, 19, 39, 19), ConditionTable::NCells - 1);
  EXPECT_EQ(ConditionTable::NCells, 64000);

  // While NewData is set the call changes nothing, so the size stays 3 and does not become 5.
  Data().NewData = true;
  Table().SetConditionSolutionSize(Data(), 5);
  EXPECT_EQ(Table().Cell(0, 0, 0, 0, 9).N, 3);
  // Rebuilding leaves nothing of the old table.
  Data().Clear();
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(Table().NConditions, 0);
}

TEST_F(ConditionTableBuild, ARefusedFileLeavesTheTableAsItWasBeforeIt) {
  // wide.bin holds 21 tail sweeps from -120 mV: the 21st test voltage does
  // not fit. one.bin alone adds a single test voltage, at +200 mV.
  ExportBinaryHeader wide;
  wide.NTraces = 21;
  wide.VC = 40.0;
  wide.TC = 0.05;
  wide.VT = -120.0;
  wide.DVT = 10.0;
  // NPoints keeps its default of 1, so 21 sweeps need 21 samples.
  folder.Write("wide.bin", ExportBinaryBytes(wide, std::vector<double>(21, 0.0)));
  ExportBinaryHeader one = wide;
  one.NTraces = 1;
  // The refused file's voltages run from -120 to +80, so any of them left in the table would show
  // up beside +200.
  one.VT = 200.0;
  folder.Write("one.bin", ExportBinaryBytes(one, {0.0}));
  folder.Write("o1.txt", "s1.txt 0\n");
  folder.Write("s1.txt", "wide.bin\none.bin\n");
  // Loading builds the table by itself; the test makes no Build call before the checks.
  Load(WriteCollection("o1.txt"), false);

  ASSERT_EQ(Data().NOocytes, 1);
  const DataSet& set = Data().Oocytes[0].DataSets[0];
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The condition table holds at most 20 test voltages per "
                                                 "conditioning duration: " +
                                                 folder.Path("wide.bin") + " is left out of the fit"});
  EXPECT_EQ(program.NTotalTraces, 1);
  ConditionTable& t = Table();
  EXPECT_EQ(t.NConditions, 1);
  EXPECT_EQ(t.NVH[0], 1);
  EXPECT_EQ(t.NVC[0][0], 1);
  EXPECT_EQ(t.NTC[0][0][0], 1);
  ASSERT_EQ(t.NVT[0][0][0][0], 1);
  EXPECT_EQ(t.VT[0][0][0][0][0], 200.0);
  // The first 20 sweeps would have fitted, yet they are refused together with the last.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(Index(set, ExportBinary::CondC, 0)[i], -1) << i;
  EXPECT_EQ(Index(set, ExportBinary::CondC, 1)[0], 0);
  EXPECT_EQ(Index(set, ExportBinary::CondVT, 1)[0], 0);

  // A file refused at its first condition number leaves no condition behind.
  Data().Clear();
  services->boxes.clear();
  AddDataSet(Data(), 0, 0, TailFile(1));
  AddDataSet(Data(), 0, 1, TailFile(21), "wide.bin");
  // Only two condition numbers fit. If the refused file had kept a place for condition 1,
  // condition 2 would be turned away here.
  AddDataSet(Data(), 0, 2, TailFile(1));
  EXPECT_EQ(Build(), 2);
  EXPECT_EQ(Table().NConditions, 2);
  EXPECT_EQ(Table().CondIds[1], 2);
}
