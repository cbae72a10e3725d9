#include "data/LoadBudget.h"

#include <sys/stat.h>

bool LoadBudget::Book(const std::string& path, std::int64_t size) {
  struct stat st {};
  // A file that cannot be identified counts as a new one.
  if (::stat(path.c_str(), &st) != 0 || files_.insert({st.st_dev, st.st_ino}).second) distinctBytes_ += size;
  loadedBytes_ += size;
  return loadedBytes_ <= MaxLoadsPerByte * distinctBytes_;
}
