/*
 * Reads the part of a binary data file that both formats share and keeps its sweeps either as
 * stored or averaged into bins. ReadSweepHeader must run first, since LoadSamples sizes its
 * matrices and reads by the counts stored there. A compressed load then replaces NPoints by the
 * bin count, and PointTime and GetMaxAbsValue work on whichever form is held.
 */
#include "data/DataFile.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "core/util/RawFields.h"
#include "core/util/TextHelpers.h"
#include "data/SweepCompression.h"

// The samples are read as they lie in the file: little-endian IEEE doubles.
static_assert(std::endian::native == std::endian::little);

bool DataFile::FitsRowBuffer(bool compress, double factor) const {
  return !Compresses(compress, factor) || NPoints <= RowBufferSize;
}

double DataFile::GetMaxAbsValue() const {
  double largest = 0.0;
  // The header sets NTraces before the samples are allocated, so a record with too few rows yields
  // 0 instead of being indexed.
  if (Data.RowHigh() < NTraces - 1) return 0.0;
  for (int i = 0; i < NTraces; ++i) {
    const double* row = Data[i].Data();
    for (int k = 0; k < NPoints; ++k) largest = std::max(largest, std::fabs(row[k]));
  }
  return largest;
}

double DataFile::PointTime(int k) const {
  // With Offset 100 and SampleInterval 0.0001, point 5 of an uncompressed file lies at 105 x
  // 0.0001 = 0.0105 s.
  return Compressed ? Times[static_cast<std::size_t>(k)] : (static_cast<double>(Offset) + k) * SampleInterval;
}

bool DataFile::ReadSweepHeader(CFile* file) {
  if (!ReadIntFromFile(&NTraces, file) || !ReadIntFromFile(&NPoints, file) ||
      !ReadDoubleFromFile(&SampleInterval, file) || !ReadDoubleFromFile(&VH, file) ||
      !ReadDoubleFromFile(&UnusedHeaderValue, file) || !ReadIntFromFile(&Offset, file))
    return false;
  return NTraces >= 1 && NPoints >= 1;
}

bool DataFile::ReadSweep(CFile* file, double* row, int count) {
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(double);
  return file->Read(row, bytes) == bytes;
}

bool DataFile::LoadSamples(CFile* file, bool compress, double factor, int (*countBins)(int, double),
                           bool keepTimes, const std::string& label, LoadProgress& progress) {
  assert(NTraces >= 1 && NPoints >= 1 && FitsRowBuffer(compress, factor));
  // Dividing the bytes left avoids the overflow that NTraces x NPoints could cause: 80000 bytes at
  // 1000 points allow 10 sweeps, so a header with 11 fails before anything is allocated.
  if (NTraces > file->BytesLeft() / static_cast<std::int64_t>(sizeof(double)) / NPoints) return false;
  const int samples = NPoints;
  if (!Compresses(compress, factor)) {
    Data = dmatrix(0, NTraces - 1, 0, samples - 1);
    Fit = dmatrix(0, NTraces - 1, 0, samples - 1);
    for (int i = 0; i < NTraces; ++i)
      if (!ReadSweep(file, Data.Rows()[i], samples)) return false;
    Times.clear();
    if (keepTimes)
      for (int k = 0; k < samples; ++k) Times.push_back((static_cast<double>(Offset) + k) * SampleInterval);
    return true;
  }
  const int bins = countBins(samples, factor);
  Data = dmatrix(0, NTraces - 1, 0, bins - 1);
  Fit = dmatrix(0, NTraces - 1, 0, bins - 1);
  Times.assign(static_cast<std::size_t>(bins), 0.0);
  std::vector<double> row(static_cast<std::size_t>(samples));
  const int h = progress.LineHeight();
  const std::string blanks(10, ' ');
  for (int i = 0; i < NTraces; ++i) {
    if (!ReadSweep(file, row.data(), samples)) return false;
    progress.Text(50, 100, label);
    progress.Text(50, 100 + h, "NPoints " + IntToString(samples) + blanks);
    progress.Text(50, 100 + 2 * h, "NCompressedPoints " + IntToString(bins) + blanks);
    progress.Text(50, 100 + 4 * h, "loading trace " + IntToString(i) + blanks);
    CompressSweep(row.data(), samples, bins, factor, Offset, SampleInterval, Data.Rows()[i], Times.data());
  }
  // NPoints counts samples until every sweep is read and bins from here on; Compressed makes
  // PointTime look the times up.
  NPoints = bins;
  Compressed = 1;
  return true;
}
