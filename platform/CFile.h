#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A random-access binary file on a std::FILE*. Every failed write or seek
// sets a sticky failure flag that the caller reads with HasFailed(), so no
// failed write goes unnoticed.
class CFile {
 public:
  enum OpenMode { modeRead, modeCreate, modeReadWrite };
  enum SeekPosition { begin, current, end };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeCreate creates or truncates the file for writing; modeReadWrite opens
  // an existing file for reading and writing.
  bool Open(const std::string& path, OpenMode mode);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& GetFilePath() const { return path_; }

  // Returns the number of bytes read; fewer than asked at the end of the file.
  std::size_t Read(void* buffer, std::size_t count);
  bool Write(const void* buffer, std::size_t count);
  bool Seek(std::int64_t offset, SeekPosition from);
  std::int64_t GetPosition() const;
  std::int64_t GetLength() const;
  // Bytes from the current position to the end of the file.
  std::int64_t BytesLeft() const;
  bool Flush();

  bool HasFailed() const { return failed_; }

 private:
  enum class Direction { none, reading, writing };
  // The C library needs a seek between reading and writing the same stream.
  void Turn(Direction direction);

  std::FILE* file_ = nullptr;
  Direction direction_ = Direction::none;
  std::string path_;
  bool failed_ = false;
};
