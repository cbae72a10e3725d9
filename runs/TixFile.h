#pragma once

#include <cstdint>
#include <vector>

#include "platform/CFile.h"
#include "protocols/Params.h"
#include "runs/TixTemporaryFile.h"

// The TixFile, the data file of the analysis program Tix: a little-endian
// header that describes a three-segment protocol, then one trace of 16-bit
// samples per pulse.

// One segment of the header's protocol, each value as it is written.
struct TixSegment {
  double V = 0.0;
  double Duration = 0.0;
  double DV = 0.0;
  double DDuration = 0.0;
};

// The values of a header that its writers fill differently, as written.
struct TixHeader {
  // The int16 field after the first two texts.
  std::int16_t Flag = 0;
  // The samples of each trace.
  std::vector<std::int32_t> SampleCounts;
  // The holding potential, written twice.
  double VHold = 0.0;
  double SampleInterval = 0.0;
  // Amperes per sample unit.
  double Gain = 0.0;
  // Holding segment, pulse 1, pulse 2.
  TixSegment Segments[3];
};

// The bytes of the header of a file of n traces.
std::uint64_t TixHeaderSize(int nTraces);

// The header's bytes, TixHeaderSize(SampleCounts.size()) of them.
std::vector<unsigned char> TixHeaderBytes(const TixHeader& header);

// Writes the samples as little-endian int16 at *position and advances it;
// false when the transfer failed.
bool WriteTixSamples(CFile* out, std::uint64_t* position, const std::vector<std::int16_t>& samples);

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
