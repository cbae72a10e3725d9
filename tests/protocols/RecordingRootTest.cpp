/*
 * Checks how a recording is written to its data file and how its series are brought to a common
 * scale. The writing tests build a recording in memory, send it through Written to a temporary
 * file and judge the bytes that come back, against a byte string laid out by hand, through
 * VantrelReader, or by their number. GoldenRecording and GoldenBytes describe the same data twice,
 * once as objects and once as bytes, so a change to one needs the same change in the other. The
 * scaling tests use no file and look at scales and samples in memory.
 */
#include "protocols/RecordingRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/CFile.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/ModelFileBytes.h"
#include "tests/core/util/TempFile.h"
#include "tests/protocols/RecordingFixtures.h"
#include "tests/protocols/VantrelReader.h"

namespace {
// Returns what reached the file even when WriteOnFile fails, because one test measures how far a
// broken recording got. The success flag goes out through result, which may be null. The file is
// closed before it is read back, so that the bytes are complete.
std::string Written(RecordingRoot& root, bool* result = nullptr) {
  TempFile file;
  CFile f;
  EXPECT_TRUE(f.Open(file.Path(), CFile::modeCreate));
  const bool written = root.WriteOnFile(&f, 3);
  if (result) *result = written;
  f.Close();
  return file.Read();
}

// The time block of FixedTime: day, day of week, hour, ms, minute, minute, month, second, year.
void AppendFixedTime(FileBytes& f) {
  // Each word takes two bytes, low byte first: 2024 is 0x07E8 and goes out as E8 07. The nine
  // words make 18 bytes.
  for (int word : {5, 2, 14, 123, 7, 7, 3, 9, 2024}) {
    f.bytes.push_back(static_cast<char>(word & 0xff));
    f.bytes.push_back(static_cast<char>(word >> 8));
  }
}

void AppendSamples(FileBytes& f, std::initializer_list<int> samples) {
  for (int s : samples) {
    // The unsigned word keeps the two's complement pattern of a negative sample: -2 becomes 0xFFFE
    // and is stored as FE FF, -8000 becomes 0xE0C0 and is stored as C0 E0.
    const auto word = static_cast<std::uint16_t>(s);
    f.bytes.push_back(static_cast<char>(word & 0xff));
    f.bytes.push_back(static_cast<char>(word >> 8));
  }
}

void AppendSweepRecord(FileBytes& f, int number, std::initializer_list<int> samples) {
  AppendFixedTime(f);
  // The sweep number stands twice; then come a constant 1, the leak flag 0, an empty text, the
  // number of points and the 2 bytes per point. With the zeros below, the record without samples
  // has 18 + 16 + 4 + 8 + 56 + 16 + 72 = 190 bytes.
  f.Int(number).Int(number).Int(1).Int(0).Text("").Int(static_cast<int>(samples.size())).Int(2);
  for (int k = 0; k < 7; ++k) f.Double(0.0);
  f.Int(0).Int(0).Double(0.0);
  for (int k = 0; k < 18; ++k) f.Int(0);
  AppendSamples(f, samples);
}

// The stimulation of the golden file: one CONSTANT segment of -20 mV and
// 0.3 ms, two sweeps, sample interval 0.1 ms, named "T".
std::unique_ptr<VeStimulation> GoldenStimulation() {
  auto stim = std::make_unique<VeStimulation>();
  stim->Name = "T";
  stim->NumberSweeps = 2;
  auto* segment = new VeStimSegment;
  segment->Voltage = -20.0;
  // At a sample interval of 0.1 ms this gives 3 points, the length of the golden sweeps.
  segment->Duration = 0.3;
  stim->AddSegment(segment);
  return stim;
}

void AppendGoldenStimulation(FileBytes& f) {
  // The count of segments comes first, then the segment in 76 bytes, then the rest of the record.
  // Fields that GoldenStimulation does not set appear here with the defaults of VeStimulation, so
  // changing a default also breaks the golden comparison.
  f.Int(1);
  f.Int(0).Int(0).Double(-20.0).Double(0.3).Double(1.0).Double(0.0).Double(1.0).Double(0.0).Int(0);
  for (int k = 0; k < 4; ++k) f.Int(0);
  f.Text("T").Double(0.1).Double(3.0).Double(0.0).Int(2).Int(1).Double(0.0).Text("NIL").Double(0.0);
  f.Int(0).Double(0.25).Double(0.0).Int(0).Int(0).Double(0.0);
  for (int setting : {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0}) f.Int(setting);
  for (int i = 0; i < 16; ++i) {
    f.Int(i);
    f.bytes.push_back('A');
    f.bytes.push_back('\0');
  }
  f.Double(0.0).Int(0).Int(0).Int(0);
}

// The golden recording: one series recorded by a run, two sweeps of three
// points, scale 2.5e-15 A per unit, holding potential -80 mV.
std::unique_ptr<RecordingRoot> GoldenRecording() {
  auto root = std::make_unique<RecordingRoot>();
  root->Time = FixedTime();
  VeSeries* series = SeriesOf(2.5e-15, {});
  series->Stimulation = GoldenStimulation();
  series->Numbers[2] = -80.0;
  series->RecordedWord = 3;
  series->Comment = "Trellisoria generated";
  // Negative samples and 32767, the largest 16-bit value, make a lost sign or swapped bytes show
  // up in the comparison.
  series->AppendSweep(SweepOf(1, {1, -2, 8000}));
  series->AppendSweep(SweepOf(2, {-8000, 0, 32767}));
  root->AppendSeries(series);
  return root;
}

std::string GoldenBytes() {
  FileBytes f;
  f.bytes = "Vantrel";
  // After the tag come version 3, a constant 2 and the number of series. The next three words open
  // the series: not gap-free, one channel, two sweeps.
  f.Int(3).Int(2).Int(1);
  f.Int(0).Int(1).Int(2);
  AppendSweepRecord(f, 1, {1, -2, 8000});
  AppendSweepRecord(f, 2, {-8000, 0, 32767});
  // A 1 announces that a stimulation record follows; a series without one has 0 here and goes
  // straight on to its time block.
  f.Int(1);
  AppendGoldenStimulation(f);
  AppendFixedTime(f);
  // Slot 2 of the ten numbers is the one that GoldenRecording sets to -80.
  for (int k = 0; k < 10; ++k) f.Double(k == 2 ? -80.0 : 0.0);
  f.bytes.append(32, '\0');
  f.Double(2.5e-15);
  // Only the first of the 16 channel scales is set by the recording; the others are expected at
  // 1.0.
  for (int k = 1; k < 16; ++k) f.Double(1.0);
  f.Int(1).Int(3).Text("Trellisoria generated").Int(0);
  for (int k = 0; k < 19; ++k) f.Int(0);
  AppendFixedTime(f);
  f.Text("").Text("").Int(0);
  for (int k = 0; k < 100; ++k) f.Int(0);
  return f.bytes;
}
}  // namespace

