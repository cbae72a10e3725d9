/*
 * Keeps the list in memory and mirrors it to the profile: ReadList fills it once, and Add and
 * Remove rewrite all entries after a change.
 */
#include "app/RecentFileList.h"

#include <algorithm>

#include "platform/Services.h"

namespace {
constexpr const char* kSection = "Recent File List";

std::string Entry(int index) { return "File" + std::to_string(index + 1); }

// Ampersands stand for themselves in a menu item only when doubled.
std::string MenuEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += '&';
    escaped += c;
  }
  return escaped;
}
}  // namespace

void RecentFileList::ReadList() {
  files_.clear();
  for (int k = 0; k < Size; ++k) {
    std::string path = GetServices().ProfileString(kSection, Entry(k), "");
    // Blanks and repeats are skipped, so stored entries a, blank, a, b load as a, b.
    if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end()) files_.push_back(path);
  }
}

void RecentFileList::Add(const std::string& path) {
  std::erase(files_, path);
  files_.insert(files_.begin(), path);
  if (files_.size() > Size) files_.resize(Size);
  WriteList();
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  files_.erase(files_.begin() + index);
  WriteList();
}

std::string RecentFileList::MenuText(int index) const {
  // Entry 0 with path "R&D/a.mod" gives "&1 R&&D/a.mod"; at() throws for an index outside the
  // list.
  return "&" + std::to_string(index + 1) + " " + MenuEscaped(files_.at(static_cast<std::size_t>(index)));
}

void RecentFileList::WriteList() const {
  // Slots past the end are written as empty strings, otherwise a removed entry would come back at
  // the next ReadList.
  for (int k = 0; k < Size; ++k)
    GetServices().WriteProfileString(kSection, Entry(k), k < static_cast<int>(files_.size()) ? files_[k] : "");
}
