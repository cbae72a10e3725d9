#include <gtest/gtest.h>

#include <cmath>

#include "tests/data/MeasuredDataBuilders.h"
#include "tests/data/MeasuredDataFixture.h"

namespace {
// FlushKeys(100) at the start of Show All Data pumps this often.
constexpr int kFlushPumps = 100;

// Oocyte 0: data set 0 (condition 0) holds a tail file of 2 sweeps of 10
// points with samples 0..9 and 20..29; data set 1 (condition 3) a file
// whose samples reach -10 and 90. The oocyte's scale is 2.
struct ShowDataFixture : MeasuredDataFixture, ::testing::Test {
  ShowDataFixture() {
    view.FontPending = false;
    ExportBinary tail = MakeExportBinary(ExportBinary::Tail, 2, 10);
    tail.VC = 40.0;
    tail.TC = 0.5;
    tail.VT = -120.0;
    tail.DVT = 10.0;
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 10; ++k) {
        tail.Data[i][k] = 20 * i + k;
        tail.Fit[i][k] = 0.25 * k;
      }
    AddDataSet(Data(), 0, 0, std::move(tail), "first.bin");
    ExportBinary wide = MakeExportBinary(ExportBinary::SlowGate, 1, 2);
    wide.Data[0][0] = -10.0;
    wide.Data[0][1] = 90.0;
    AddDataSet(Data(), 0, 3, std::move(wide), "second.bin");
    Data().Oocytes[0].Scale = 2.0;
  }

  ExportBinary& First() { return Data().Oocytes[0].DataSets[0].Files[0]; }
  std::vector<RecordingDC::Call> Calls(RecordingDC::Kind kind) { return window.Last().CallsOf(kind); }
  // The pixel of a value on the y range -10..90 of the 1000 x 400 window.
  static int Py(double y) { return static_cast<int>(400 - (y + 10) * 380 / 100 - 10); }
};
}  // namespace

TEST_F(ShowDataFixture, DrawsEverySweepOnTheOocytesRangeWithItsProtocol) {
  First().Computed = 1;
  view.DrawDataFile();
  const auto texts = Calls(RecordingDC::Kind::TextOut);
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0].text, "first.bin condition 0  ScaleFit 2." + std::string(26, ' '));
  EXPECT_EQ(texts[0].points[0], (POINT{10, 1}));
  const int h = 16;
  EXPECT_EQ(texts[1].text, std::string(64, ' '));
  EXPECT_EQ(texts[1].points[0], (POINT{10, h + 1}));
  EXPECT_EQ(texts[2].text, "Tails VC 40. TC 0.5 VT -120.");
  EXPECT_EQ(texts[4].text, "Tails VC 40. TC 0.5 VT -110.");

  const auto lines = Calls(RecordingDC::Kind::Polyline);
  ASSERT_EQ(lines.size(), 4u);
  // x: the point index on 0..10 over 980 pixels from 10.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(lines[1].points[k], (POINT{10 + 98 * k, Py(20 + k)})) << k;
    EXPECT_EQ(lines[2].points[k], (POINT{10 + 98 * k, Py(2.0 * 0.25 * k)})) << k;
  }
  EXPECT_EQ(lines[0].state.pen.Color(), RGB(0, 0, 0));
  EXPECT_EQ(lines[2].state.pen.Color(), RGB(255, 0, 0));
  // The window's pen comes back for what is drawn next.
  EXPECT_EQ(window.Last().GetCurrentPen()->Color(), RGB(0, 0, 0));
  EXPECT_EQ(window.Outstanding(), 0);

  // Without a prediction only the data are drawn; the second data set's
  // file, of a condition other than 0, is headed "condition 1", and its
  // slow-gate protocol line shows the test voltages the fit uses.
  view.CurrentDataSet = 1;
  view.DrawDataFile();
  ASSERT_EQ(Calls(RecordingDC::Kind::Polyline).size(), 1u);
  EXPECT_EQ(Calls(RecordingDC::Kind::TextOut)[0].text, "second.bin condition 1  ScaleFit 2." + std::string(26, ' '));
  EXPECT_EQ(Calls(RecordingDC::Kind::TextOut)[2].text, " VC -80. TC 100000 VT 0.");
}

TEST_F(ShowDataFixture, ExportsTheMeansOfFullGroups) {
  Settings().AverageNPoints = 3;
  First().Computed = 1;
  ASSERT_TRUE(view.BeginExport());
  view.DrawDataFile();
  // Points 0-2, 3-5, 6-8 of each sweep; point 9 is dropped.
  const std::string expected =
      "1. \t1. \t0.5 \r\n4. \t4. \t2. \r\n7. \t7. \t3.5 \r\n\r\n"
      "1. \t21. \t0.5 \r\n4. \t24. \t2. \r\n7. \t27. \t3.5 \r\n\r\n\r\n";
  EXPECT_EQ(view.ExportText, expected);

  // Without a prediction the third column is left out; groups below 1 count as 1.
  First().Computed = 0;
  Settings().AverageNPoints = 0;
  view.ExportText.clear();
  view.DrawDataFile();
  EXPECT_EQ(view.ExportText.substr(0, 18), "0. \t0. \r\n1. \t1. \r\n");
  view.EndExport();
}

