#pragma once

#include <cstddef>
#include <vector>

// An n x n matrix in one block, with the row pointers the engine's routines
// take; values, when given, fill it row by row.
template <typename T = double>
struct Square {
  explicit Square(int size, const std::vector<T>& values = {})
      : n(size), data(values.empty() ? std::vector<T>(static_cast<std::size_t>(size) * size) : values), rows(size) {
    for (int i = 0; i < n; ++i) rows[i] = data.data() + static_cast<std::size_t>(i) * n;
  }
  int n;
  std::vector<T> data;
  std::vector<T*> rows;
  T** operator()() { return rows.data(); }
  T* operator[](int i) { return rows[i]; }
};
