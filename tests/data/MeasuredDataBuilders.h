#pragma once

#include <string>
#include <utility>

#include "data/MeasuredData.h"

// Measured data built in memory, as the loaders leave them.

// An exported-binary file of n sweeps of m points, all samples 0.
inline ExportBinary MakeExportBinary(int type, int n, int m = 1) {
  ExportBinary file;
  file.Type = type;
  file.NTraces = n;
  file.NPoints = m;
  file.SampleInterval = 1e-3;
  file.VH = -80.0;
  file.Data = dmatrix(0, n - 1, 0, m - 1);
  file.Fit = dmatrix(0, n - 1, 0, m - 1);
  for (auto& index : file.CondIndex) index.assign(static_cast<std::size_t>(n), 0);
  return file;
}

// Appends a data set of the given condition holding the file, to oocyte o
// (appended when o is the number of oocytes).
inline DataSet& AddDataSet(MeasuredData& data, int o, int condition, ExportBinary file,
                           const std::string& name = "file.bin") {
  if (o == data.NOocytes) {
    data.Oocytes.emplace_back();
    ++data.NOocytes;
  }
  Oocyte& oocyte = data.Oocytes[static_cast<std::size_t>(o)];
  DataSet& set = oocyte.DataSets.emplace_back();
  ++oocyte.NDataSets;
  set.Condition = condition;
  set.FileNames.push_back(name);
  set.Files.push_back(std::move(file));
  set.NFiles = 1;
  return set;
}

// Appends one more file to the data set.
inline void AddFile(DataSet& set, ExportBinary file, const std::string& name = "file.bin") {
  set.FileNames.push_back(name);
  set.Files.push_back(std::move(file));
  ++set.NFiles;
}
