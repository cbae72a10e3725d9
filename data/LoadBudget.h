#pragma once

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

// What one load of measured data may read into memory. Lists may name the
// same data file many times, and each naming loads it anew; so that a small
// collection cannot take memory out of all proportion to its files, the
// files loaded may add up to at most MaxLoadsPerByte times the size of the
// distinct files among them.
class LoadBudget {
 public:
  static constexpr int MaxLoadsPerByte = 32;

  // Books one more load of the data file at path, of size bytes; false when
  // the load would exceed the budget.
  bool Book(const std::string& path, std::int64_t size);

 private:
  // The distinct files by device and inode, whatever names reach them.
  std::set<std::pair<dev_t, ino_t>> files_;
  std::int64_t distinctBytes_ = 0;
  std::int64_t loadedBytes_ = 0;
};
