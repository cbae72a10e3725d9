#pragma once

#include <string>
#include <vector>

// The most recently opened or saved model files, newest first, kept in the
// profile under "Recent File List" as File1 .. File9.
class RecentFileList {
 public:
  static constexpr int Size = 9;

  // Reads the list from the profile.
  void ReadList();
  // Puts path first; an entry of the same file moves up instead of repeating.
  void Add(const std::string& path);
  void Remove(int index);

  const std::vector<std::string>& Files() const { return files_; }
  // The item text of entry index: its number as the access key, then the path.
  std::string MenuText(int index) const;

 private:
  void WriteList() const;

  // Newest first, at most Size entries; rewritten to the profile on every change.
  std::vector<std::string> files_;
};
