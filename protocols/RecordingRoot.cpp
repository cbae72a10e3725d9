/*
 * Gathers series in an owned list, can bring one channel of them to a common scale, and writes the
 * list out as one data file. Appending hands a series over to the list, which the destructor
 * deletes. Rescaling changes the stored series in place, so it has to come before writing if the
 * file is to carry the common scale.
 */
#include "protocols/RecordingRoot.h"

#include <cassert>
#include <cmath>

#include "core/util/FileFields.h"
#include "core/util/RawFields.h"
#include "protocols/UtcTime.h"

namespace {
constexpr char kTag[] = "Vantrel";
}  // namespace

RecordingRoot::RecordingRoot() : Time(UtcTimeNow()) {}

RecordingRoot::~RecordingRoot() { VeSeries::DeleteList(Series); }

int RecordingRoot::AppendSeries(VeSeries* series) {
  Series = static_cast<VeSeries*>(ListObject::Append(Series, series));
  SeriesCount = ListObject::Count(Series);
  return 1;
}

bool RecordingRoot::EqualizeScale(int channel) {
  assert(channel >= 0 && channel < VeSeries::NCHANNELS);
  const int count = ListObject::Count(Series);
  if (count == 0) return false;
  if (count < 2) return true;
  const VeSeries* largest = nullptr;
  bool allEqual = true;
  for (const VeSeries* s = Series; s != nullptr; s = s->Next()) {
    if (s->ChannelCount <= channel) continue;
    const double magnitude = std::fabs(s->ChannelScale[channel]);
    if (largest == nullptr) {
      largest = s;
      continue;
    }
    // Scales of 2, -5 and 3 make -5 the largest and clear allEqual, so the series with 2 and 3 are
    // then rescaled to -5, sign included.
    const double best = std::fabs(largest->ChannelScale[channel]);
    if (magnitude != best) allEqual = false;
    if (magnitude > best) largest = s;
  }
  if (largest == nullptr) return false;
  if (allEqual) return true;
  const double M = largest->ChannelScale[channel];
  for (VeSeries* s = Series; s != nullptr; s = s->Next())
    if (s->ChannelCount > channel && std::fabs(s->ChannelScale[channel]) < std::fabs(M)) s->Rescale(channel, M);
  return true;
}

bool RecordingRoot::WriteOnFile(CFile* file, int version) {
  // The 7 letters go out without the terminating zero.
  WriteBytesOnFile(file, sizeof kTag - 1, kTag);
  WriteIntOnFile(version, file);
  WriteIntOnFile(Constant, file);
  // The count precedes the series in the file, so it must match the list even if Series was
  // changed without AppendSeries.
  SeriesCount = ListObject::Count(Series);
  WriteIntOnFile(SeriesCount, file);
  for (VeSeries* s = Series; s != nullptr; s = s->Next())
    if (!s->WriteOnFile(file, version)) return false;
  WriteSystemTimeOnFile(&Time, file);
  WriteStringOnFile(Text1, file);
  WriteStringOnFile(Text2, file);
  WriteIntOnFile(Word, file);
  for (int t : Table) WriteIntOnFile(t, file);
  return true;
}
