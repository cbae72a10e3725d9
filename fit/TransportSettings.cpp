/*
 * Stores the fit settings as a plain sequence of values and reads them back. The fields carry no
 * names, so writer and reader must keep the same order and types. The measured data are not
 * stored, only the name of their file.
 */
#include "fit/TransportSettings.h"

#include <utility>

#include "core/util/RawFields.h"

void TransportSettings::WriteOnFile(CFile* f) const {
  WriteIntOnFile(MaxIter, f);
  WriteDoubleOnFile(StepSize, f);
  WriteDoubleOnFile(Spare, f);
  WriteIntOnFile(RandomOrientation, f);
  WriteStringOnFile(DataFileName, f);
  WriteIntOnFile(ErevVsEcl, f);
  WriteDoubleOnFile(ScaleErev, f);
}

namespace {
// Each field is assigned only when it came whole, so a field cut in the
// middle keeps its value.
bool Read(int* value, CFile* f) {
  int v = 0;
  if (!ReadIntFromFile(&v, f)) return false;
  *value = v;
  return true;
}
bool Read(double* value, CFile* f) {
  double v = 0.0;
  if (!ReadDoubleFromFile(&v, f)) return false;
  *value = v;
  return true;
}
bool Read(std::string* value, CFile* f) {
  std::string v;
  if (!ReadStringFromFile(v, f)) return false;
  *value = std::move(v);
  return true;
}
}  // namespace

int TransportSettings::ReadFromFile(CFile* f) {
  // The chain stops at the first incomplete field. A file that ends within StepSize yields a new
  // MaxIter, leaves all the other settings as they were and returns 0.
  return Read(&MaxIter, f) && Read(&StepSize, f) && Read(&Spare, f) && Read(&RandomOrientation, f) &&
                 Read(&DataFileName, f) && Read(&ErevVsEcl, f) && Read(&ScaleErev, f)
             ? 1
             : 0;
}
