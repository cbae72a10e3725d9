#pragma once

#include <string>

#include "platform/CFile.h"

// The currents of a TixFile being written, kept as consecutive 8-byte
// doubles until their largest magnitude is known: a file of a unique name
// in the services' temporary folder, removed with the object.
class TixTemporaryFile {
 public:
  TixTemporaryFile() = default;
  ~TixTemporaryFile();
  TixTemporaryFile(const TixTemporaryFile&) = delete;
  TixTemporaryFile& operator=(const TixTemporaryFile&) = delete;

  // Creates the file; false after an Alert when it cannot be created.
  bool Create();
  void Append(double current);
  // Back to the first current for reading; false when a write failed.
  bool Rewind();
  // The next current; false at the end or after a failed read.
  bool Next(double* current);
  // Empty until Create succeeded and after the file is removed.
  const std::string& Path() const { return path_; }

 private:
  CFile file_;
  std::string path_;
};
