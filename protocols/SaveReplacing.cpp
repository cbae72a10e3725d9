#include "protocols/SaveReplacing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// The file that a save to path replaces: path itself, or the file its chain
// of symbolic links names, so that the links stay links.
fs::path SaveTarget(const fs::path& path) {
  fs::path target = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) break;
    const fs::path link = fs::read_symlink(target, error);
    if (error) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

// A file without any write permission bit is read-only even to a user whom
// the system would let write it.
bool MayReplace(const std::string& target, const struct stat& old) {
  return (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(target.c_str(), W_OK) == 0;
}
}  // namespace

bool SaveFileReplacing(const std::string& path, const std::function<bool(CFile*)>& write) {
  const std::string target = SaveTarget(path).string();
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists ? !MayReplace(target, old) : errno != ENOENT) return false;
  const std::string temporary = target + ".saving~";
  CFile file;
  if (!file.Open(temporary, CFile::modeCreate)) return false;
  bool written = write(&file);
  written = file.Flush() && written;
  file.Close();
  if (written && exists) written = ::chmod(temporary.c_str(), old.st_mode & 07777) == 0;
  if (!written || file.HasFailed() || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
