/*
 * Drives the pulse generator's presenter as a user would: text, selections and button calls go in,
 * and the tests read back the control texts, the enabled states, the message boxes and the
 * stimulation list itself. The presenter edits the sequences of the run frame's list in place, so
 * a change is visible through both the dialog and the list. Much of the checking concerns the gap
 * between the rounded text on screen and the exact stored value. The rest covers scrolling through
 * six segment columns and six sequence buttons, and what happens at the ends of the lists.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/RecordingDC.h"
#include "tests/protocols/PgfFixture.h"

namespace {

using namespace PgfId;

// Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 differ here, and a value
// that went through rounded text shows up even in its last bit.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Compares two sequences field by field, doubles by their bits. The pointers to members let one
// loop cover the fields of one type; a field added to the class has to be added here too, or its
// loss goes unnoticed.
void ExpectSameBits(const VeStimulation& a, const VeStimulation& b) {
  for (auto field : {&VeStimulation::SampleInterval, &VeStimulation::SweepInterval, &VeStimulation::RepeatWait,
                     &VeStimulation::LinkWait, &VeStimulation::LeakSize, &VeStimulation::LeakHolding,
                     &VeStimulation::LeakDelay})
    EXPECT_EQ(Bits(a.*field), Bits(b.*field));
  for (auto field : {&VeStimulation::NumberSweeps, &VeStimulation::NumberRepeats, &VeStimulation::NumberLeaks,
                     &VeStimulation::LeakAlternate, &VeStimulation::WaitBeforeFirstSweep,
                     &VeStimulation::UseAltOutputDAC})
    EXPECT_EQ(a.*field, b.*field);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.LinkedSeq, b.LinkedSeq);
  for (int k = 0; k < VeStimulation::NSETTINGS; ++k) EXPECT_EQ(a.SettingsBlock[k], b.SettingsBlock[k]);
  // The loop below tests only s for the end of the list, so unequal counts must stop the
  // comparison here, before t becomes null.
  ASSERT_EQ(ListObject::Count(a.Segments), ListObject::Count(b.Segments));
  for (const VeStimSegment *s = a.Segments, *t = b.Segments; s != nullptr; s = s->Next(), t = t->Next()) {
    EXPECT_EQ(s->Class, t->Class);
    EXPECT_EQ(s->VHold, t->VHold);
    for (auto field : {&VeStimSegment::Voltage, &VeStimSegment::Duration, &VeStimSegment::DeltaVFactor,
                       &VeStimSegment::DeltaVIncrement, &VeStimSegment::DeltaTFactor, &VeStimSegment::DeltaTIncrement})
      EXPECT_EQ(Bits(s->*field), Bits(t->*field));
    // Stops before the loop could index past the shorter of the two sample arrays.
    ASSERT_EQ(s->NWavePoints, t->NWavePoints);
    for (int i = 0; i < s->NWavePoints; ++i) EXPECT_EQ(Bits(s->WavePoints[i]), Bits(t->WavePoints[i]));
  }
}

VeStimSegment* Segment(int cls, int vhold, double voltage, double duration, double vFactor, double vIncrement,
                       double tFactor, double tIncrement) {
  auto* s = new VeStimSegment;
  s->Class = cls;
  s->VHold = vhold;
  s->Voltage = voltage;
  s->Duration = duration;
  s->DeltaVFactor = vFactor;
  s->DeltaVIncrement = vIncrement;
  s->DeltaTFactor = tFactor;
  s->DeltaTIncrement = tIncrement;
  return s;
}

// Values that five digits cannot hold, in every field the dialog shows.
VeStimulation* AwkwardStim() {
  auto* stim = new VeStimulation;
  stim->Name = "awkward";
  stim->SampleInterval = 1.0 / 30.0;
  stim->SweepInterval = 0.1 + 0.2;
  stim->NumberSweeps = 3;
  stim->RepeatWait = 2.0 / 3.0;
  stim->LinkWait = 1.0 / 7.0;
  stim->LeakSize = 0.1 + 0.2;
  stim->LeakHolding = -70.123456789;
  stim->LeakDelay = 1e-7 / 3.0;
  stim->LinkedSeq = "other";
  // Thirds, sevenths and ninths have no finite decimal or binary form, so reading any shown text
  // back would change the stored bits. The segments cover constant, ramp, sine, holding potential
  // and wave, since the dialog treats these differently.
  stim->AddSegment(Segment(VeStimSegment::CONSTANT, 0, 1.0 / 3.0, 10.0 / 3.0, 1.1 / 3.0, 0.7 / 3.0, 1.3 / 3.0, 0.1 / 3.0));
  stim->AddSegment(Segment(VeStimSegment::RAMP, 0, -20.0 / 3.0, 5.0 / 3.0, 1.0, 0.0, 1.0, 1.0 / 9.0));
  stim->AddSegment(Segment(VeStimSegment::SINE, 0, 4.0 / 3.0, 8.0 / 3.0, 5.0 / 3.0, 0.0, 50.0 / 3.0, 0.0));
  stim->AddSegment(Segment(VeStimSegment::CONSTANT, 1, 7.0 / 3.0, 11.0 / 3.0, 1.0, 0.0, 1.0, 0.0));
  VeStimSegment* wave = Segment(VeStimSegment::WAVE, 0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0);
  const double samples[] = {1.0 / 3.0, 2.0 / 3.0};
  wave->SetWavePoints(samples, 2);
  // The dialog derives a wave's duration from its samples, so this must already be 2 samples times
  // the interval; any other value would be changed by a commit and break the bitwise comparison.
  wave->Duration = 2 * stim->SampleInterval;
  stim->AddSegment(wave);
  return stim;
}

// A field's text is rounded for display, but the stored number changes only when the user edits
// the text.
TEST_F(PgfTest, NumbersShowWithFiveDigitsAfterTheFirstRefreshAndStayExact) {
  MakeList({"IV"});
  VeStimulation& stim = *frame.pStimList;
  stim.SampleInterval = 0.123456;
  stim.SweepInterval = 0.05;
  stim.LeakHolding = 100.0;
  stim.LinkWait = 12345.6;
  Open();
  // The framework's exchange at the opening writes 15 digits.
  EXPECT_EQ(dialog->Text(SampleInterval), "0.123456");
  // This refresh replaces the 15-digit texts with five significant digits: 0.123456 becomes
  // 0.12346 and 12345.6 becomes 12346. Whole numbers keep a trailing point, and exponents have
  // three digits.
  dialog->CommitAndRefresh();
  EXPECT_EQ(dialog->Text(SampleInterval), "0.12346");
  EXPECT_EQ(dialog->Text(SweepInterval), "5.e-002");
  EXPECT_EQ(dialog->Text(LeakHolding), "100.");
  EXPECT_EQ(dialog->Text(LinkWait), "12346");
  // Now the controls hold rounded text. A commit that simply parsed it would store 0.12346 and
  // 12346.
  dialog->CommitAndRefresh();
  EXPECT_EQ(stim.SampleInterval, 0.123456);
  EXPECT_EQ(stim.LinkWait, 12345.6);

  // Edits one sequence field and one segment field; the untouched LinkWait must still keep its
  // exact value in the same commit.
  dialog->SetText(SampleInterval, "0.2");
  dialog->SetText(PgfId::SegmentFields[1][1], "7.5");
  dialog->CommitAndRefresh();
  EXPECT_EQ(stim.SampleInterval, 0.2);
  EXPECT_EQ(stim.GetSegment(1)->Duration, 7.5);
  EXPECT_EQ(stim.LinkWait, 12345.6);
}

TEST_F(PgfTest, OpeningCommittingScrollingAndClosingKeepEveryBit) {
  frame.pStimList = AwkwardStim();
  // The copy has to be taken before Open, because the dialog works on the frame's own list.
  std::unique_ptr<VeStimulation> before(VeStimulation::Clone(frame.pStimList));
  Open();
  dialog->CommitAndRefresh();
  // Scrolling one step and back shows the segments in other columns for a while, so a value
  // written back through the wrong column would be caught as well.
  dialog->OnNextSegment();
  dialog->OnPreviousSegment();
  dialog->CommitAndRefresh();
  EXPECT_TRUE(dialog->OnOK());
  ExpectSameBits(*frame.pStimList, *before);
  EXPECT_TRUE(host->boxes.empty());
}

// Each case puts one bad text into a field of the sequence and checks the message, the focus
// request and what was stored. Zero is refused for the sample interval, and 200000 exceeds the
// upper limit of 100000 sweeps.
TEST_F(PgfTest, AFieldThatDoesNotReadEndsTheExchangeThere) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {LeakDelay, "abc", "Please enter a number."},
      {NumberLeaks, "1.5", "Please enter an integer."},
      {SampleInterval, "0", "Please enter a number above 0."},
      {SampleInterval, "-0.1", "Please enter a number above 0."},
      {NumberSweeps, "200000", "Please enter an integer between 0 and 100000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case starts from a new list. The pointer must be cleared after the deletion because
    // MakeList appends to it.
    VeStimulation::DeleteList(frame.pStimList);
    frame.pStimList = nullptr;
    MakeList({"IV"});
    Open();
    host->boxes.clear();
    VeStimulation& stim = Current();
    const double interval = stim.SampleInterval;
    const int sweeps = stim.NumberSweeps;
    dialog->SetText(c.id, c.text);
    // A valid edit in a segment field, which the exchange reaches after the sequence fields. If
    // reading went on past the error, segment 0 would last 99 ms instead of 1 ms.
    dialog->SetText(PgfId::SegmentFields[0][1], "99");
    dialog->SetCheck(WaitBeforeFirstSweep, 1);
    dialog->CommitAndRefresh();
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, c.message);
    EXPECT_EQ(host->boxes[0].caption, "Trellisoria");
    EXPECT_EQ(dialog->TakeFocusRequest(), c.id);
    EXPECT_EQ(stim.SampleInterval, interval);
    EXPECT_EQ(stim.NumberSweeps, sweeps);
    // Neither the segment fields nor the fields after the failing one are read; the
    // check boxes are read by the commit itself.
    EXPECT_EQ(stim.GetSegment(0)->Duration, 1.0);
    EXPECT_EQ(stim.WaitBeforeFirstSweep, 1);
    // The refresh shows the stored value again; OK with the bad text stays open.
    EXPECT_NE(dialog->Text(c.id), c.text);
    // The refresh has overwritten the bad text, so it is entered again. OnOK then reports it once
    // more, which makes two boxes for this case.
    dialog->SetText(c.id, c.text);
    EXPECT_FALSE(dialog->OnOK());
    EXPECT_EQ(host->boxes.size(), 2u);
  }
}

// Segment fields are more lenient than sequence fields: the text is taken as 0 and stored. Segment
// 1 starts at 10 mV, so the 0.0 shows that the text was read and not skipped.
TEST_F(PgfTest, SegmentFieldThatIsNoNumberReadsAsZeroWithoutAMessage) {
  MakeList({"IV"});
  Open();
  dialog->SetText(PgfId::SegmentFields[1][0], "volts");
  dialog->CommitAndRefresh();
  EXPECT_EQ(Current().GetSegment(1)->Voltage, 0.0);
  EXPECT_TRUE(host->boxes.empty());
}

// Whether each column shows a segment, and whether its class list and fields are enabled.
void ExpectColumns(PgfPresenter& dialog, const std::vector<int>& shown) {
  for (int k = 0; k < PgfPresenter::NCOLUMNS; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dialog.ColumnEnabled[k], shown[k]);
    EXPECT_EQ(dialog.IsEnabled(ClassLists[k]), shown[k] == 1);
    for (int id : SegmentFields[k]) EXPECT_EQ(dialog.IsEnabled(id), shown[k] == 1);
  }
}

std::vector<std::string> Captions(PgfPresenter& dialog, const int (&ids)[6]) {
  std::vector<std::string> captions;
  for (int id : ids) captions.push_back(dialog.Text(id));
  return captions;
}

// FirstSegment is the segment in the leftmost column. With 8 segments and FirstSegment at 5, the
// columns show segments 5, 6 and 7 and the other three are disabled, though their numbers still
// count on to 10.
TEST_F(PgfTest, EightSegmentsScrollThroughTheSixColumns) {
  MakeList({"long"}, 8);
  Open();
  ExpectColumns(*dialog, {1, 1, 1, 1, 1, 1});
  for (int i = 0; i < 5; ++i) dialog->OnNextSegment();
  EXPECT_EQ(dialog->FirstSegment, 5);
  ExpectColumns(*dialog, {1, 1, 1, 0, 0, 0});
  EXPECT_EQ(dialog->Text(SegmentFields[0][1]), "6.");  // segment 5 lasts 6 ms
  EXPECT_EQ(dialog->Text(SegmentFields[2][0]), "70.");
  EXPECT_EQ(Captions(*dialog, SegmentNumbers), (std::vector<std::string>{"5", "6", "7", "8", "9", "10"}));
  // Scrolling may run past segment 7 until every column is empty. OnLastSegment comes back to 8 -
  // 6 = 2, the position where the last segment fills the sixth column.
  for (int i = 0; i < 3; ++i) dialog->OnNextSegment();
  ExpectColumns(*dialog, {0, 0, 0, 0, 0, 0});
  dialog->OnLastSegment();
  EXPECT_EQ(dialog->FirstSegment, 2);
  ExpectColumns(*dialog, {1, 1, 1, 1, 1, 1});
  EXPECT_EQ(Captions(*dialog, SegmentNumbers), (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
  dialog->OnPreviousSegment();
  dialog->OnFirstSegment();
  EXPECT_EQ(dialog->FirstSegment, 0);
}

// Going to the last of nine sequences puts it on button 4, so FirstSequence is 8 - 4 = 4. Button 5
// then stands for position 9, which has no sequence and shows two dashes.
TEST_F(PgfTest, LastOfNineSequencesStandsOnTheFifthButton) {
  MakeList({"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"});
  Open();
  EXPECT_EQ(Captions(*dialog, SequenceButtons), (std::vector<std::string>{"S0", "S1", "S2", "S3", "S4", "S5"}));
  dialog->OnLastSequence();
  EXPECT_EQ(dialog->FirstSequence, 4);
  EXPECT_EQ(dialog->CurrentSequence, 8);
  EXPECT_EQ(Current().Name, "S8");
  EXPECT_EQ(Captions(*dialog, SequenceButtons), (std::vector<std::string>{"S4", "S5", "S6", "S7", "S8", "--"}));
  EXPECT_EQ(Captions(*dialog, SequenceNumbers), (std::vector<std::string>{"4", "5", "6", "7", "8", "9"}));
  // Only the button and number of the current sequence are disabled; the empty sixth button stays
  // enabled because it is used to create a sequence.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(dialog->IsEnabled(SequenceButtons[k]), k != 4) << k;
    EXPECT_EQ(dialog->IsEnabled(SequenceNumbers[k]), k != 4) << k;
  }
  // One recording per button, so the first fill and the first text belong to that button: red for
  // the current sequence, blue for any other.
  RecordingDC current;
  dialog->DrawSequenceButton(4, &current, {0, 0, 40, 20});
  RecordingDC other;
  dialog->DrawSequenceButton(5, &other, {0, 0, 40, 20});
  EXPECT_EQ(current.CallsOf(RecordingDC::Kind::FillRect).at(0).fill, RGB(255, 0, 0));
  EXPECT_EQ(other.CallsOf(RecordingDC::Kind::FillRect).at(0).fill, RGB(0, 100, 255));
  EXPECT_EQ(current.CallsOf(RecordingDC::Kind::TextOut).at(0).text, "S8");
  EXPECT_EQ(other.CallsOf(RecordingDC::Kind::TextOut).at(0).text, "--");

  // The sixth button, without a sequence, asks for a new one.
  host->promptAnswers.push_back(std::nullopt);
  // The queued answer holds no name, so the check is limited to the prompt having been shown.
  dialog->OnSequenceButton(5);
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "Name");
}

// Scrolling moves the current sequence only when it would leave the six buttons. From 0, one step
// right shows 1 to 6, so the current one becomes 1. From the end, the first step left shows 3 to 8
// and keeps 8; the second shows 2 to 7 and pulls it to 7. Button 1 then selects 2 + 1 = 3.
TEST_F(PgfTest, SequenceScrollingKeepsTheCurrentSequenceOnAButton) {
  MakeList({"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"});
  Open();
  dialog->OnNextSequence();
  EXPECT_EQ(dialog->FirstSequence, 1);
  EXPECT_EQ(dialog->CurrentSequence, 1);
  dialog->OnLastSequence();
  dialog->OnPreviousSequence();
  EXPECT_EQ(dialog->FirstSequence, 3);
  EXPECT_EQ(dialog->CurrentSequence, 8);
  dialog->OnPreviousSequence();
  EXPECT_EQ(dialog->FirstSequence, 2);
  EXPECT_EQ(dialog->CurrentSequence, 7);
  dialog->OnSequenceButton(1);
  EXPECT_EQ(dialog->CurrentSequence, 3);
  dialog->OnFirstSequence();
  EXPECT_EQ(dialog->FirstSequence, 0);
  EXPECT_EQ(dialog->CurrentSequence, 0);
}

// A holding segment displays the frame's potential in place of its own voltage, which must survive
// underneath.
TEST_F(PgfTest, VHoldSegmentShowsTheHoldingPotentialAndKeepsItsOwnVoltage) {
  MakeList({"IV"});
  VeStimSegment& segment = *frame.pStimList->GetSegment(1);
  segment.VHold = 1;
  segment.Voltage = 5.0;
  frame.SetVHold(-80.0);
  Open();
  // The voltage field now reads -80; committing it must not overwrite the stored 5 mV.
  dialog->CommitAndRefresh();
  EXPECT_EQ(dialog->Selection(ClassLists[1]), PgfPresenter::VHOLDPOSITION);
  EXPECT_EQ(dialog->Text(SegmentFields[1][0]), "-80.");
  EXPECT_FALSE(dialog->IsEnabled(SegmentFields[1][0]));
  EXPECT_TRUE(dialog->IsEnabled(SegmentFields[1][1]));
  EXPECT_EQ(segment.Voltage, 5.0);

  // Leaving the holding class clears the flag and brings the segment's own 5 mV back into an
  // editable field.
  dialog->SetSelection(ClassLists[1], PgfPresenter::CONSTANTPOSITION);
  dialog->OnClassChange(1);
  EXPECT_EQ(segment.VHold, 0);
  EXPECT_EQ(segment.Voltage, 5.0);
  EXPECT_EQ(dialog->Text(SegmentFields[1][0]), "5.");
  EXPECT_TRUE(dialog->IsEnabled(SegmentFields[1][0]));

  // The list position and the segment's class are separate numberings, so the selection has to be
  // translated into the class.
  dialog->SetSelection(ClassLists[1], PgfPresenter::RAMPPOSITION);
  dialog->OnClassChange(1);
  EXPECT_EQ(segment.Class, VeStimSegment::RAMP);
}

// The class list stays enabled so that the segment can be turned into another kind, while its
// number fields are locked.
TEST_F(PgfTest, WaveSegmentHasNoEditableFieldsAndTakesItsDurationFromItsSamples) {
  MakeList({"IV"});
  VeStimSegment& wave = *frame.pStimList->GetSegment(0);
  const double samples[] = {-10.0, 0.0, 10.0};
  wave.SetWavePoints(samples, 3);
  wave.Class = VeStimSegment::WAVE;
  // A deliberately wrong duration; the commit replaces it with 3 samples times 0.5 ms = 1.5 ms.
  wave.Duration = 99.0;
  frame.pStimList->SampleInterval = 0.5;
  Open();
  EXPECT_EQ(dialog->Selection(ClassLists[0]), PgfPresenter::WAVEPOSITION);
  EXPECT_TRUE(dialog->IsEnabled(ClassLists[0]));
  for (int id : SegmentFields[0]) EXPECT_FALSE(dialog->IsEnabled(id));
  dialog->CommitAndRefresh();
  EXPECT_EQ(wave.Duration, 1.5);
  EXPECT_EQ(wave.NWavePoints, 3);
}

// An empty frame gets the default protocol, and a remembered position past the end is pulled back
// to the last sequence.
TEST_F(PgfTest, OpeningWithoutAListBuildsTheDefaultAndAFarSequenceBecomesTheLast) {
  Open();
  ASSERT_NE(frame.pStimList, nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"IV"}));
  EXPECT_EQ(dialog->CurrentSequence, 0);
  EXPECT_EQ(dialog->Text(NumberSweeps), "5");
  EXPECT_EQ(dialog->Text(MaxPoints), "300");
  EXPECT_EQ(dialog->Text(MaxTime), "30.");

  // The default sequence is still in the list, so A and B follow it at 1 and 2, and position 7
  // becomes 2.
  frame.PgfCurrentSeq = 7;
  MakeList({"A", "B"});
  Open();
  EXPECT_EQ(dialog->CurrentSequence, 2);
  EXPECT_EQ(Current().Name, "B");
}

// Position 3 does not exist in a list of one. The reload reports this and leaves both the shown
// texts and the current sequence as they were.
TEST_F(PgfTest, ReloadOfASequenceBeyondTheListSaysSoAndChangesNothing) {
  MakeList({"IV"});
  Open();
  const std::string shown = dialog->Text(SegmentFields[1][0]);
  dialog->CurrentSequence = 3;
  dialog->CopyDataIntoLocalData();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "ERROR 2 in CopyDataIntoLocalData()");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  EXPECT_EQ(dialog->Text(SegmentFields[1][0]), shown);
  EXPECT_EQ(dialog->CurrentStimulation, frame.pStimList);
}

TEST_F(PgfTest, RefreshShowsTheStimulationFileInTheTitle) {
  MakeList({"IV"});
  frame.StimFileName = "/data/protocols.pgf";
  Open();
  EXPECT_EQ(dialog->Title(), "/data/protocols.pgf");
  // Opening already refreshes the dialog, so the count is compared with its value just before the
  // commit: one commit, one refresh.
  const int drawn = dialog->RefreshCount();
  dialog->CommitAndRefresh();
  EXPECT_EQ(dialog->RefreshCount(), drawn + 1);
}

}  // namespace
