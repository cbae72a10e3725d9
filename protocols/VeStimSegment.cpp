/*
 * Works out the voltage and duration of one stimulation segment for a given sweep, and copies,
 * lists and stores such segments. Class decides how the numbers are read: WAVE takes its samples,
 * SINE uses the two factors as amplitude and frequency, and for the rest an increment takes
 * precedence over a factor. Outside WAVE, sweep 1 gets the base values. Copying also carries over
 * the Stimulation pointer, so whoever clones a list must point the copies at their new owner.
 */
#include "protocols/VeStimSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/util/Alert.h"
#include "core/util/RawFields.h"
#include "protocols/PowInt.h"

VeStimSegment& VeStimSegment::operator=(const VeStimSegment& source) {
  if (this == &source) return *this;
  Stimulation = source.Stimulation;
  Class = source.Class;
  VHold = source.VHold;
  Voltage = source.Voltage;
  Duration = source.Duration;
  DeltaVFactor = source.DeltaVFactor;
  DeltaVIncrement = source.DeltaVIncrement;
  DeltaTFactor = source.DeltaTFactor;
  DeltaTIncrement = source.DeltaTIncrement;
  std::copy(std::begin(source.SpareInts), std::end(source.SpareInts), SpareInts);
  SetWavePoints(source.WavePoints.get(), source.WavePoints ? source.NWavePoints : 0);
  return *this;
}

void VeStimSegment::Reset() {
  // Assignment leaves the links alone but copies Stimulation, so the present one is put into the
  // defaults first.
  VeStimSegment defaults;
  defaults.Stimulation = Stimulation;
  *this = defaults;
}

void VeStimSegment::SetWavePoints(const double* points, int count) {
  if (count < 1 || points == nullptr) {
    WavePoints.reset();
    NWavePoints = 0;
    return;
  }
  // Copied before the old samples are freed, so points may lie within WavePoints, and a failed
  // allocation changes nothing.
  auto copy = std::make_unique<double[]>(static_cast<std::size_t>(count));
  std::copy(points, points + count, copy.get());
  WavePoints = std::move(copy);
  NWavePoints = count;
}

double VeStimSegment::GetVoltage(int sweep, double vhold) const {
  if (Class == WAVE) return WavePoints ? WavePoints[0] : vhold;
  const double base = BaseVoltage(vhold);
  if (sweep < 1) {
    Alert("ITERATION < 1 IN VeStimSegment::GetVoltage: ERROR");
    return 0.0;
  }
  if (sweep == 1) return base;
  // Voltage 100 with increment -20 gives 60 in sweep 3; a factor is ignored when an increment is
  // set.
  if (DeltaVIncrement != 0.0) return base + (sweep - 1) * DeltaVIncrement;
  if (Class == SINE || DeltaVFactor == 1.0) return base;
  return base * PowInt(DeltaVFactor, sweep - 1);
}

double VeStimSegment::Time(int sweep, double sampleInterval) {
  if (Class == WAVE) {
    Duration = NWavePoints * sampleInterval;
    return Duration;
  }
  if (sweep < 1) {
    Alert("ITERATION < 1 IN VeStimSegment::Time: ERROR");
    return 0.0;
  }
  if (sweep == 1) return Duration;
  // The result may fall below 0: 10 ms with increment -4 gives -2 in sweep 4, which
  // VeStimulation::SweepDuration refuses.
  if (DeltaTIncrement != 0.0) return Duration + (sweep - 1) * DeltaTIncrement;
  if (Class == SINE || DeltaTFactor == 1.0) return Duration;
  return Duration * PowInt(DeltaTFactor, sweep - 1);
}

void VeStimSegment::MinMaxVolt(int sweep, double vhold, double* min, double* max) const {
  if (Class == WAVE) {
    if (WavePoints) {
      const auto [low, high] = std::minmax_element(WavePoints.get(), WavePoints.get() + NWavePoints);
      *min = *low;
      *max = *high;
    } else {
      *min = *max = vhold;
    }
    return;
  }
  const double base = BaseVoltage(vhold);
  *min = *max = base;
  if (sweep < 1) {
    Alert("ITERATION < 1 IN VeStimSegment::MinMaxVolt: ERROR");
    return;
  }
  if (sweep == 1) return;
  // The voltage moves in one direction over the sweeps, so base and the last sweep bound the
  // range: base 100, increment -20 and 5 sweeps give 20 to 100.
  if (DeltaVIncrement > 0.0) *max = base + (sweep - 1) * DeltaVIncrement;
  if (DeltaVIncrement < 0.0) *min = base + (sweep - 1) * DeltaVIncrement;
  if (DeltaVIncrement == 0.0 && Class != SINE) {
    // A negative factor would flip the sign from sweep to sweep, and the last sweep need no longer
    // be an extreme; the range stays at base.
    if (DeltaVFactor <= 0.0) {
      Alert("DeltaVFactor<=0.0 IN VeStimSegment::MinMaxVolt: ERROR");
      return;
    }
    if (DeltaVFactor != 1.0) {
      const double last = base * PowInt(DeltaVFactor, sweep - 1);
      if (last < base) *min = last;
      if (last > base) *max = last;
    }
  }
  if (Class == SINE) {
    *min -= std::fabs(DeltaVFactor);
    *max += std::fabs(DeltaVFactor);
  }
}

