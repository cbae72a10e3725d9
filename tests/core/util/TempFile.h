/*
 * Gives a test its own file on disk: construction creates it, Write replaces the content, Read
 * returns it whole.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// A file in the temporary folder, removed at the end of the test.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes = "") {
    // The process id separates test processes running at the same time, the counter separates
    // objects within one process.
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("util_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                .string();
    Write(bytes);
  }
  ~TempFile() { std::filesystem::remove(path_); }
  // A copy would remove the path while the other object still uses it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }
  void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};
