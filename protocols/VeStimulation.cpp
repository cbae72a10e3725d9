/*
 * Manages a stimulation: a list of owned segments plus its sweep, repeat, link and leak settings.
 * Segments come in through AddSegment, Clone or ReadFromFile, each of which points them back at
 * the stimulation that holds them. The point, duration and voltage queries walk that list and ask
 * each segment for its share; the maximum queries go through all sweeps only when DurationsVary
 * says so. Reading mirrors writing field by field, so a change of order or size in one must be
 * made in the other. A failed read leaves the object partly filled.
 */
#include "protocols/VeStimulation.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <memory>

#include "core/util/Alert.h"
#include "core/util/RawFields.h"
#include "core/util/SegmentPointCount.h"
#include "core/util/SettingChecks.h"
#include "core/util/TextHelpers.h"
#include "protocols/PgfPresenter.h"

VeStimulation::VeStimulation() {
  for (int i = 0; i < NINDEXENTRIES; ++i) IndexTable[i].Index = i;
}

VeStimulation::~VeStimulation() { VeStimSegment::DeleteList(Segments); }

VeStimulation* VeStimulation::CreateDefault() {
  auto stim = std::make_unique<VeStimulation>();
  stim->Name = "IV";
  stim->SampleInterval = 0.1;
  stim->SweepInterval = 0.2;
  stim->NumberSweeps = 5;
  stim->NumberLeaks = 0;
  stim->RelXSeg = 1;
  stim->RelYSeg1 = 1;
  stim->RelYSeg2 = 1;
  struct Step {
    int VHold;
    double Voltage;
    double DeltaVIncrement;
  };
  // The middle segment runs through 100, 80, 60, 40 and 20 mV over the 5 sweeps. The outer ones
  // have VHold set, so their Voltage of 0 is not used and they stay at the holding potential.
  for (const Step& step : {Step{1, 0.0, 0.0}, Step{0, 100.0, -20.0}, Step{1, 0.0, 0.0}}) {
    auto segment = std::make_unique<VeStimSegment>();
    segment->Class = VeStimSegment::CONSTANT;
    segment->VHold = step.VHold;
    segment->Voltage = step.Voltage;
    segment->Duration = 10.0;
    segment->DeltaVIncrement = step.DeltaVIncrement;
    stim->AddSegment(segment.release());
  }
  return stim.release();
}

VeStimulation* VeStimulation::Clone(const VeStimulation* source) {
  if (source == nullptr) return nullptr;
  // Held by a unique_ptr so that an exception while copying frees the copy; the caller owns what
  // is released at the end.
  auto copy = std::make_unique<VeStimulation>();
  copy->NumberOfSegments = source->NumberOfSegments;
  copy->Name = source->Name;
  copy->SampleInterval = source->SampleInterval;
  copy->SpareDouble1 = source->SpareDouble1;
  copy->SweepInterval = source->SweepInterval;
  copy->NumberSweeps = source->NumberSweeps;
  copy->NumberRepeats = source->NumberRepeats;
  copy->RepeatWait = source->RepeatWait;
  copy->LinkedSeq = source->LinkedSeq;
  copy->LinkWait = source->LinkWait;
  copy->NumberLeaks = source->NumberLeaks;
  copy->LeakSize = source->LeakSize;
  copy->LeakHolding = source->LeakHolding;
  copy->LeakAlternate = source->LeakAlternate;
  copy->SpareInt1 = source->SpareInt1;
  copy->LeakDelay = source->LeakDelay;
  std::copy(std::begin(source->SettingsBlock), std::end(source->SettingsBlock), copy->SettingsBlock);
  std::copy(std::begin(source->IndexTable), std::end(source->IndexTable), copy->IndexTable);
  copy->SpareDouble2 = source->SpareDouble2;
  copy->SpareInt2 = source->SpareInt2;
  copy->UseAltOutputDAC = source->UseAltOutputDAC;
  copy->WaitBeforeFirstSweep = source->WaitBeforeFirstSweep;
  copy->Segments = VeStimSegment::CloneList(source->Segments);
  // CloneList copied the source's pointer, which would dangle once the source is deleted.
  for (VeStimSegment* s = copy->Segments; s != nullptr; s = s->Next()) s->Stimulation = copy.get();
  return copy.release();
}

