/*
 * Loads an oocyte in two passes over its list: CountPairs sizes the records, then each pair is
 * read again and its data set loaded at once. A data set that fails empties the whole oocyte, so
 * no partly loaded one is left behind.
 */
#include "data/Oocyte.h"

#include <algorithm>

#include "core/util/Alert.h"
#include "core/util/TextScan.h"
#include "platform/Services.h"

namespace {
// Pairs of a name and an integer from the start of the file, until one of
// them cannot be read; the file is rewound afterwards.
int CountPairs(std::FILE* f) {
  // A name without its number ends the count: "a 0 b 1 c" gives 2, and the loading loop then never
  // reaches c.
  std::rewind(f);
  int count = 0;
  std::string name;
  int condition = 0;
  while (ScanString(name, f) && ScanInt(&condition, f)) ++count;
  std::rewind(f);
  return count;
}
}  // namespace

bool Oocyte::ReadFromFile(TextFile list, bool usePrefix, const std::string& prefix, bool compress, double factor,
                          LoadProgress& progress, LoadBudget& budget) {
  const int count = CountPairs(list.get());
  if (count < 1) return false;
  Clear();
  DataSets.resize(static_cast<std::size_t>(count));
  NDataSets = count;
  // The records are fresh from resize, so each needs the oocyte's format before it reads its
  // files.
  for (DataSet& set : DataSets) set.NewData = NewData;
  WaitCursor wait;
  MaxAbsValue = 0.0;
  for (DataSet& set : DataSets) {
    std::string name;
    ScanString(name, list.get());
    ScanInt(&set.Condition, list.get());
    if (usePrefix) name = prefix + name;
    TextFile setFile = OpenTextFile(name);
    if (!setFile) {
      Alert("Could not open data-set file " + name);
      Clear();
      return false;
    }
    if (!set.ReadFromFile(std::move(setFile), usePrefix, prefix, compress, factor, progress, budget)) {
      Clear();
      return false;
    }
    // The fit divides the oocyte's squared error by the square of this maximum, so it has to cover
    // every data set.
    MaxAbsValue = std::max(MaxAbsValue, set.GetMaxAbsValue());
  }
  return true;
}

void Oocyte::Clear() {
  NDataSets = 0;
  DataSets.clear();
  MaxAbsValue = 0.0;
}
