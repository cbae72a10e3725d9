/*
 * Loads a collection in two passes over its list file. The first token decides whether the names
 * carry a folder prefix, a count of all tokens fixes the number of oocytes, and the rewound list
 * is then read again, one name per oocyte. Each oocyte loads its own list in turn, and one
 * LoadBudget is shared by the whole load. The old content goes only once the list is known to name
 * an oocyte; a failure after that leaves the data empty.
 */
#include "data/MeasuredData.h"

#include <filesystem>
#include <system_error>

#include "core/util/Alert.h"
#include "core/util/TextScan.h"
#include "platform/Services.h"

namespace {
// A folder also opens for reading here, so only a regular file counts.
bool IsReadableFile(const std::string& name) {
  // With an error_code, a name that cannot be examined counts as no file instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(name, error) && OpenTextFile(name) != nullptr;
}

std::string AsFolderPrefix(std::string token) {
  if (token.empty() || token.back() != '/') token += '/';
  return token;
}
}  // namespace

bool MeasuredData::ChooseAndReadFile(double factor, bool newData, LoadProgress& progress) {
  FileDialogRequest request;
  request.initialName = "*.all";
  const std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return false;
  FileName = std::filesystem::path(*path).filename().string();
  TextFile list = OpenTextFile(*path);
  if (!list) {
    Alert("Could not open file " + *path);
    return false;
  }
  return ReadFromFile(std::move(list), true, factor, newData, progress);
}

bool MeasuredData::ReadFromFile(TextFile list, bool compress, double factor, bool newData, LoadProgress& progress) {
  std::string first;
  if (!ScanString(first, list.get())) return false;
  const bool usePrefix = !IsReadableFile(first);
  const std::string prefix = usePrefix ? AsFolderPrefix(first) : std::string();
  // The count covers the folder token too, so it is taken off: "dir a b" gives 3 - 1 = 2 oocytes,
  // while "dir" alone gives 0 and fails with the old data still in place.
  const int count = CountTokens(list.get()) - (usePrefix ? 1 : 0);
  if (count < 1) return false;
  Clear();
  NewData = newData;
  Oocytes.resize(static_cast<std::size_t>(count));
  NOocytes = count;
  for (Oocyte& oocyte : Oocytes) oocyte.NewData = newData;
  WaitCursor wait;
  LoadBudget budget;
  std::string name;
  // CountTokens has rewound the list, so the folder token must be read past before the first
  // oocyte name.
  if (usePrefix) ScanString(name, list.get());
  for (Oocyte& oocyte : Oocytes) {
    ScanString(name, list.get());
    name = prefix + name;
    TextFile oocyteFile = OpenTextFile(name);
    // Every oocyte must hold data, so a missing one fails the whole load.
    if (!oocyteFile) {
      Alert("Could not open data-set file " + name);
      Clear();
      return false;
    }
    if (!oocyte.ReadFromFile(std::move(oocyteFile), usePrefix, prefix, compress, factor, progress, budget)) {
      Clear();
      return false;
    }
  }
  return true;
}

void MeasuredData::Clear() {
  NOocytes = 0;
  Oocytes.clear();
}
