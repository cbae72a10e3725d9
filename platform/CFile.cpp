/*
 * Wraps buffered C stream input and output. Read and Write go through Turn, which repositions the
 * stream when the direction changes, while Seek resets that direction. Write, Seek and Flush also
 * count a call on a closed file as a failure; Read just returns 0 there.
 */
#include "platform/CFile.h"

CFile::~CFile() { Close(); }

bool CFile::Open(const std::string& path, OpenMode mode) {
  Close();
  const char* how = mode == modeRead ? "rb" : mode == modeCreate ? "wb" : "r+b";
  file_ = std::fopen(path.c_str(), how);
  failed_ = false;
  direction_ = Direction::none;
  if (file_ == nullptr) return false;
  // Set only on success, so after a failed open the path still names the last file that did open.
  path_ = path;
  return true;
}

void CFile::Close() {
  if (file_ == nullptr) return;
  // fclose writes out what is still buffered, so a write error may show up only here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  Turn(Direction::reading);
  return std::fread(buffer, 1, count, file_);
}

bool CFile::Write(const void* buffer, std::size_t count) {
  if (file_ == nullptr) {
    failed_ = true;
    return false;
  }
  Turn(Direction::writing);
  if (count != 0 && std::fwrite(buffer, 1, count, file_) != count) {
    failed_ = true;
    return false;
  }
  return true;
}

bool CFile::Seek(std::int64_t offset, SeekPosition from) {
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  if (file_ == nullptr || std::fseek(file_, static_cast<long>(offset), whence) != 0) {
    failed_ = true;
    return false;
  }
  // The seek itself permits either direction next, so Turn need not add another.
  direction_ = Direction::none;
  return true;
}

std::int64_t CFile::GetPosition() const { return file_ == nullptr ? -1 : std::ftell(file_); }

std::int64_t CFile::GetLength() const {
  if (file_ == nullptr) return 0;
  long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return 0;
  long length = std::ftell(file_);
  // Measuring moved the stream to its end; this puts the caller's position back.
  std::fseek(file_, here, SEEK_SET);
  return length < 0 ? 0 : length;
}

std::int64_t CFile::BytesLeft() const {
  if (file_ == nullptr) return 0;
  std::int64_t left = GetLength() - GetPosition();
  // A seek may go past the end: position 120 in a 100-byte file gives 0, not -20.
  return left < 0 ? 0 : left;
}

bool CFile::Flush() {
  if (file_ == nullptr || std::fflush(file_) != 0) {
    failed_ = true;
    return false;
  }
  return true;
}

void CFile::Turn(Direction direction) {
  if (direction_ != Direction::none && direction_ != direction) std::fseek(file_, 0, SEEK_CUR);
  direction_ = direction;
}