void VeStimulation::DeleteList(VeStimulation* head) {
  if (head == nullptr) return;
  if (head->prev != nullptr) head->prev->next = nullptr;
  while (head != nullptr) {
    VeStimulation* following = head->Next();
    delete head;
    head = following;
  }
}

VeStimulation* VeStimulation::RemoveAt(VeStimulation* head, int index) {
  ListObject* removed = nullptr;
  auto* newHead = static_cast<VeStimulation*>(Unlink(head, index, &removed));
  delete static_cast<VeStimulation*>(removed);
  return newHead;
}

// Gives the 0-based position of the first match, or -1; case counts, and later duplicates are not
// found.
int VeStimulation::IndexOfName(const VeStimulation* head, const std::string& name) {
  int index = 0;
  for (const VeStimulation* s = head; s != nullptr; s = s->Next(), ++index)
    if (s->Name == name) return index;
  return -1;
}

bool VeStimulation::HasNoLink() const { return UpperAscii(LinkedSeq) == "NIL"; }

// Takes ownership: the destructor deletes the segment with the rest of the list.
void VeStimulation::AddSegment(VeStimSegment* segment) {
  segment->Stimulation = this;
  Segments = static_cast<VeStimSegment*>(Append(Segments, segment));
  NumberOfSegments = Count(Segments);
}

VeStimSegment* VeStimulation::GetSegment(int index) const {
  return static_cast<VeStimSegment*>(GetAt(Segments, index));
}

// Must follow the same rules as VeStimSegment::Time, since the maximum queries rely on it when
// they look at sweep 1 alone. A WAVE segment lasts as long as its samples in every sweep, and the
// SINE factor is a frequency, not a change of duration.
bool VeStimulation::DurationsVary() const {
  for (const VeStimSegment* s = Segments; s != nullptr; s = s->Next()) {
    if (s->Class == VeStimSegment::WAVE) continue;
    if (s->DeltaTIncrement != 0.0) return true;
    if (s->Class != VeStimSegment::SINE && s->DeltaTFactor != 1.0) return true;
  }
  return false;
}

bool VeStimulation::VOrTVaries() const {
  if (DurationsVary()) return true;
  // The voltage rules are those of VeStimSegment::GetVoltage; the SINE factor is an amplitude that
  // stays the same in each sweep.
  for (const VeStimSegment* s = Segments; s != nullptr; s = s->Next()) {
    if (s->Class == VeStimSegment::WAVE) continue;
    if (s->DeltaVIncrement != 0.0) return true;
    if (s->Class != VeStimSegment::SINE && s->DeltaVFactor != 1.0) return true;
  }
  return false;
}

// Not const, because Time stores the Duration of a WAVE segment. On false, points holds the sum of
// the segments before the refused one.
bool VeStimulation::NumberOfPoints(int sweep, int* points) {
  *points = 0;
  long long sum = 0;
  for (VeStimSegment* s = Segments; s != nullptr; s = s->Next()) {
    const int part = SegmentPointCount(s->Time(sweep, SampleInterval), SampleInterval);
    if (part < 0) {
      Alert("negative time");
      return false;
    }
    // Added in 64 bits and capped: 2,000,000,000 twice gives 2,147,483,647 instead of an overflow.
    sum = std::min<long long>(sum + part, INT_MAX);
    *points = static_cast<int>(sum);
  }
  return true;
}

bool VeStimulation::SweepDuration(int sweep, double* duration) {
  *duration = 0.0;
  for (VeStimSegment* s = Segments; s != nullptr; s = s->Next()) {
    const double t = s->Time(sweep, SampleInterval);
    if (t < 0.0) {
      Alert("negative time");
      return false;
    }
    *duration += t;
  }
  return true;
}

bool VeStimulation::MaxNumberOfPoints(int* points) {
  *points = 0;
  if (!DurationsVary()) return NumberOfPoints(1, points);
  // The longest sweep need not be the last: 1 ms with factor 2 plus 10 ms with increment -3 give
  // 11, 9 and 8 ms. With NumberSweeps 0 the result is 0.
  for (int sweep = 1; sweep <= NumberSweeps; ++sweep) {
    int n = 0;
    if (!NumberOfPoints(sweep, &n)) return false;
    *points = std::max(*points, n);
  }
  return true;
}

