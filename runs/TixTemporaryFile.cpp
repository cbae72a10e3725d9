/*
 * Keeps currents on disk between computing and reading them back. Create comes first, then the
 * Appends, then Rewind before the first Next, since writing and reading share one file position.
 * Append reports nothing itself; Rewind tells of a failed write.
 */
#include "runs/TixTemporaryFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <vector>

#include "core/util/Alert.h"
#include "platform/Services.h"

TixTemporaryFile::~TixTemporaryFile() {
  file_.Close();
  if (!path_.empty()) std::remove(path_.c_str());
}

bool TixTemporaryFile::Create() {
  assert(path_.empty());
  const std::string pattern = GetServices().TemporaryFolder() + "/TixTempOutXXXXXX.dat";
  // mkstemps replaces the X characters in place, so it needs a writable, zero-terminated copy; 4
  // is the length of ".dat".
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps creates the file exclusively under a name nobody else holds;
  // in a sticky temporary folder the name stays ours for the reopening.
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) {
    Alert("Cannot create a temporary file in " + GetServices().TemporaryFolder());
    return false;
  }
  close(fd);
  path_ = name.data();
  if (!file_.Open(path_, CFile::modeReadWrite)) {
    Alert("Cannot open the temporary file " + path_);
    std::remove(path_.c_str());
    // An empty path keeps the destructor from removing the file again.
    path_.clear();
    return false;
  }
  return true;
}

void TixTemporaryFile::Append(double current) { file_.Write(&current, sizeof current); }

bool TixTemporaryFile::Rewind() { return file_.Flush() && file_.Seek(0, CFile::begin) && !file_.HasFailed(); }

bool TixTemporaryFile::Next(double* current) { return file_.Read(current, sizeof *current) == sizeof *current; }