TEST(RecordingRoot, WritesTheGoldenBytesOfTwoSweepsOfThreePoints) {
  ScopedScriptedServices host;
  std::unique_ptr<RecordingRoot> root = GoldenRecording();
  bool result = false;
  const std::string bytes = Written(*root, &result);
  EXPECT_TRUE(result);
  EXPECT_EQ(bytes, GoldenBytes());
  EXPECT_TRUE(host->boxes.empty());

  const VantrelFile file = VantrelReader(bytes).Read();
  EXPECT_EQ(file.tag, "Vantrel");
  EXPECT_EQ(file.version, 3);
  EXPECT_EQ(file.leftOver, 0u);
  ASSERT_EQ(file.series.size(), 1u);
  const VantrelSeries& series = file.series[0];
  EXPECT_EQ(series.channels, 1);
  EXPECT_EQ(series.stimulationName, "T");
  EXPECT_EQ(series.numberSweeps, 2);
  EXPECT_EQ(series.comment, "Trellisoria generated");
  EXPECT_EQ(series.recorded, 3);
  EXPECT_EQ(series.numbers[2], -80.0);
  EXPECT_EQ(series.scale[0], 2.5e-15);
  ASSERT_EQ(series.sweeps.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(series.sweeps[k].number, k + 1);
    EXPECT_EQ(series.sweeps[k].number2, k + 1);
    EXPECT_EQ(series.sweeps[k].points, 3);
    // The fixed part of a sweep record is 190 bytes.
    EXPECT_EQ(series.sweeps[k].size, 190u + 2 * 3);
    // Every time block repeats the minute.
    EXPECT_EQ(series.sweeps[k].time[4], 7);
    EXPECT_EQ(series.sweeps[k].time[5], 7);
  }
  EXPECT_EQ(series.sweeps[1].samples, (std::vector<std::int16_t>{-8000, 0, 32767}));
  EXPECT_EQ(file.time[8], 2024);
}

