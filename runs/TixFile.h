#pragma once

#include <cstdint>
#include <vector>

#include "platform/CFile.h"
#include "protocols/Params.h"
#include "runs/TixTemporaryFile.h"

// The TixFile, the data file of the analysis program Tix: a little-endian
// header that describes the settings' two-pulse protocol in seconds and
// volts, then one trace of 16-bit samples per pulse.

// The bytes of the header of a file of n traces.
std::uint64_t TixHeaderSize(int nTraces);

// The sample of a current: trunc(current / largest * 8000), so that the
// largest magnitude becomes +-8000; 0 when largest is 0 or the current is
// not a number.
std::int16_t TixSample(double current, double largest);

// Writes the TixFile of the settings' protocol onto out from its start: the
// header of one trace per entry of sampleCounts, with the scale of largest
// (pA), the largest current magnitude, then the samples of every current of
// currents, read in order from where it stands. False when a transfer
// failed or currents ended early.
bool WriteTixFile(CFile* out, const Params& settings, const std::vector<std::int32_t>& sampleCounts, double largest,
                  TixTemporaryFile& currents);
