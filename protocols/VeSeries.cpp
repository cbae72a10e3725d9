/*
 * Holds the sweeps of one executed stimulation and turns their currents into 16-bit samples with
 * one scale per channel. Sweeps are appended first, with their sample storage allocated;
 * StoreCurrents then fills channel 0 and sets its scale. Rescale can later move a channel to
 * another scale, and WriteOnFile stores the whole as one record. A sample times its ChannelScale
 * gives the current in A, so the two must change together. The series owns its sweeps.
 */
#include "protocols/VeSeries.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/util/Alert.h"
#include "core/util/FileFields.h"
#include "core/util/RawFields.h"
#include "protocols/RecordList.h"
#include "protocols/UtcTime.h"

namespace {
constexpr double kSmallestMagnitude = 1e-200;

// Values that are not finite are passed over; a single infinity would otherwise turn every finite
// sample into 0.
void WidenMagnitude(const double* values, int count, double* M) {
  for (int j = 0; j < count; ++j)
    if (std::isfinite(values[j])) *M = std::max(*M, std::fabs(values[j]));
}

void StoreSamples(const double* values, int count, double S, std::int16_t* samples) {
  for (int j = 0; j < count; ++j)
    samples[j] = std::isfinite(values[j]) ? static_cast<std::int16_t>(std::trunc(values[j] * S)) : 0;
}

int RowOf(const Sweep* s, [[maybe_unused]] int rows) {
  assert(s->SweepNumber >= 1 && s->SweepNumber <= rows);
  return s->SweepNumber - 1;
}

void RescaleSamples(std::int16_t* samples, int count, double factor) {
  for (int j = 0; j < count; ++j) samples[j] = static_cast<std::int16_t>(std::trunc(samples[j] * factor));
}
}  // namespace

VeSeries::VeSeries() : Time(UtcTimeNow()) {}

VeSeries::~VeSeries() {
  Sweep::DeleteList(Sweeps);
  GapFreeParams::DeleteList(GapFreeList);
}

int VeSeries::AppendSweep(Sweep* sweep) {
  Sweeps = static_cast<Sweep*>(ListObject::Append(Sweeps, sweep));
  SweepCount = ListObject::Count(Sweeps);
  return 1;
}

void VeSeries::StoreCurrents(const double* const* currents, const double* const* leaks, int rows) {
  auto row = [rows](const Sweep* s) { return RowOf(s, rows); };
  // The tiny start value keeps the division by M defined when all currents are 0.
  double M = kSmallestMagnitude;
  for (const Sweep* s = Sweeps; s != nullptr; s = s->Next()) {
    WidenMagnitude(currents[row(s)], s->Points, &M);
    if (leaks != nullptr && s->LeakFlag) WidenMagnitude(leaks[row(s)], s->Points, &M);
  }
  // With a largest magnitude of 400 pA, S is 20 units per pA and the scale 5e-14 A; 123.46 pA is
  // stored as 2469. Currents and leaks share this scale.
  const double S = FullScale / M;
  ChannelScale[0] = 1e-12 / S;
  for (Sweep* s = Sweeps; s != nullptr; s = s->Next()) {
    if (s->Data[0]) StoreSamples(currents[row(s)], s->Points, S, s->Data[0].get());
    if (leaks != nullptr && s->LeakFlag && s->LeakData[0])
      StoreSamples(leaks[row(s)], s->Points, S, s->LeakData[0].get());
  }
}

void VeSeries::Rescale(int channel, double newScale) {
  assert(channel >= 0 && channel < NCHANNELS);
  // From 5e-14 to 1e-13 the factor is 0.5, and 2469 becomes 1234. newScale must not be 0, and the
  // products must fit into 16 bits.
  const double factor = ChannelScale[channel] / newScale;
  for (Sweep* s = Sweeps; s != nullptr; s = s->Next()) {
    if (s->Data[channel]) RescaleSamples(s->Data[channel].get(), s->Points, factor);
    if (s->LeakFlag && s->LeakData[channel]) RescaleSamples(s->LeakData[channel].get(), s->Points, factor);
  }
  ChannelScale[channel] = newScale;
}

bool VeSeries::WriteOnFile(CFile* file, int version) {
  if (version > 1) {
    WriteIntOnFile(GapFree, file);
    if (GapFree == 1) {
      WriteIntOnFile(ListObject::Count(GapFreeList), file);
      GapFreeParams::WriteListOnFile(file, GapFreeList);
    }
  }
  // The count goes ahead of the sweep records, so it is taken afresh from the list.
  SweepCount = ListObject::Count(Sweeps);
  WriteIntOnFile(ChannelCount, file);
  WriteIntOnFile(SweepCount, file);
  for (const Sweep* s = Sweeps; s != nullptr; s = s->Next())
    if (!s->WriteOnFile(file, version)) return false;
  if (Stimulation) {
    WriteIntOnFile(1, file);
    Stimulation->WriteOnFile(file, version);
  } else {
    // A missing stimulation is reported and marked by 0, but does not fail the record.
    Alert("stim not present");
    WriteIntOnFile(0, file);
  }
  WriteSystemTimeOnFile(&Time, file);
  for (double n : Numbers) WriteDoubleOnFile(n, file);
  // The rows are interleaved: byte k of row 0, then byte k of row 1.
  for (int k = 0; k < NBYTES; ++k) {
    const std::uint8_t pair[2] = {ByteRows[0][k], ByteRows[1][k]};
    WriteBytesOnFile(file, 2, pair);
  }
  for (int k = 0; k < 2; ++k) {
    const std::uint8_t pair[2] = {BytePairs[0][k], BytePairs[1][k]};
    WriteBytesOnFile(file, 2, pair);
  }
  for (double scale : ChannelScale) WriteDoubleOnFile(scale, file);
  WriteIntOnFile(Word1, file);
  WriteIntOnFile(RecordedWord, file);
  WriteStringOnFile(Comment, file);
  WriteIntOnFile(Word2, file);
  for (int t : Table) WriteIntOnFile(t, file);
  return true;
}

void VeSeries::DeleteList(VeSeries* head) { DeleteRecordList(head); }