TEST_F(ShowDataFixture, ACompressedFileIsDrawnAndExportedOverItsBinTimes) {
  ExportBinary& file = First();
  file.Compressed = 1;
  file.Times = {0.1, 0.3, 0.5, 0.7, 0.9, 1.1, 1.3, 1.5, 1.8, 2.0};
  Settings().AverageNPoints = 2;
  ASSERT_TRUE(view.BeginExport());
  view.DrawDataFile();
  const auto lines = Calls(RecordingDC::Kind::Polyline);
  // x runs over 0..2 s.
  EXPECT_EQ(lines[0].points[7].x, static_cast<int>(1.5 * 980 / 2.0 + 10));
  EXPECT_EQ(lines[0].points[9].x, 990);
  EXPECT_EQ(view.ExportText.substr(0, 22), "0.2 \t0.5 \r\n0.6 \t2.5 \r\n");
  view.EndExport();
}

TEST_F(ShowDataFixture, NewFormatFileShowsItsConcentration) {
  DataSet& set = Data().Oocytes[0].DataSets.emplace_back();
  ++Data().Oocytes[0].NDataSets;
  set.NewData = true;
  set.NFiles = 1;
  set.FileNames = {"new.bin"};
  NewDataFile& file = set.NewFiles.emplace_back();
  file.NTraces = 1;
  file.NPoints = 2;
  file.Concentration = 0.125;
  file.Data = dmatrix(0, 0, 0, 1);
  file.Fit = dmatrix(0, 0, 0, 1);
  view.CurrentDataSet = 2;
  view.DrawDataFile();
  const auto texts = Calls(RecordingDC::Kind::TextOut);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[1].text, "0.125mM CPP");
  EXPECT_EQ(texts[1].points[0], (POINT{10, 16 + 101}));
  EXPECT_EQ(texts[3].text, " VC 0. TC 0. VT 0.");
}

TEST_F(ShowDataFixture, NothingIsDrawnForIndicesOutsideTheData) {
  for (auto [o, d, f] : {std::tuple{1, 0, 0}, {0, 2, 0}, {0, 0, 1}, {-1, 0, 0}}) {
    view.CurrentOocyte = o;
    view.CurrentDataSet = d;
    view.CurrentFile = f;
    view.DrawDataFile();
  }
  EXPECT_TRUE(window.contexts.empty());
}

TEST_F(ShowDataFixture, ShowDataAsksForTheFile) {
  AddDataSet(Data(), 1, 0, MakeExportBinary(ExportBinary::IV, 1, 3));
  services->promptAnswers = {"1", "0", "0"};
  view.ShowData();
  ASSERT_EQ(services->prompts.size(), 3u);
  EXPECT_EQ(services->prompts[0].prompt, "which oocyte");
  EXPECT_EQ(services->prompts[1].prompt, "which data set");
  EXPECT_EQ(services->prompts[2].prompt, "which file");
  EXPECT_EQ(view.CurrentOocyte, 1);
  EXPECT_EQ(window.contexts.size(), 1u);

  struct Case {
    std::vector<std::optional<std::string>> answers;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"5"}, " too large a number"},
      {{"0", "2"}, " not so many data sets for this oocyte"},
      {{"0", "1", "1"}, " not so many files for this data set"},
      {{"-1"}, ""},
      {{std::nullopt}, ""},
      {{"0", std::nullopt}, ""},
  };
  for (const Case& c : cases) {
    services->boxes.clear();
    services->promptAnswers.assign(c.answers.begin(), c.answers.end());
    view.ShowData();
    EXPECT_EQ(window.contexts.size(), 1u);
    if (c.message.empty()) {
      EXPECT_TRUE(services->boxes.empty());
    } else {
      ASSERT_EQ(services->boxes.size(), 1u);
      EXPECT_EQ(services->boxes[0].text, c.message);
      EXPECT_EQ(services->boxes[0].caption, "Sorry");
    }
  }
}

TEST_F(ShowDataFixture, ShowAllDataStepsThroughEveryFileAndComesBack) {
  AddDataSet(Data(), 1, 0, MakeExportBinary(ExportBinary::IV, 1, 3), "third.bin");
  view.CurrentOocyte = 1;
  // A key after each of the three files.
  for (int wait = 0; wait < 3; ++wait) services->pressAtPump.emplace(kFlushPumps + 1 + 2 * wait, Keys::Space);
  view.ShowAllData();
  ASSERT_EQ(window.contexts.size(), 1u);
  EXPECT_EQ(Calls(RecordingDC::Kind::FillRect).size(), 3u);
  EXPECT_EQ(view.CurrentOocyte, 1);
  EXPECT_EQ(view.CurrentDataSet, 0);

  // "s" after the second file stops there.
  services->pumpCount = 0;
  services->pressAtPump = {{kFlushPumps + 1, Keys::Space}, {kFlushPumps + 3, Keys::Letter('s')}};
  view.ShowAllData();
  EXPECT_EQ(Calls(RecordingDC::Kind::FillRect).size(), 2u);
  EXPECT_EQ(view.CurrentOocyte, 0);
  EXPECT_EQ(view.CurrentDataSet, 1);

  // While an export runs no key is awaited.
  view.CurrentOocyte = 1;
  services->pumpCount = 0;
  services->pressAtPump.clear();
  ASSERT_TRUE(view.BeginExport());
  view.ShowAllData();
  view.EndExport();
  EXPECT_EQ(Calls(RecordingDC::Kind::FillRect).size(), 3u);
  EXPECT_EQ(view.CurrentOocyte, 1);
  EXPECT_EQ(services->pumpCount, kFlushPumps);
}

TEST_F(ShowDataFixture, WaitsAfterEachSweepWhenAsked) {
  Settings().WaitAfterEachTrace = 1;
  First().Computed = 1;
  services->heldKeys.insert(Keys::Space);
  view.DrawDataFile();
  // Two sweeps of data and two of the prediction, each awaited.
  EXPECT_EQ(services->pumpCount, 4 * 2);
  EXPECT_EQ(Calls(RecordingDC::Kind::Polyline).size(), 4u);
}