bool VeStimulation::MaxSweepDuration(double* duration) {
  *duration = 0.0;
  // Without varying durations sweep 1 stands for all, even when NumberSweeps is 0.
  if (!DurationsVary()) return SweepDuration(1, duration);
  for (int sweep = 1; sweep <= NumberSweeps; ++sweep) {
    double t = 0.0;
    if (!SweepDuration(sweep, &t)) return false;
    *duration = std::max(*duration, t);
  }
  return true;
}

// The range starts at 0 and so includes 0 even if no segment does: voltages between 20 and 100
// give 0 to 100. The default stimulation with vhold -70 gives -70 to 100.
void VeStimulation::MinMaxVolt(double* min, double* max, double vhold) const {
  *min = 0.0;
  *max = 0.0;
  for (const VeStimSegment* s = Segments; s != nullptr; s = s->Next()) {
    double low = 0.0;
    double high = 0.0;
    s->MinMaxVolt(NumberSweeps, vhold, &low, &high);
    *min = std::min(*min, low);
    *max = std::max(*max, high);
  }
}

bool VeStimulation::WriteOnFile(CFile* file, int version) {
  // ReadFromFile refuses a record whose count differs from its segments, so the count comes from
  // the list, not from the field's old value.
  NumberOfSegments = Count(Segments);
  WriteIntOnFile(NumberOfSegments, file);
  if (!VeStimSegment::WriteListOnFile(file, Segments, version)) {
    Alert("Error writing list of segments in WriteOnFile");
    return false;
  }
  WriteStringOnFile(Name, file);
  WriteDoubleOnFile(SampleInterval, file);
  WriteDoubleOnFile(SpareDouble1, file);
  WriteDoubleOnFile(SweepInterval, file);
  WriteIntOnFile(NumberSweeps, file);
  WriteIntOnFile(NumberRepeats, file);
  WriteDoubleOnFile(RepeatWait, file);
  WriteStringOnFile(LinkedSeq, file);
  WriteDoubleOnFile(LinkWait, file);
  WriteIntOnFile(NumberLeaks, file);
  WriteDoubleOnFile(LeakSize, file);
  WriteDoubleOnFile(LeakHolding, file);
  WriteIntOnFile(LeakAlternate, file);
  WriteIntOnFile(SpareInt1, file);
  WriteDoubleOnFile(LeakDelay, file);
  for (int setting : SettingsBlock) WriteIntOnFile(setting, file);
  for (const IndexEntry& entry : IndexTable) {
    WriteIntOnFile(entry.Index, file);
    file->Write(&entry.Code, 1);
    file->Write(&entry.Flag, 1);
  }
  WriteDoubleOnFile(SpareDouble2, file);
  WriteIntOnFile(SpareInt2, file);
  WriteIntOnFile(UseAltOutputDAC, file);
  WriteIntOnFile(WaitBeforeFirstSweep, file);
  return !file->HasFailed();
}

namespace {

// Size of a segment record without samples: two ints, six doubles, the sample count and four spare
// ints, 8 + 48 + 4 + 16. WAVE samples come on top, so it is a lower bound.
constexpr std::int64_t kSegmentRecordBytes = 76;

bool ReadChar(char* c, CFile* file) { return file->Read(c, 1) == 1; }

}  // namespace

