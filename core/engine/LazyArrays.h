#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

// Vectors and matrices sized for n states whose storage is taken only on the
// first access, so that sizing a solver for many states reserves nothing up
// front. Storage starts zeroed. Resizing releases the storage.
template <typename T>
class LazyVector {
 public:
  void Resize(int size) {
    assert(size >= 0);
    data_.reset();
    size_ = size;
  }
  void Release() { data_.reset(); }
  bool IsAllocated() const { return data_ != nullptr; }
  int Size() const { return size_; }

  T* Data() {
    if (!data_ && size_ > 0) data_.reset(new T[static_cast<std::size_t>(size_)]());
    return data_.get();
  }
  operator T*() { return Data(); }
  T& operator[](int i) {
    assert(i >= 0 && i < size_);
    return Data()[i];
  }

 private:
  std::unique_ptr<T[]> data_;
  int size_ = 0;
};

template <typename T>
class LazyMatrix {
 public:
  void Resize(int size) {
    assert(size >= 0);
    Release();
    size_ = size;
  }
  void Release() {
    rows_.reset();
    data_.reset();
  }
  bool IsAllocated() const { return rows_ != nullptr; }
  int Size() const { return size_; }

  T** Rows() {
    if (!rows_ && size_ > 0) {
      const std::size_t n = static_cast<std::size_t>(size_);
      data_.reset(new T[n * n]());
      rows_.reset(new T*[n]);
      for (std::size_t i = 0; i < n; ++i) rows_[i] = data_.get() + i * n;
    }
    return rows_.get();
  }
  operator T**() { return Rows(); }
  T* operator[](int i) {
    assert(i >= 0 && i < size_);
    return Rows()[i];
  }

 private:
  std::unique_ptr<T[]> data_;
  std::unique_ptr<T*[]> rows_;
  int size_ = 0;
};
