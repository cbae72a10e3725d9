#pragma once

#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/LoadProgress.h"
#include "data/TextFile.h"

// One oocyte file: its data sets, each with a condition number, and the
// scale of the model's prediction to its data.
class Oocyte {
 public:
  // Reads pairs of a data-set file name (prefixed when usePrefix is set)
  // and a condition number from the list file (closing it) and loads each
  // data set. False when the list holds no pair, and after the message of a
  // failed data set; the oocyte is empty then.
  bool ReadFromFile(TextFile list, bool usePrefix, const std::string& prefix, bool compress, double factor,
                    LoadProgress& progress, LoadBudget& budget);
  void Clear();

  // Least-squares factor from the model's prediction to the oocyte's data;
  // written by every evaluation of the fit objective.
  double Scale = 0.0;
  // The largest absolute sample of all its data sets.
  double MaxAbsValue = 0.0;
  int NDataSets = 0;
  bool NewData = false;
  // NDataSets records, replaced by ReadFromFile.
  std::vector<DataSet> DataSets;
};
