#pragma once

#include <cassert>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

// Vectors, matrices and 3-index tensors over explicit, inclusive index
// ranges (low..high; empty when high < low). Elements start value-initialised.
// A size that cannot be had throws std::bad_alloc. The arrays move but do not
// copy, so the row tables handed out by Rows() and Planes() stay valid as long
// as the array lives.

namespace numeric_arrays_detail {
inline std::size_t Extent(long low, long high) { return high < low ? 0 : static_cast<std::size_t>(high - low) + 1; }

// The element count a x b of elements of the given size, when it can be had.
inline std::size_t Product(std::size_t a, std::size_t b, std::size_t elementSize) {
  if (b != 0 && a > std::numeric_limits<std::size_t>::max() / 2 / elementSize / b) throw std::bad_alloc();
  return a * b;
}
}  // namespace numeric_arrays_detail

// One row of a matrix, indexed by the matrix's column range.
template <typename T>
class IndexedRow {
 public:
  IndexedRow(T* first, long low, long high) : first_(first), low_(low), high_(high) {}
  T& operator[](long i) const {
    assert(i >= low_ && i <= high_);
    return first_[i - low_];
  }
  // The element at the low index.
  T* Data() const { return first_; }

 private:
  T* first_;
  long low_;
  long high_;
};

template <typename T>
class NumVector {
 public:
  NumVector() = default;
  NumVector(long low, long high)
      : low_(low), high_(high), data_(numeric_arrays_detail::Product(numeric_arrays_detail::Extent(low, high), 1, sizeof(T))) {}
  NumVector(NumVector&&) noexcept = default;
  NumVector& operator=(NumVector&&) noexcept = default;
  NumVector(const NumVector&) = delete;
  NumVector& operator=(const NumVector&) = delete;

  T& operator[](long i) {
    assert(i >= low_ && i <= high_);
    return data_[static_cast<std::size_t>(i - low_)];
  }
  const T& operator[](long i) const {
    assert(i >= low_ && i <= high_);
    return data_[static_cast<std::size_t>(i - low_)];
  }
  // The element at the low index.
  T* Data() { return data_.data(); }
  const T* Data() const { return data_.data(); }
  long Low() const { return low_; }
  long High() const { return high_; }
  std::size_t Size() const { return data_.size(); }

 private:
  long low_ = 0;
  long high_ = -1;
  std::vector<T> data_;
};

template <typename T>
class NumMatrix {
 public:
  NumMatrix() = default;
  NumMatrix(long rowLow, long rowHigh, long colLow, long colHigh)
      : rowLow_(rowLow), rowHigh_(rowHigh), colLow_(colLow), colHigh_(colHigh) {
    using namespace numeric_arrays_detail;
    const std::size_t rows = Extent(rowLow, rowHigh);
    const std::size_t cols = Extent(colLow, colHigh);
    data_.resize(Product(rows, cols, sizeof(T)));
    rows_.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) rows_[r] = data_.data() + r * cols;
  }
  NumMatrix(NumMatrix&&) noexcept = default;
  NumMatrix& operator=(NumMatrix&&) noexcept = default;
  NumMatrix(const NumMatrix&) = delete;
  NumMatrix& operator=(const NumMatrix&) = delete;

  IndexedRow<T> operator[](long r) {
    assert(r >= rowLow_ && r <= rowHigh_);
    return {rows_[static_cast<std::size_t>(r - rowLow_)], colLow_, colHigh_};
  }
  IndexedRow<const T> operator[](long r) const {
    assert(r >= rowLow_ && r <= rowHigh_);
    return {rows_[static_cast<std::size_t>(r - rowLow_)], colLow_, colHigh_};
  }
  // Row pointers, each to the row's element at the low column: the T** of
  // code that indexes from 0.
  T** Rows() { return rows_.data(); }
  long RowLow() const { return rowLow_; }
  long RowHigh() const { return rowHigh_; }
  long ColLow() const { return colLow_; }
  long ColHigh() const { return colHigh_; }

 private:
  long rowLow_ = 0;
  long rowHigh_ = -1;
  long colLow_ = 0;
  long colHigh_ = -1;
  std::vector<T> data_;
  std::vector<T*> rows_;
};

// One plane of a tensor: a matrix view over the tensor's second and third
// index ranges.
template <typename T>
class IndexedPlane {
 public:
  IndexedPlane(T** rows, long rowLow, long rowHigh, long colLow, long colHigh)
      : rows_(rows), rowLow_(rowLow), rowHigh_(rowHigh), colLow_(colLow), colHigh_(colHigh) {}
  IndexedRow<T> operator[](long r) const {
    assert(r >= rowLow_ && r <= rowHigh_);
    return {rows_[r - rowLow_], colLow_, colHigh_};
  }

 private:
  T** rows_;
  long rowLow_;
  long rowHigh_;
  long colLow_;
  long colHigh_;
};

template <typename T>
class NumTensor3 {
 public:
  NumTensor3() = default;
  NumTensor3(long iLow, long iHigh, long jLow, long jHigh, long kLow, long kHigh)
      : iLow_(iLow), iHigh_(iHigh), jLow_(jLow), jHigh_(jHigh), kLow_(kLow), kHigh_(kHigh) {
    using namespace numeric_arrays_detail;
    const std::size_t ni = Extent(iLow, iHigh);
    const std::size_t nj = Extent(jLow, jHigh);
    const std::size_t nk = Extent(kLow, kHigh);
    data_.resize(Product(Product(ni, nj, sizeof(T*)), nk, sizeof(T)));
    rows_.resize(ni * nj);
    planes_.resize(ni);
    for (std::size_t r = 0; r < ni * nj; ++r) rows_[r] = data_.data() + r * nk;
    for (std::size_t p = 0; p < ni; ++p) planes_[p] = rows_.data() + p * nj;
  }
  NumTensor3(NumTensor3&&) noexcept = default;
  NumTensor3& operator=(NumTensor3&&) noexcept = default;
  NumTensor3(const NumTensor3&) = delete;
  NumTensor3& operator=(const NumTensor3&) = delete;

  IndexedPlane<T> operator[](long i) {
    assert(i >= iLow_ && i <= iHigh_);
    return {planes_[static_cast<std::size_t>(i - iLow_)], jLow_, jHigh_, kLow_, kHigh_};
  }
  // Plane pointers to row pointers, each at the low index of its range: the
  // T*** of code that indexes from 0.
  T*** Planes() { return planes_.data(); }

 private:
  long iLow_ = 0;
  long iHigh_ = -1;
  long jLow_ = 0;
  long jHigh_ = -1;
  long kLow_ = 0;
  long kHigh_ = -1;
  std::vector<T> data_;
  std::vector<T*> rows_;
  std::vector<T**> planes_;
};

// A matrix of doubles over the given row and column ranges, and its release.
inline NumMatrix<double> dmatrix(long nrl, long nrh, long ncl, long nch) { return {nrl, nrh, ncl, nch}; }
inline void free_dmatrix(NumMatrix<double>& m) { m = NumMatrix<double>(); }
