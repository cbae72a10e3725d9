/*
 * Checks the voltage protocol: how a segment's voltage and duration change from sweep to sweep,
 * and how a stimulation adds its segments up to points, durations and a voltage range. The segment
 * tests set the fields directly and query sweeps counted from 1. The stimulation tests build
 * segment lists, then cover the default protocol, name lookup, removal and deep copies. Tests that
 * expect messages run under scripted services, which record message boxes instead of showing them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/ScriptedServices.h"
#include "protocols/VeStimulation.h"

namespace {

// Frees the whole list from its head, where the default deleter would delete a single node by
// itself.
struct ListDeleter {
  void operator()(VeStimulation* head) const { VeStimulation::DeleteList(head); }
};
using StimList = std::unique_ptr<VeStimulation, ListDeleter>;

// The stimulation takes the segment over; the returned pointer is only for further edits and must
// not be deleted by the caller.
VeStimSegment* AddSegment(VeStimulation& stim, int cls, double voltage, double duration) {
  auto segment = std::make_unique<VeStimSegment>();
  segment->Class = cls;
  segment->Voltage = voltage;
  segment->Duration = duration;
  VeStimSegment* added = segment.get();
  stim.AddSegment(segment.release());
  return added;
}

class Sweeps : public ::testing::Test {
 protected:
  ScopedScriptedServices host;
};

// From sweep to sweep a non-zero increment is added, otherwise the voltage is multiplied by the
// factor: 10 with factor 2 gives 10, 20, 40. With VHold set, the holding potential replaces
// Voltage as the start. A sine uses DeltaVFactor as its amplitude, so centres of 10 to 20 with -2
// span 8 to 22. A wave ignores all of these: GetVoltage gives its first sample, or the holding
// potential if there is none.
TEST_F(Sweeps, VoltageAndEnvelopeRules) {
  struct Case {
    const char* what;
    int cls;
    int vhold;
    double voltage;
    double increment;
    double factor;
    std::vector<double> samples;
    // Expected voltages of sweeps 1, 2 and 3; min and max below span all three sweeps.
    double sweeps[3];
    double min;
    double max;
  };
  const double vhold = -70.0;
  const Case cases[] = {
      {"factor 2", VeStimSegment::CONSTANT, 0, 10.0, 0.0, 2.0, {}, {10, 20, 40}, 10, 40},
      {"negative with factor 2", VeStimSegment::CONSTANT, 0, -20.0, 0.0, 2.0, {}, {-20, -40, -80}, -80, -20},
      {"factor 0.5", VeStimSegment::CONSTANT, 0, 10.0, 0.0, 0.5, {}, {10, 5, 2.5}, 2.5, 10},
      {"increment wins over factor", VeStimSegment::CONSTANT, 0, 100.0, -20.0, 2.0, {}, {100, 80, 60}, 60, 100},
      {"increment up", VeStimSegment::RAMP, 0, 0.0, 15.0, 1.0, {}, {0, 15, 30}, 0, 30},
      {"holding potential", VeStimSegment::CONSTANT, 1, 55.0, 10.0, 1.0, {}, {-70, -60, -50}, -70, -50},
      {"sine amplitude", VeStimSegment::SINE, 0, 0.0, 0.0, 5.0, {}, {0, 0, 0}, -5, 5},
      {"sine with increment", VeStimSegment::SINE, 0, 10.0, 5.0, -2.0, {}, {10, 15, 20}, 8, 22},
      {"wave", VeStimSegment::WAVE, 0, 99.0, 10.0, 2.0, {3.0, -4.0, 7.0}, {3, 3, 3}, -4, 7},
      {"wave without samples", VeStimSegment::WAVE, 0, 99.0, 0.0, 1.0, {}, {-70, -70, -70}, -70, -70},
  };
  for (const Case& c : cases) {
    VeStimSegment s;
    s.Class = c.cls;
    s.VHold = c.vhold;
    s.Voltage = c.voltage;
    s.DeltaVIncrement = c.increment;
    s.DeltaVFactor = c.factor;
    // Runs for every case, so most segments receive a count of 0; the wave case without samples
    // depends on that being accepted.
    s.SetWavePoints(c.samples.data(), static_cast<int>(c.samples.size()));
    for (int sweep = 1; sweep <= 3; ++sweep)
      EXPECT_DOUBLE_EQ(s.GetVoltage(sweep, vhold), c.sweeps[sweep - 1]) << c.what << ", sweep " << sweep;
    double min = 0.0;
    double max = 0.0;
    // The range includes what GetVoltage alone does not show: the sine's swing around its centre
    // and the wave's later samples.
    s.MinMaxVolt(3, vhold, &min, &max);
    EXPECT_DOUBLE_EQ(min, c.min) << c.what;
    EXPECT_DOUBLE_EQ(max, c.max) << c.what;
  }
  // The sine's factor of -2 is an amplitude, so its sign must not raise the bad-factor message.
  EXPECT_TRUE(host->boxes.empty());
}

// Durations follow the same precedence as voltages: an increment of -1 beats a factor of 3, giving
// 10, 9, 8. For a sine DeltaTFactor is the frequency, so 50 leaves the duration at 10 unless an
// increment is set.
TEST_F(Sweeps, DurationRules) {
  struct Case {
    const char* what;
    int cls;
    double increment;
    double factor;
    double sweeps[3];
  };
  const Case cases[] = {
      {"increment", VeStimSegment::CONSTANT, 2.0, 1.0, {10, 12, 14}},
      {"factor", VeStimSegment::RAMP, 0.0, 1.5, {10, 15, 22.5}},
      {"increment wins over factor", VeStimSegment::CONSTANT, -1.0, 3.0, {10, 9, 8}},
      {"sine frequency", VeStimSegment::SINE, 0.0, 50.0, {10, 10, 10}},
      {"sine with increment", VeStimSegment::SINE, 4.0, 50.0, {10, 14, 18}},
  };
  for (const Case& c : cases) {
    VeStimSegment s;
    s.Class = c.cls;
    s.Duration = 10.0;
    s.DeltaTIncrement = c.increment;
    s.DeltaTFactor = c.factor;
    for (int sweep = 1; sweep <= 3; ++sweep)
      EXPECT_DOUBLE_EQ(s.Time(sweep, 0.1), c.sweeps[sweep - 1]) << c.what << ", sweep " << sweep;
  }
  VeStimSegment wave;
  wave.Class = VeStimSegment::WAVE;
  const double samples[] = {1.0, 2.0, 3.0};
  wave.SetWavePoints(samples, 3);
  // A wave lasts its sample count times the sample interval, 3 * 0.1, in whichever sweep is asked
  // for.
  for (int sweep : {1, 4}) EXPECT_DOUBLE_EQ(wave.Time(sweep, 0.1), 0.3);
  // Time also writes the wave's length back to Duration, which this test never set itself.
  EXPECT_DOUBLE_EQ(wave.Duration, 0.3);
}

// Bad input is reported in a message box and still gets a defined answer: 0 from GetVoltage and
// Time, the start voltage from MinMaxVolt.
TEST_F(Sweeps, SweepBelowOneAndBadFactorAreReported) {
  VeStimSegment s;
  s.Voltage = 30.0;
  s.DeltaVFactor = -1.0;
  EXPECT_EQ(s.GetVoltage(0, 0.0), 0.0);
  EXPECT_EQ(s.Time(0, 0.1), 0.0);
  double min = 1.0;
  double max = 1.0;
  s.MinMaxVolt(0, 0.0, &min, &max);
  EXPECT_EQ(min, 30.0);
  // A factor of -1 would flip the sign from sweep to sweep; instead both bounds stay at the start
  // voltage, 30.
  s.MinMaxVolt(3, 0.0, &min, &max);
  EXPECT_EQ(min, 30.0);
  EXPECT_EQ(max, 30.0);
  // One box per bad call, in call order. GetVoltage and Time stop at the sweep number, so the
  // negative factor is reported by the last call alone.
  ASSERT_EQ(host->boxes.size(), 4u);
  EXPECT_EQ(host->boxes[0].text, "ITERATION < 1 IN VeStimSegment::GetVoltage: ERROR");
  EXPECT_EQ(host->boxes[1].text, "ITERATION < 1 IN VeStimSegment::Time: ERROR");
  EXPECT_EQ(host->boxes[2].text, "ITERATION < 1 IN VeStimSegment::MinMaxVolt: ERROR");
  EXPECT_EQ(host->boxes[3].text, "DeltaVFactor<=0.0 IN VeStimSegment::MinMaxVolt: ERROR");
  EXPECT_EQ(host->boxes[3].caption, "Alert");
}

TEST_F(Sweeps, TheDefaultProtocol) {
  StimList list(VeStimulation::CreateDefault());
  ASSERT_EQ(ListObject::Count(list.get()), 1);
  VeStimulation& iv = *list;
  EXPECT_EQ(iv.Name, "IV");
  EXPECT_EQ(iv.NumberOfSegments, 3);
  EXPECT_EQ(iv.NumberSweeps, 5);
  EXPECT_EQ(iv.SweepInterval, 0.2);
  EXPECT_EQ(iv.RelXSeg, 1);
  EXPECT_EQ(iv.RelYSeg1, 1);
  EXPECT_EQ(iv.RelYSeg2, 1);
  EXPECT_EQ(iv.WriteEnable, 1);
  EXPECT_EQ(iv.GetSegment(0)->VHold, 1);
  EXPECT_EQ(iv.GetSegment(2)->VHold, 1);
  // The middle segment steps down by 20 per sweep: 100, 80, 60, 40, 20.
  for (int sweep = 1; sweep <= 5; ++sweep) EXPECT_EQ(iv.GetSegment(1)->GetVoltage(sweep, -80.0), 120 - 20 * sweep);
  int points = 0;
  EXPECT_TRUE(iv.NumberOfPoints(1, &points));
  EXPECT_EQ(points, 300);
  EXPECT_TRUE(iv.MaxNumberOfPoints(&points));
  EXPECT_EQ(points, 300);
  double min = 0.0;
  double max = 0.0;
  // The minimum comes from the two outer segments at the holding potential, the maximum from the
  // first sweep's step.
  iv.MinMaxVolt(&min, &max, -80.0);
  EXPECT_EQ(min, -80.0);
  EXPECT_EQ(max, 100.0);
  EXPECT_FALSE(iv.DurationsVary());
  EXPECT_TRUE(iv.VOrTVaries());
}

TEST_F(Sweeps, PointsAndDurationsOfAStimulation) {
  VeStimulation stim;
  stim.SampleInterval = 0.1;
  stim.NumberSweeps = 3;
  // 0.3 / 0.1 falls just below 3 in floating point, so the 3 points expected below need rounding;
  // truncation would give 2.
  AddSegment(stim, VeStimSegment::CONSTANT, 20.0, 0.3);
  VeStimSegment* wave = AddSegment(stim, VeStimSegment::WAVE, 0.0, 0.0);
  // The wave's own Duration is 0; its 43 samples alone set its points and its 4.3 time units.
  std::vector<double> samples(43, 50.0);
  samples[7] = 100.0;
  wave->SetWavePoints(samples.data(), 43);
  VeStimSegment* growing = AddSegment(stim, VeStimSegment::RAMP, 60.0, 1.0);
  // Sweep 3 lasts 1.0 + 2 * 0.7 = 2.4, hence 24 points, which makes the last sweep the longest
  // one.
  growing->DeltaTIncrement = 0.7;
  int points = 0;
  EXPECT_TRUE(stim.NumberOfPoints(1, &points));
  EXPECT_EQ(points, 3 + 43 + 10);
  EXPECT_TRUE(stim.NumberOfPoints(3, &points));
  EXPECT_EQ(points, 3 + 43 + 24);
  EXPECT_TRUE(stim.MaxNumberOfPoints(&points));
  EXPECT_EQ(points, 70);
  double duration = 0.0;
  EXPECT_TRUE(stim.MaxSweepDuration(&duration));
  EXPECT_DOUBLE_EQ(duration, 0.3 + 4.3 + 2.4);
  EXPECT_TRUE(stim.DurationsVary());
  double min = 0.0;
  double max = 0.0;
  stim.MinMaxVolt(&min, &max, 0.0);
  // No segment goes below 20; the lower bound equals the holding potential of 0 passed in.
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 100.0);

  growing->DeltaTIncrement = 0.0;
  growing->Duration = -1.0;
  EXPECT_FALSE(stim.NumberOfPoints(1, &points));
  // The count still holds the 3 + 43 points of the valid segments when the call fails, so callers
  // must look at the result before using it.
  EXPECT_EQ(points, 46);
  EXPECT_FALSE(stim.MaxSweepDuration(&duration));
  // Each of the two failing calls adds one box; the earlier valid calls added none.
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[0].text, "negative time");
}

// A factor of 1 and an increment of 0 mean no change. Sine factors are amplitude and frequency and
// must not count as variation, though a sine's voltage increment does. A wave never varies,
// whatever its fields hold.
TEST(Stimulations, VariationFlags) {
  struct Case {
    int cls;
    double dvInc, dvFactor, dtInc, dtFactor;
    bool durations, any;
  };
  const Case cases[] = {
      {VeStimSegment::CONSTANT, 0, 1, 0, 1, false, false}, {VeStimSegment::CONSTANT, 0, 1, 0, 2, true, true},
      {VeStimSegment::CONSTANT, 0, 1, 1, 1, true, true},   {VeStimSegment::CONSTANT, 0, 3, 0, 1, false, true},
      {VeStimSegment::SINE, 0, 5, 0, 50, false, false},    {VeStimSegment::SINE, 2, 5, 0, 50, false, true},
      {VeStimSegment::WAVE, 2, 5, 3, 50, false, false},
  };
  for (const Case& c : cases) {
    VeStimulation stim;
    VeStimSegment* s = AddSegment(stim, c.cls, 0.0, 1.0);
    s->DeltaVIncrement = c.dvInc;
    s->DeltaVFactor = c.dvFactor;
    s->DeltaTIncrement = c.dtInc;
    s->DeltaTFactor = c.dtFactor;
    EXPECT_EQ(stim.DurationsVary(), c.durations);
    EXPECT_EQ(stim.VOrTVaries(), c.any);
  }
  // Without segments there is nothing to vary.
  EXPECT_FALSE(VeStimulation().VOrTVaries());
}

TEST(Stimulations, NamesLinksAndRemoval) {
  StimList list(VeStimulation::CreateDefault());
  for (const char* name : {"A", "B"}) {
    auto stim = std::make_unique<VeStimulation>();
    stim->Name = name;
    ListObject::Append(list.get(), stim.release());
  }
  EXPECT_EQ(VeStimulation::IndexOfName(list.get(), "IV"), 0);
  // Names are compared with case, and a name that is not found gives -1, as does an empty list.
  EXPECT_EQ(VeStimulation::IndexOfName(list.get(), "iv"), -1);
  EXPECT_EQ(VeStimulation::IndexOfName(list.get(), "B"), 2);
  EXPECT_EQ(VeStimulation::IndexOfName(nullptr, "B"), -1);
  list->LinkedSeq = "nil";
  EXPECT_TRUE(list->HasNoLink());
  // The whole text has to match: a name that merely begins like the nil marker is a real link.
  list->LinkedSeq = "NIL2";
  EXPECT_FALSE(list->HasNoLink());

  // Ownership is released first because removing index 0 changes the head; the later reset would
  // otherwise delete a list through the removed node.
  VeStimulation* head = list.release();
  // Index 3 is past the end of three entries, so the list comes back unchanged.
  EXPECT_EQ(VeStimulation::RemoveAt(head, 3), head);
  head = VeStimulation::RemoveAt(head, 0);
  list.reset(head);
  EXPECT_EQ(head->Name, "A");
  EXPECT_EQ(head->prev, nullptr);
  EXPECT_EQ(VeStimulation::RemoveAt(head, 1), head);
  EXPECT_EQ(ListObject::Count(head), 1);
}

// The source has a successor and a fourth segment with samples, so the copy must drop the list
// links yet duplicate everything below it.
TEST(Stimulations, CloneIsDeepAndUnlinked) {
  StimList list(VeStimulation::CreateDefault());
  ListObject::Append(list.get(), new VeStimulation);
  VeStimSegment* wave = AddSegment(*list, VeStimSegment::WAVE, 0.0, 0.0);
  const double samples[] = {5.0, 6.0};
  wave->SetWavePoints(samples, 2);
  list->NumberLeaks = 3;
  list->IndexTable[4].Code = 'Q';
  list->RelYSeg2 = 8;

  std::unique_ptr<VeStimulation> copy(VeStimulation::Clone(list.get()));
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(copy->prev, nullptr);
  EXPECT_EQ(copy->NumberLeaks, 3);
  EXPECT_EQ(copy->IndexTable[4].Code, 'Q');
  EXPECT_EQ(copy->RelYSeg2, 8);
  // The value set through RelYSeg2 also appears in SettingsBlock[5], so the copy must keep both in
  // agreement.
  EXPECT_EQ(copy->SettingsBlock[5], 8);
  ASSERT_EQ(ListObject::Count(copy->Segments), 4);
  const VeStimSegment* copiedWave = copy->GetSegment(3);
  EXPECT_NE(copiedWave, wave);
  EXPECT_NE(copiedWave->WavePoints.get(), wave->WavePoints.get());
  EXPECT_EQ(copiedWave->WavePoints[1], 6.0);
  // Each segment points back to its stimulation; a pointer left on the source would dangle once
  // the source is gone.
  EXPECT_EQ(copiedWave->Stimulation, copy.get());
  EXPECT_EQ(VeStimulation::Clone(nullptr), nullptr);
}

TEST(Segments, CopyResetAndListDeletion) {
  VeStimSegment source;
  source.Class = VeStimSegment::WAVE;
  source.SpareInts[1] = 4;
  const double samples[] = {1.0, 2.0};
  source.SetWavePoints(samples, 2);
  VeStimSegment target;
  VeStimSegment neighbour;
  target.next = &neighbour;
  // Assignment copies the contents and a separate sample array but keeps the target's place in its
  // own list; Reset below keeps it too.
  target = source;
  EXPECT_EQ(target.next, &neighbour);
  EXPECT_EQ(target.SpareInts[1], 4);
  ASSERT_EQ(target.NWavePoints, 2);
  EXPECT_NE(target.WavePoints.get(), source.WavePoints.get());
  target.Reset();
  EXPECT_EQ(target.NWavePoints, 0);
  EXPECT_EQ(target.WavePoints, nullptr);
  EXPECT_EQ(target.DeltaVFactor, 1.0);
  EXPECT_EQ(target.next, &neighbour);

  VeStimulation stim;
  AddSegment(stim, 0, 1.0, 1.0);
  VeStimSegment* second = AddSegment(stim, 0, 2.0, 1.0);
  AddSegment(stim, 0, 3.0, 1.0);
  // Deleting from the middle removes that node and its successors, and must clear the
  // predecessor's next pointer.
  VeStimSegment::DeleteList(second);
  EXPECT_EQ(stim.Segments->next, nullptr);
  // Removing the only segment returns null, so the result has to be stored back as the head.
  stim.Segments = VeStimSegment::RemoveAt(stim.Segments, 0);
  EXPECT_EQ(stim.Segments, nullptr);
}

}  // namespace
