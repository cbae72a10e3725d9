#pragma once

#include <string>
#include <vector>

#include "data/ExportBinary.h"
#include "data/LoadBudget.h"
#include "data/LoadProgress.h"
#include "data/NewDataFile.h"
#include "data/TextFile.h"

// One data-set file: the binary data files it lists, all of one format, and
// the condition number that the oocyte file gives it.
class DataSet {
 public:
  // Reads the names of the binary files from the list file (closing it),
  // each with the prefix when usePrefix is set, then loads every binary
  // file within the load's budget. False after a message naming the file
  // that failed; the data set is empty then. An empty list fails without a
  // message.
  bool ReadFromFile(TextFile list, bool usePrefix, const std::string& prefix, bool compress, double factor,
                    LoadProgress& progress, LoadBudget& budget);
  void Clear();
  // The largest absolute sample of its files, 0 when it has none.
  double GetMaxAbsValue() const;
  // File k of the format held.
  DataFile& File(int k);
  const DataFile& File(int k) const;

  int NFiles = 0;
  // Selects NewFiles over Files.
  bool NewData = false;
  // The names as opened, with the collection's prefix.
  std::vector<std::string> FileNames;
  // NFiles records of the format held, the other array empty; replaced by ReadFromFile.
  std::vector<ExportBinary> Files;
  std::vector<NewDataFile> NewFiles;
  // 0: the plain condition; any other number: the alternative parameters
  // and the weight Params::ScaleCond1 in the fit.
  int Condition = 0;

 private:
  bool LoadBinaryFile(int k, bool compress, double factor, LoadProgress& progress, LoadBudget& budget);
};
