#pragma once

#include <string>
#include <vector>

#include "data/LoadProgress.h"
#include "data/Oocyte.h"
#include "data/TextFile.h"

// The measured data of one load: the oocytes of a collection file, each
// with its data sets of binary data files of one format. A successful load
// replaces the whole content.
class MeasuredData {
 public:
  // Asks for the collection file (initial name "*.all") and loads it,
  // compressed by factor; newData selects the format. False on Cancel (the
  // data unchanged) and when the load failed.
  bool ChooseAndReadFile(double factor, bool newData, LoadProgress& progress);
  // Loads the collection from the open list file (closing it). Its first
  // token is the first oocyte file when a regular file of that name can be
  // read, else a folder put before every name below it. False, with the data
  // unchanged, when the list holds no oocyte; false with the data cleared
  // after the message of any failure below it.
  bool ReadFromFile(TextFile list, bool compress, double factor, bool newData, LoadProgress& progress);
  void Clear();

  int NOocytes = 0;
  // The format of the data held.
  bool NewData = false;
  // NOocytes records, replaced by ReadFromFile.
  std::vector<Oocyte> Oocytes;
  // The last chosen collection file, without its folder.
  std::string FileName;
};
