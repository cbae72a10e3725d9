/*
 * Holds the samples of one sweep and writes them to a data file behind their header fields. Points
 * sets the length of the trace buffers: AllocateTrace sizes them by it and WriteOnFile reads that
 * many samples back, so it must be set before allocating and kept until writing.
 */
#include "protocols/Sweep.h"

#include <cassert>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/FileFields.h"
#include "core/util/RawFields.h"
#include "protocols/RecordList.h"
#include "protocols/UtcTime.h"

namespace {
// The samples as little-endian 16-bit words.
void WriteSamplesOnFile(const std::int16_t* samples, int count, CFile* file) {
  std::vector<unsigned char> bytes(2 * static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    // The unsigned word keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE, FF.
    const auto word = static_cast<std::uint16_t>(samples[j]);
    bytes[2 * j] = static_cast<unsigned char>(word & 0xff);
    bytes[2 * j + 1] = static_cast<unsigned char>(word >> 8);
  }
  WriteBytesOnFile(file, bytes.size(), bytes.data());
}
}  // namespace

Sweep::Sweep() : Time(UtcTimeNow()) {}

Sweep::~Sweep() { GapFreeParams::DeleteList(GapFreeList); }

void Sweep::AllocateTrace(int trace, bool leak) {
  assert(trace >= 0 && trace < NTRACES && Points >= 0);
  // The new samples start at zero and replace an earlier buffer of the trace.
  Data[trace] = std::make_unique<std::int16_t[]>(Points);
  if (leak) LeakData[trace] = std::make_unique<std::int16_t[]>(Points);
}

bool Sweep::WriteOnFile(CFile* file, int version) const {
  assert(TraceCount >= 0 && TraceCount <= NTRACES && Points >= 0);
  // The samples are 16-bit words whatever the count says.
  assert(BytesPerPoint == 2);
  // Versions from 2 on leave the gap-free fields out; below that, the count and the list follow
  // only when GapFree is 1.
  if (version < 2) {
    WriteIntOnFile(GapFree, file);
    if (GapFree == 1) {
      WriteIntOnFile(ListObject::Count(GapFreeList), file);
      GapFreeParams::WriteListOnFile(file, GapFreeList);
    }
  }
  WriteSystemTimeOnFile(&Time, file);
  WriteIntOnFile(SweepNumber, file);
  WriteIntOnFile(SweepNumber2, file);
  WriteIntOnFile(Word, file);
  WriteIntOnFile(LeakFlag, file);
  WriteStringOnFile(Text, file);
  WriteIntOnFile(Points, file);
  WriteIntOnFile(BytesPerPoint, file);
  for (double n : Numbers) WriteDoubleOnFile(n, file);
  for (int w : Words) WriteIntOnFile(w, file);
  WriteDoubleOnFile(Number, file);
  for (int t : Table) WriteIntOnFile(t, file);
  for (int trace = 0; trace < TraceCount; ++trace) {
    if (!Data[trace]) {
      Alert(" data pointer not valid");
      return false;
    }
    WriteSamplesOnFile(Data[trace].get(), Points, file);
    // With LeakFlag set, two traces are written as samples 0, leak 0, samples 1, leak 1.
    if (!LeakFlag) continue;
    if (!LeakData[trace]) {
      Alert("P4 pointer not valid");
      return false;
    }
    WriteSamplesOnFile(LeakData[trace].get(), Points, file);
  }
  return true;
}

void Sweep::DeleteList(Sweep* head) { DeleteRecordList(head); }
