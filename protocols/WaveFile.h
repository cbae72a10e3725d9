#pragma once

#include <memory>

#include "platform/CFile.h"

// The samples of a wave file: Count values in mV, in storage of exactly
// that size (null when Count is 0).
struct WaveSamples {
  std::unique_ptr<double[]> Points;
  int Count = 0;
};

// Reads a wave file: a text file of one number per line, in mV, without
// header or count. Reading stops at the first line that is not one finite
// number (blanks around it allowed), or at the end of the file.
WaveSamples ReadWaveSamples(CFile* file);
