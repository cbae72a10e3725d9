/*
 * Builds small recordings with known contents for tests, and copies samples back out for
 * comparison. SeriesOf builds its sweeps through SweepOf, and both use the same fixed time, so
 * results do not depend on the clock.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/util/SystemTime.h"
#include "protocols/RecordingRoot.h"

// A fixed time stamp: Tuesday 5 March 2024, 14:07:09.123.
inline SYSTEMTIME FixedTime() {
  SYSTEMTIME t;
  t.wYear = 2024;
  t.wMonth = 3;
  // Days count from Sunday as 0, so 2 is Tuesday.
  t.wDayOfWeek = 2;
  t.wDay = 5;
  t.wHour = 14;
  t.wMinute = 7;
  t.wSecond = 9;
  t.wMilliseconds = 123;
  return t;
}

// A sweep of one trace holding the samples (and leak samples when given).
inline Sweep* SweepOf(int number, std::initializer_list<std::int16_t> samples,
                      std::initializer_list<std::int16_t> leaks = {}) {
  auto* s = new Sweep;
  s->Time = FixedTime();
  s->SweepNumber = s->SweepNumber2 = number;
  // AllocateTrace is given no length, so Points has to be set before it.
  s->Points = static_cast<int>(samples.size());
  s->LeakFlag = leaks.size() > 0 ? 1 : 0;
  s->AllocateTrace(0, s->LeakFlag != 0);
  int j = 0;
  for (std::int16_t v : samples) s->Data[0][j++] = v;
  j = 0;
  for (std::int16_t v : leaks) s->LeakData[0][j++] = v;
  return s;
}

// A series of the given scale whose sweeps hold the sample rows.
inline VeSeries* SeriesOf(double scale, const std::vector<std::vector<std::int16_t>>& rows) {
  auto* series = new VeSeries;
  series->Time = FixedTime();
  series->ChannelScale[0] = scale;
  int number = 1;
  for (const auto& row : rows) {
    // The sweep starts empty and is allocated again once Points matches the row. Sweep numbers
    // count from 1.
    Sweep* s = SweepOf(number++, {});
    s->Points = static_cast<int>(row.size());
    s->AllocateTrace(0, false);
    for (std::size_t j = 0; j < row.size(); ++j) s->Data[0][j] = row[j];
    series->AppendSweep(s);
  }
  return series;
}

// Copies Points values from the first trace. Ask for leak samples only if the sweep was built with
// them.
inline std::vector<std::int16_t> Samples(const Sweep& s, bool leak = false) {
  const std::int16_t* data = leak ? s.LeakData[0].get() : s.Data[0].get();
  return {data, data + s.Points};
}