bool VeStimulation::ReadFromFile(CFile* file, int version) {
  // Frees what an earlier read or AddSegment left; the null keeps the destructor from deleting it
  // again if the read stops early.
  VeStimSegment::DeleteList(Segments);
  Segments = nullptr;
  if (!ReadIntFromFile(&NumberOfSegments, file)) return false;
  if (!CheckSettingInt(NumberOfSegments, -1, 10000, "NumberOfSegments")) return false;
  // A count whose segments cannot fit into the rest of the file is not read.
  const bool fits = static_cast<std::int64_t>(NumberOfSegments) * kSegmentRecordBytes <= file->BytesLeft();
  if (fits) Segments = VeStimSegment::ReadListFromFile(file, NumberOfSegments, version);
  for (VeStimSegment* s = Segments; s != nullptr; s = s->Next()) s->Stimulation = this;
  // Catches a count that did not fit, a list cut short and a count of -1, which lies within the
  // limits checked above.
  if (Count(Segments) != NumberOfSegments) {
    Alert("ERROR IN STIMSEGEMNTS in VeStimulation::ReadFromFile");
    return false;
  }
  if (!ReadStringFromFile(Name, file)) return false;
  if (!ReadDoubleFromFile(&SampleInterval, file)) return false;
  // The negated comparison also refuses NaN, which compares false with everything. Name is read
  // earlier, so the message can say which stimulation it is.
  if (!(SampleInterval > 0.0) || !std::isfinite(SampleInterval)) {
    Alert("Stimulation file: SampleInterval of " + Name + " is not a number above 0");
    return false;
  }
  if (!CheckSettingDouble(SampleInterval, 0.0, 100000.0, "SampleInterval")) return false;
  if (!ReadDoubleFromFile(&SpareDouble1, file) || !ReadDoubleFromFile(&SweepInterval, file)) return false;
  if (!ReadIntFromFile(&NumberSweeps, file)) return false;
  if (NumberSweeps < 0) {
    Alert("Stimulation file: NumberSweeps of " + Name + " is negative");
    return false;
  }
  if (!CheckSettingInt(NumberSweeps, 0, PgfPresenter::MAXSWEEPS, "NumberSweeps")) return false;
  // A confirmed count above the dialog's limit would never end the sweep loops.
  NumberSweeps = std::min(NumberSweeps, PgfPresenter::MAXSWEEPS);
  if (!ReadIntFromFile(&NumberRepeats, file)) return false;
  if (!CheckSettingInt(NumberRepeats, 0, 100000, "NumberRepeats")) return false;
  if (!ReadDoubleFromFile(&RepeatWait, file)) return false;
  if (!CheckSettingDouble(RepeatWait, 0.0, 10000.0, "RepeatWait")) return false;
  if (!ReadStringFromFile(LinkedSeq, file) || !ReadDoubleFromFile(&LinkWait, file)) return false;
  if (!ReadIntFromFile(&NumberLeaks, file) || !ReadDoubleFromFile(&LeakSize, file)) return false;
  // A LeakSize of 0 is accepted as long as there are no leak pulses.
  if (NumberLeaks > 0 && LeakSize == 0.0) {
    Alert("Stimulation file: LeakSize of " + Name + " is 0 with leak pulses");
    return false;
  }
  if (!ReadDoubleFromFile(&LeakHolding, file) || !ReadIntFromFile(&LeakAlternate, file) ||
      !ReadIntFromFile(&SpareInt1, file) || !ReadDoubleFromFile(&LeakDelay, file))
    return false;
  // The record holds no entry counts, so the array sizes of SettingsBlock and IndexTable are part
  // of the file layout.
  for (int& setting : SettingsBlock)
    if (!ReadIntFromFile(&setting, file)) return false;
  for (IndexEntry& entry : IndexTable)
    if (!ReadIntFromFile(&entry.Index, file) || !ReadChar(&entry.Code, file) || !ReadChar(&entry.Flag, file))
      return false;
  return ReadDoubleFromFile(&SpareDouble2, file) && ReadIntFromFile(&SpareInt2, file) &&
         ReadIntFromFile(&UseAltOutputDAC, file) && ReadIntFromFile(&WaitBeforeFirstSweep, file);
}

bool VeStimulation::WriteListOnFile(CFile* file, VeStimulation* head, int version) {
  // No count is written ahead of the list; ReadListFromFile reads until a record fails.
  for (VeStimulation* s = head; s != nullptr; s = s->Next()) {
    if (!s->WriteOnFile(file, version)) {
      Alert("Could not write stim segment in procedure WriteListOnFile");
      return false;
    }
  }
  return true;
}

VeStimulation* VeStimulation::ReadListFromFile(CFile* file, int version) {
  VeStimulation* head = nullptr;
  try {
    while (true) {
      auto stim = std::make_unique<VeStimulation>();
      // End of file and a refused record both end the list here; the unfinished stimulation is
      // freed and those before it are kept.
      if (!stim->ReadFromFile(file, version)) break;
      head = static_cast<VeStimulation*>(Append(head, stim.release()));
    }
  } catch (...) {
    DeleteList(head);
    throw;
  }
  return head;
}
