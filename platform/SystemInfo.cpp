/*
 * Asks the environment and the operating system for the temporary folder, the memory size and a
 * steady clock.
 */
#include "platform/SystemInfo.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

std::string SystemTemporaryFolder() {
  for (const char* name : {"TEMP", "TMPDIR"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, and TEMP wins over TMPDIR.
    if (value != nullptr && *value != '\0') return value;
  }
  std::error_code error;
  std::filesystem::path path = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : path.string();
}

std::uint64_t SystemPhysicalMemoryBytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf reports failure as -1; callers get 0 for an unknown size.
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

double SystemMonotonicSeconds() {
  using namespace std::chrono;
  // The clock's starting point is arbitrary, so only differences between two readings mean
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
