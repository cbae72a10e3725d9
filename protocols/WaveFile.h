#pragma once

#include <vector>

#include "platform/CFile.h"

// The samples of a wave file: a text file of one number per line, in mV,
// without header or count. Reading stops at the first line that is not one
// finite number (blanks around it allowed), or at the end of the file.
std::vector<double> ReadWaveSamples(CFile* file);
