/*
 * Turns a list of file names into loaded records of one binary format, chosen by NewData.
 * ReadFromFile collects the names, sizes the matching array and sends each record through
 * LoadBinaryFile to the shared ReadBinaryFile template; one file that fails empties the whole set.
 * File returns the common base of either format, so NewData must not change while files are held.
 */
#include "data/DataSet.h"

#include <algorithm>
#include <cassert>

#include "core/util/Alert.h"
#include "core/util/TextHelpers.h"
#include "core/util/TextScan.h"
#include "platform/Services.h"

namespace {
template <typename Record>
bool ReadBinaryFile(Record& record, const std::string& name, bool compress, double factor,
                    LoadProgress& progress, LoadBudget& budget) {
  CFile file;
  if (!file.Open(name, CFile::modeRead)) {
    Alert("Error opening file " + name);
    return false;
  }
  // The size is booked before any content is read, so a file refused by the budget costs no load.
  if (!budget.Book(name, file.GetLength())) {
    Alert("Error reading file " + name + ": the lists name the same data files more than " +
          IntToString(LoadBudget::MaxLoadsPerByte) + " times over");
    return false;
  }
  progress.Text(50, 80, "loading " + name + std::string(8, ' '));
  if (!record.ReadHeader(&file)) {
    Alert("Error reading header " + name);
    return false;
  }
  // Needs the NPoints that ReadHeader stored, and LoadSamples asserts the same condition. The
  // 33000 in the message repeats RowBufferSize as text, so the two must change together.
  if (!record.FitsRowBuffer(compress, factor)) {
    Alert("Error reading file " + name + ": a sweep to compress holds more than 33000 points");
    return false;
  }
  if (!record.LoadData(&file, compress, factor, progress)) {
    Alert("Error reading file " + name);
    return false;
  }
  return true;
}
}  // namespace

bool DataSet::ReadFromFile(TextFile list, bool usePrefix, const std::string& prefix, bool compress, double factor,
                           LoadProgress& progress, LoadBudget& budget) {
  const int count = CountTokens(list.get());
  // Comes before Clear, so an empty list leaves the files held so far in place.
  if (count < 1) return false;
  Clear();
  WaitCursor wait;
  std::string name;
  for (int k = 0; k < count && ScanString(name, list.get()); ++k) FileNames.push_back(usePrefix ? prefix + name : name);
  list.reset();
  // Taken from the names actually read, which can be fewer than count when a scan fails early.
  NFiles = static_cast<int>(FileNames.size());
  if (NewData)
    NewFiles.resize(static_cast<std::size_t>(NFiles));
  else
    Files.resize(static_cast<std::size_t>(NFiles));
  for (int k = 0; k < NFiles; ++k) {
    if (!LoadBinaryFile(k, compress, factor, progress, budget)) {
      Clear();
      return false;
    }
  }
  return true;
}

bool DataSet::LoadBinaryFile(int k, bool compress, double factor, LoadProgress& progress, LoadBudget& budget) {
  const std::string& name = FileNames[static_cast<std::size_t>(k)];
  if (NewData)
    return ReadBinaryFile(NewFiles[static_cast<std::size_t>(k)], name, compress, factor, progress, budget);
  return ReadBinaryFile(Files[static_cast<std::size_t>(k)], name, compress, factor, progress, budget);
}

void DataSet::Clear() {
  NFiles = 0;
  FileNames.clear();
  Files.clear();
  NewFiles.clear();
}

double DataSet::GetMaxAbsValue() const {
  double largest = 0.0;
  for (int k = 0; k < NFiles; ++k) largest = std::max(largest, File(k).GetMaxAbsValue());
  return largest;
}

DataFile& DataSet::File(int k) {
  assert(k >= 0 && k < NFiles);
  if (NewData) return NewFiles[static_cast<std::size_t>(k)];
  return Files[static_cast<std::size_t>(k)];
}

const DataFile& DataSet::File(int k) const {
  assert(k >= 0 && k < NFiles);
  if (NewData) return NewFiles[static_cast<std::size_t>(k)];
  return Files[static_cast<std::size_t>(k)];
}
