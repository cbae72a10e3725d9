/*
 * Splits one reading of the system clock into the calendar fields of a SYSTEMTIME, so seconds and
 * milliseconds belong to the same moment.
 */
#include "protocols/UtcTime.h"

#include <chrono>
#include <ctime>

SYSTEMTIME UtcTimeNow() {
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  SYSTEMTIME t;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  t.wYear = static_cast<std::uint16_t>(parts.tm_year + 1900);
  t.wMonth = static_cast<std::uint16_t>(parts.tm_mon + 1);
  t.wDayOfWeek = static_cast<std::uint16_t>(parts.tm_wday);
  t.wDay = static_cast<std::uint16_t>(parts.tm_mday);
  t.wHour = static_cast<std::uint16_t>(parts.tm_hour);
  t.wMinute = static_cast<std::uint16_t>(parts.tm_min);
  t.wSecond = static_cast<std::uint16_t>(parts.tm_sec);
  // A clock set before 1970 gives a negative remainder.
  t.wMilliseconds = static_cast<std::uint16_t>(milliseconds < 0 ? 0 : milliseconds);
  return t;
}
