/*
 * Tests reading and writing lists of stimulations, the refusal of damaged files and the questions
 * put to the user. Input bytes come from StimFile, pass through a temporary file into
 * ReadListFromFile, and the resulting list is inspected or written back with WriteListOnFile. Many
 * tests start from TwoRecords and spoil only its second record, so a surviving first record shows
 * that reading stops at the fault and keeps what came before it. The scripted services collect the
 * message boxes and supply the answers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/CFile.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/VeStimulation.h"
#include "tests/core/util/TempFile.h"
#include "tests/protocols/AllocationProbe.h"
#include "tests/protocols/StimFileBytes.h"

namespace {

// Hands the head to DeleteList, so that a test which ends early still releases its list.
struct ListDeleter {
  void operator()(VeStimulation* head) const { VeStimulation::DeleteList(head); }
};
using StimList = std::unique_ptr<VeStimulation, ListDeleter>;

// A damaged file gives a shorter list, or a null pointer when not even its first record can be
// read.
StimList ReadList(const std::string& bytes) {
  TempFile file(bytes);
  CFile f;
  f.Open(file.Path(), CFile::modeRead);
  return StimList(VeStimulation::ReadListFromFile(&f, 3));
}

std::string WriteList(VeStimulation* head) {
  TempFile file;
  CFile f;
  f.Open(file.Path(), CFile::modeCreate);
  // For lists that must be writable; the failing write has a test of its own that calls
  // WriteListOnFile directly.
  EXPECT_TRUE(VeStimulation::WriteListOnFile(&f, head, 3));
  f.Close();
  return file.Read();
}

// Two records: an IV family of two segments, and a record with a WAVE and
// every field off its default.
std::vector<RecordSpec> TwoRecords() {
  RecordSpec iv;
  iv.Name = "IV";
  iv.Segments.push_back(Segment(0, 1, 0.0, 10.0));
  SegmentSpec step = Segment(0, 0, 100.0, 20.0, 1.0, -20.0, 1.0, 0.5);
  step.Spare[2] = 77;
  iv.Segments.push_back(step);
  iv.NumberSweeps = 5;

  RecordSpec wave;
  wave.Name = "wave";
  SegmentSpec samples = Segment(6, 0, 0.0, 0.3);
  // The last sample differs from 0.1 only in the last bit of a double, so the round trip also
  // shows that samples are not rounded on the way.
  samples.Samples = {-80.0, 12.5, 0.1 + 1e-17};
  wave.Segments.push_back(samples);
  wave.Segments.push_back(Segment(1, 0, 40.0, 5.0, 2.0, 0.0, 1.5, 0.0));
  wave.SampleInterval = 0.02;
  wave.SpareDouble1 = -1.0;
  wave.SweepInterval = 1.5;
  wave.NumberSweeps = 3;
  wave.NumberRepeats = 4;
  wave.RepeatWait = 2.5;
  wave.LinkedSeq = "IV";
  wave.LinkWait = 0.75;
  wave.NumberLeaks = 4;
  wave.LeakSize = -0.25;
  wave.LeakHolding = -120.0;
  wave.LeakAlternate = 1;
  wave.SpareInt1 = 9;
  wave.LeakDelay = 0.125;
  // Thirteen different values, so that two settings read in the wrong order cannot pass unnoticed.
  for (int i = 0; i < 13; ++i) wave.Settings[i] = 100 + i;
  wave.Codes[15] = 'Z';
  wave.SpareDouble2 = 6.5;
  wave.SpareInt2 = -3;
  wave.UseAltOutputDAC = 1;
  wave.WaitBeforeFirstSweep = 1;
  return {iv, wave};
}

class StimulationFile : public ::testing::Test {
 protected:
  ScopedScriptedServices host;
};

TEST_F(StimulationFile, ReadsTwoRecordsAndWritesThemBackByteForByte) {
  const std::string bytes = StimFile(TwoRecords());
  // 264 bytes per record, its two names, 76 per segment and the samples.
  ASSERT_EQ(bytes.size(), (264 + 2 + 3 + 2 * 76) + (264 + 4 + 2 + 2 * 76 + 3 * 8));
  StimList list = ReadList(bytes);
  ASSERT_EQ(ListObject::Count(list.get()), 2);
  const VeStimulation* iv = list.get();
  EXPECT_EQ(iv->Name, "IV");
  EXPECT_EQ(iv->NumberOfSegments, 2);
  EXPECT_EQ(iv->NumberSweeps, 5);
  EXPECT_EQ(iv->GetSegment(0)->VHold, 1);
  EXPECT_EQ(iv->GetSegment(1)->DeltaVIncrement, -20.0);
  EXPECT_EQ(iv->GetSegment(1)->DeltaTIncrement, 0.5);
  EXPECT_EQ(iv->GetSegment(1)->SpareInts[2], 77);
  EXPECT_EQ(iv->GetSegment(1)->Stimulation, iv);
  EXPECT_EQ(iv->WriteEnable, 1);

  const VeStimulation* wave = iv->Next();
  // The records are linked in both directions, in the order of the file.
  EXPECT_EQ(wave->prev, iv);
  const VeStimSegment* samples = wave->Segments;
  EXPECT_EQ(samples->Class, VeStimSegment::WAVE);
  ASSERT_EQ(samples->NWavePoints, 3);
  EXPECT_EQ(samples->WavePoints[1], 12.5);
  EXPECT_EQ(samples->WavePoints[2], 0.1 + 1e-17);
  EXPECT_EQ(wave->GetSegment(1)->Class, VeStimSegment::RAMP);
  EXPECT_EQ(wave->SampleInterval, 0.02);
  EXPECT_EQ(wave->LinkedSeq, "IV");
  EXPECT_EQ(wave->NumberLeaks, 4);
  EXPECT_EQ(wave->LeakSize, -0.25);
  EXPECT_EQ(wave->LeakDelay, 0.125);
  EXPECT_EQ(wave->RelXSeg, 101);
  EXPECT_EQ(wave->RelYSeg1, 102);
  EXPECT_EQ(wave->WriteEnable, 103);
  EXPECT_EQ(wave->RelYSeg2, 105);
  EXPECT_EQ(wave->IndexTable[15].Index, 15);
  EXPECT_EQ(wave->IndexTable[15].Code, 'Z');
  EXPECT_EQ(wave->IndexTable[3].Flag, 1);
  EXPECT_EQ(wave->WaitBeforeFirstSweep, 1);

  // Comparing the bytes also covers fields that are not checked one by one above, such as the
  // spare numbers and the remaining settings.
  EXPECT_EQ(WriteList(list.get()), bytes);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(StimulationFile, TheDefaultProtocolAndItsClonesSurviveARoundTrip) {
  StimList list(VeStimulation::CreateDefault());
  // The default has three segments and the names IV and NIL: 264 + 2 + 3 + 228 = 497 bytes.
  EXPECT_EQ(WriteList(list.get()).size(), 264u + 2 + 3 + 3 * 76);
  VeStimulation* copy = VeStimulation::Clone(list.get());
  copy->Name = "copy";
  auto wave = std::make_unique<VeStimSegment>();
  wave->Class = VeStimSegment::WAVE;
  const double samples[] = {1.0, -2.0, 3.5, 4.25};
  wave->SetWavePoints(samples, 4);
  // The segment is released to the stimulation, where it becomes number 3 behind the three cloned
  // ones. Once appended, the copy belongs to the list and is released with it.
  copy->AddSegment(wave.release());
  ListObject::Append(list.get(), copy);

  const std::string bytes = WriteList(list.get());
  StimList read = ReadList(bytes);
  ASSERT_EQ(ListObject::Count(read.get()), 2);
  EXPECT_EQ(read->Next()->GetSegment(3)->WavePoints[3], 4.25);
  EXPECT_EQ(WriteList(read.get()), bytes);
}

TEST_F(StimulationFile, AFailedSegmentWriteIsReported) {
  StimList list(VeStimulation::CreateDefault());
  // This file is never opened, so the first write fails. Two messages appear in order: one from
  // writing the segments, then one from the loop over the list.
  CFile closed;
  EXPECT_FALSE(VeStimulation::WriteListOnFile(&closed, list.get(), 3));
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[0].text, "Error writing list of segments in WriteOnFile");
  EXPECT_EQ(host->boxes[1].text, "Could not write stim segment in procedure WriteListOnFile");
}

TEST_F(StimulationFile, AShortFileGivesTheRecordsBeforeTheCut) {
  const std::string bytes = StimFile(TwoRecords());
  // The first record takes 421 bytes, so the second one starts at this offset.
  const std::size_t second = 264 + 2 + 3 + 2 * 76;
  struct Cut {
    std::size_t length;
    bool shortSegmentList;
  };
  // At the second record's start, in its count, in its WAVE segment, in the
  // samples, in its name, and one byte before its end.
  const Cut cuts[] = {{second, false},      {second + 2, false},   {second + 40, true},
                      {second + 90, true}, {second + 182, false}, {bytes.size() - 1, false}};
  for (const Cut& cut : cuts) {
    host->boxes.clear();
    // Counted from the second record's start, the segments fill bytes 4 to 179 with the three
    // samples at 80 to 103. Cuts at 40 and 90 therefore break the segment list and give a message;
    // the others drop the record silently.
    StimList list = ReadList(bytes.substr(0, cut.length));
    ASSERT_EQ(ListObject::Count(list.get()), 1) << "cut at " << cut.length;
    EXPECT_EQ(list->Name, "IV");
    EXPECT_EQ(host->boxes.size(), cut.shortSegmentList ? 1u : 0u) << "cut at " << cut.length;
  }
  host->boxes.clear();
  EXPECT_EQ(ReadList("").get(), nullptr);
  // Two bytes are not even a whole segment count. That is treated as the end of the list, without
  // a message.
  EXPECT_EQ(ReadList(bytes.substr(0, 2)).get(), nullptr);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(StimulationFile, SegmentCounts) {
  RecordSpec none;
  StimList list = ReadList(StimFile({none}));
  ASSERT_NE(list.get(), nullptr);
  // A count of 0 is valid and gives a stimulation without segments; only the count of -1 below is
  // reported as an error.
  EXPECT_EQ(list->Segments, nullptr);

  RecordSpec minusOne;
  minusOne.NumberOfSegments = -1;
  EXPECT_EQ(ReadList(StimFile({minusOne})).get(), nullptr);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "ERROR IN STIMSEGEMNTS in VeStimulation::ReadFromFile");
  EXPECT_EQ(host->boxes[0].caption, "Alert");
}

TEST_F(StimulationFile, CountsLargerThanTheFileAreRefusedBeforeAllocating) {
  RecordSpec manySegments;
  manySegments.NumberOfSegments = 10000;
  RecordSpec manySamples;
  SegmentSpec wave = Segment(6);
  wave.NWavePoints = INT_MAX;
  manySamples.Segments.push_back(wave);
  FileBytes longName;
  // The record has no segments and claims a name of INT_MAX characters, of which only two are
  // there.
  longName.Int(0).Int(INT_MAX).bytes += "IV";

  for (const std::string& bytes : {StimFile({manySegments}), StimFile({manySamples}), longName.bytes}) {
    TempFile file(bytes);
    CFile f;
    f.Open(file.Path(), CFile::modeRead);
    // The probe starts after the file has been built and opened, so its largest allocation comes
    // from the reader. Trusting the sample count would ask for almost 16 GiB, so a reader has to
    // compare counts with the remaining file before it allocates.
    AllocationProbe probe;
    EXPECT_EQ(VeStimulation::ReadListFromFile(&f, 3), nullptr);
    EXPECT_LT(probe.Largest(), 4096u);
  }
  // The two short segment lists are reported; the name fails without a message.
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[1].text, "ERROR IN STIMSEGEMNTS in VeStimulation::ReadFromFile");
}

TEST_F(StimulationFile, AnImplausibleSweepCountIsConfirmed) {
  std::vector<RecordSpec> records = TwoRecords();
  records[1].NumberSweeps = 2147483647;
  const std::string bytes = StimFile(records);

  // A confirmed count is held to the pulse generator dialog's limit, which
  // the sweep loops can count to.
  host->boxAnswers.push_back(MessageResult::Yes);
  StimList kept = ReadList(bytes);
  ASSERT_EQ(ListObject::Count(kept.get()), 2);
  // Yes keeps the record but lowers its count from 2147483647 to 100000.
  EXPECT_EQ(kept->Next()->NumberSweeps, 100000);
  EXPECT_EQ(host->boxes[0].text.find("2147483647") == std::string::npos, false);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].caption, "Please confirm");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::YesNo);

  host->boxAnswers.push_back(MessageResult::No);
  // No drops the record and ends the list, leaving the first one.
  EXPECT_EQ(ListObject::Count(ReadList(bytes).get()), 1);
}

TEST_F(StimulationFile, ValuesThatRunsCannotUseEndTheListWithAMessage) {
  struct Case {
    // The lambdas capture nothing and so convert to this plain function pointer.
    void (*spoil)(RecordSpec&);
    const char* message;
  };
  const Case cases[] = {
      {[](RecordSpec& r) { r.SampleInterval = 0.0; }, "Stimulation file: SampleInterval of wave is not a number above 0"},
      {[](RecordSpec& r) { r.SampleInterval = -0.1; }, "Stimulation file: SampleInterval of wave is not a number above 0"},
      {[](RecordSpec& r) { r.NumberSweeps = -1; }, "Stimulation file: NumberSweeps of wave is negative"},
      {[](RecordSpec& r) { r.LeakSize = 0.0; }, "Stimulation file: LeakSize of wave is 0 with leak pulses"},
  };
  for (const Case& c : cases) {
    host->boxes.clear();
    std::vector<RecordSpec> records = TwoRecords();
    // Only the second record is spoiled, so one record remains and the message names wave.
    // LeakSize 0 is refused here because TwoRecords gives that record 4 leak pulses.
    c.spoil(records[1]);
    StimList list = ReadList(StimFile(records));
    EXPECT_EQ(ListObject::Count(list.get()), 1) << c.message;
    ASSERT_EQ(host->boxes.size(), 1u) << c.message;
    EXPECT_EQ(host->boxes[0].text, c.message);
  }
  std::vector<RecordSpec> records = TwoRecords();
  // Without leak pulses a LeakSize of 0 is accepted, so both records are read.
  records[1].LeakSize = 0.0;
  records[1].NumberLeaks = 0;
  EXPECT_EQ(ListObject::Count(ReadList(StimFile(records)).get()), 2);
}

}  // namespace
