#include "protocols/SaveReplacing.h"

#include <cstdio>

bool SaveFileReplacing(const std::string& path, const std::function<bool(CFile*)>& write) {
  const std::string temporary = path + ".saving~";
  CFile file;
  if (!file.Open(temporary, CFile::modeCreate)) return false;
  bool written = write(&file);
  written = file.Flush() && written;
  file.Close();
  if (!written || file.HasFailed() || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
