/*
 * Reads the header field by field, stopping at the first that fails, then passes the samples to
 * LoadSamples with the bin count of the new format. ReadHeader must run first, because it leaves
 * the file at the first sample.
 */
#include "data/NewDataFile.h"

#include "core/util/RawFields.h"
#include "data/SweepCompression.h"

bool NewDataFile::ReadHeader(CFile* file) {
  if (!ReadIntFromFile(&Kind, file) || Kind != 0) return false;
  if (!ReadSweepHeader(file) || !ReadDoubleFromFile(&Concentration, file)) return false;
  for (double& value : UnusedValues)
    if (!ReadDoubleFromFile(&value, file)) return false;
  // The range is tested only after the loop below, which reads all MaxSegments slots however many
  // are in use.
  if (!ReadIntFromFile(&NSegments, file)) return false;
  for (int k = 0; k < MaxSegments; ++k)
    if (!ReadDoubleFromFile(&V[k], file) || !ReadDoubleFromFile(&DV[k], file) || !ReadDoubleFromFile(&T[k], file) ||
        !ReadDoubleFromFile(&DT[k], file))
      return false;
  return NSegments >= 1 && NSegments <= MaxSegments;
}

bool NewDataFile::LoadData(CFile* file, bool compress, double factor, LoadProgress& progress) {
  return LoadSamples(file, compress, factor, CountNewDataBins, true, "loading binary data", progress);
}
