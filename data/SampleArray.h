#pragma once

#include <cstdint>
#include <memory>

// A growable array of signed 16-bit samples whose storage never shrinks.
struct SampleArray {
  // Capacity samples; the first Count are in use. Replaced by SetSize when it grows.
  std::unique_ptr<std::int16_t[]> Data;
  std::int32_t Count = 0;
  std::int32_t Capacity = 0;

  SampleArray() = default;
  SampleArray(const SampleArray& other) { *this = other; }
  // Takes the other's count and copies its samples element by element.
  SampleArray& operator=(const SampleArray& other);
  // Count becomes n; when n exceeds Capacity the storage grows to exactly n
  // samples, keeping the first Count old ones when keep is set.
  void SetSize(int n, bool keep);
  // Exchanges storage, count and capacity with the other array.
  void Swap(SampleArray& other) noexcept;
};