TEST(RecordingRoot, WritingStopsAtASweepWithoutItsSamples) {
  struct Case {
    bool leakFlag;
    bool leakArray;
    const char* message;
  };
  for (const Case& c : {Case{false, false, " data pointer not valid"}, Case{true, false, "P4 pointer not valid"}}) {
    ScopedScriptedServices host;
    RecordingRoot root;
    VeSeries* series = SeriesOf(1e-15, {{1, 2}});
    series->Stimulation = GoldenStimulation();
    auto* broken = new Sweep;
    broken->SweepNumber = 2;
    broken->Points = 2;
    broken->LeakFlag = c.leakFlag ? 1 : 0;
    // Without the leak flag nothing is allocated, so the sweep's own samples are missing. With it,
    // leakArray is false, so the samples exist and only the leak samples are missing.
    if (c.leakFlag) broken->AllocateTrace(0, c.leakArray);
    series->AppendSweep(broken);
    root.AppendSeries(series);
    bool result = true;
    const std::string bytes = Written(root, &result);
    EXPECT_FALSE(result) << c.message;
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, c.message);
    EXPECT_EQ(host->boxes[0].caption, "Alert");
    // Header, series start, the whole first sweep and the broken one's
    // fixed part (with its samples when only the leak samples are missing).
    EXPECT_EQ(bytes.size(), 19u + 12 + (190 + 4) + 190 + (c.leakFlag ? 4 : 0));
  }
}

TEST(RecordingRoot, ASeriesWithoutItsStimulationIsWrittenWithoutIt) {
  ScopedScriptedServices host;
  RecordingRoot root;
  root.AppendSeries(SeriesOf(1e-15, {{5}}));
  bool result = false;
  const VantrelFile file = VantrelReader(Written(root, &result)).Read();
  // A missing stimulation raises a message but does not fail the write. The series stays readable
  // because the word before the record says 0.
  EXPECT_TRUE(result);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "stim not present");
  ASSERT_EQ(file.series.size(), 1u);
  EXPECT_EQ(file.series[0].stimulationPresent, 0);
  EXPECT_EQ(file.series[0].sweeps[0].samples, (std::vector<std::int16_t>{5}));
  EXPECT_EQ(file.leftOver, 0u);
}

TEST(RecordingRoot, EqualizeScaleGivesEverySeriesTheLargestScale) {
  RecordingRoot root;
  root.AppendSeries(SeriesOf(2e-15, {{100, -7}}));
  root.AppendSeries(SeriesOf(1e-15, {{7, -7, 8000}, {-1, 3}}));
  EXPECT_EQ(root.SeriesCount, 2);
  // The second series goes from 1e-15 to 2e-15, so its samples are halved and the fraction is cut
  // toward zero: 7 gives 3, -7 gives -3 and -1 gives 0.
  ASSERT_TRUE(root.EqualizeScale(0));
  const VeSeries& first = *root.Series;
  const VeSeries& second = *first.Next();
  EXPECT_EQ(first.ChannelScale[0], 2e-15);
  EXPECT_EQ(Samples(*first.Sweeps), (std::vector<std::int16_t>{100, -7}));
  EXPECT_EQ(second.ChannelScale[0], 2e-15);
  EXPECT_EQ(Samples(*second.Sweeps), (std::vector<std::int16_t>{3, -3, 4000}));
  EXPECT_EQ(Samples(*second.Sweeps->Next()), (std::vector<std::int16_t>{0, 1}));
}

TEST(RecordingRoot, EqualizeScaleRescalesLeakSamplesOfLeakSweeps) {
  RecordingRoot root;
  root.AppendSeries(SeriesOf(4e-15, {{1}}));
  auto* series = new VeSeries;
  series->ChannelScale[0] = 1e-15;
  series->AppendSweep(SweepOf(1, {400, -9}, {81, -4000}));
  root.AppendSeries(series);
  // Samples and leak samples take the same factor of 1/4: -9 gives -2.25 and is cut to -2, 81
  // gives 20.25 and is cut to 20.
  ASSERT_TRUE(root.EqualizeScale(0));
  EXPECT_EQ(Samples(*series->Sweeps), (std::vector<std::int16_t>{100, -2}));
  EXPECT_EQ(Samples(*series->Sweeps, true), (std::vector<std::int16_t>{20, -1000}));
}

TEST(RecordingRoot, EqualizeScaleWithoutWorkToDo) {
  RecordingRoot empty;
  EXPECT_FALSE(empty.EqualizeScale(0));

  RecordingRoot one;
  one.AppendSeries(SeriesOf(3e-15, {{9}}));
  EXPECT_TRUE(one.EqualizeScale(0));
  EXPECT_EQ(Samples(*one.Series->Sweeps), (std::vector<std::int16_t>{9}));

  RecordingRoot equal;
  equal.AppendSeries(SeriesOf(3e-15, {{9}}));
  equal.AppendSeries(SeriesOf(-3e-15, {{9}}));
  // Scales are compared by size without their sign, so -3e-15 already equals 3e-15 and neither the
  // sign nor the samples change.
  EXPECT_TRUE(equal.EqualizeScale(0));
  EXPECT_EQ(equal.Series->Next()->ChannelScale[0], -3e-15);
  EXPECT_EQ(Samples(*equal.Series->Next()->Sweeps), (std::vector<std::int16_t>{9}));

  // No series records a second channel.
  EXPECT_FALSE(equal.EqualizeScale(1));
}