bool VeStimSegment::WriteOnFile(CFile* file, int version) const {
  WriteIntOnFile(Class, file);
  WriteIntOnFile(VHold, file);
  for (double value : {Voltage, Duration, DeltaVFactor, DeltaVIncrement, DeltaTFactor, DeltaTIncrement})
    WriteDoubleOnFile(value, file);
  // The count is written in every version, the samples only from version 3 on and after the
  // spares.
  WriteIntOnFile(NWavePoints, file);
  for (int spare : SpareInts) WriteIntOnFile(spare, file);
  if (version >= 3 && NWavePoints >= 1 && WavePoints)
    file->Write(WavePoints.get(), sizeof(double) * static_cast<std::size_t>(NWavePoints));
  return !file->HasFailed();
}

bool VeStimSegment::ReadFromFile(CFile* file, int version) {
  if (!ReadIntFromFile(&Class, file) || !ReadIntFromFile(&VHold, file)) return false;
  for (double* value : {&Voltage, &Duration, &DeltaVFactor, &DeltaVIncrement, &DeltaTFactor, &DeltaTIncrement})
    if (!ReadDoubleFromFile(value, file)) return false;
  // From here on NWavePoints stays 0 until the samples are complete, so a short read leaves a
  // segment without samples.
  WavePoints.reset();
  NWavePoints = 0;
  int count = 0;
  if (!ReadIntFromFile(&count, file)) return false;
  for (int& spare : SpareInts)
    if (!ReadIntFromFile(&spare, file)) return false;
  // Files before version 3 carry no samples; such a segment is kept without them.
  if (version < 3 || count < 1) {
    NWavePoints = version < 3 ? 0 : count;
    return true;
  }
  // Computed in 64 bits, since a large count times 8 exceeds 32 bits. The check before the
  // allocation stops a damaged count from asking for memory that the file could not fill.
  const std::uint64_t bytes = sizeof(double) * static_cast<std::uint64_t>(count);
  if (bytes > static_cast<std::uint64_t>(file->BytesLeft())) return false;
  auto samples = std::make_unique<double[]>(static_cast<std::size_t>(count));
  if (file->Read(samples.get(), static_cast<std::size_t>(bytes)) != bytes) return false;
  WavePoints = std::move(samples);
  NWavePoints = count;
  return true;
}

void VeStimSegment::DeleteList(VeStimSegment* head) {
  if (head == nullptr) return;
  // The predecessor lets go first, or its next would point to freed memory.
  if (head->prev != nullptr) head->prev->next = nullptr;
  while (head != nullptr) {
    VeStimSegment* following = head->Next();
    delete head;
    head = following;
  }
}

VeStimSegment* VeStimSegment::RemoveAt(VeStimSegment* head, int index) {
  ListObject* removed = nullptr;
  auto* newHead = static_cast<VeStimSegment*>(Unlink(head, index, &removed));
  delete static_cast<VeStimSegment*>(removed);
  return newHead;
}

VeStimSegment* VeStimSegment::CloneList(const VeStimSegment* head) {
  VeStimSegment* copyHead = nullptr;
  try {
    for (const VeStimSegment* s = head; s != nullptr; s = s->Next()) {
      // The unique_ptr frees a copy whose assignment throws; the catch frees the elements already
      // linked.
      auto copy = std::make_unique<VeStimSegment>();
      *copy = *s;
      copyHead = static_cast<VeStimSegment*>(Append(copyHead, copy.release()));
    }
  } catch (...) {
    DeleteList(copyHead);
    throw;
  }
  return copyHead;
}

bool VeStimSegment::WriteListOnFile(CFile* file, const VeStimSegment* head, int version) {
  for (const VeStimSegment* s = head; s != nullptr; s = s->Next())
    if (!s->WriteOnFile(file, version)) return false;
  return true;
}

VeStimSegment* VeStimSegment::ReadListFromFile(CFile* file, int count, int version) {
  VeStimSegment* head = nullptr;
  try {
    for (int k = 0; k < count; ++k) {
      auto segment = std::make_unique<VeStimSegment>();
      // The caller learns of an early stop only by comparing the list's length with count.
      if (!segment->ReadFromFile(file, version)) break;
      head = static_cast<VeStimSegment*>(Append(head, segment.release()));
    }
  } catch (...) {
    DeleteList(head);
    throw;
  }
  return head;
}
