/*
 * Turns the currents of a run into a scaled 16-bit data file in one forward pass. WriteTixFile
 * fills a TixHeader from the settings, serialises it and writes it first, then takes the currents
 * one by one from the temporary file, scales them and writes them in blocks. A single running
 * position links these writes, so header and samples lie back to back. The same largest magnitude
 * sets the header's gain and the samples' scale, so it must be known before the call.
 */
#include "runs/TixFile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "core/util/FileFields.h"

namespace {
// Sums of the field widths that TixHeaderBytes appends: 64 + 12 + 8 + 2 + 8 + 256 + 4 + 4 = 358
// before the traces, 4 + 4 + 2 + 16 + 2 + 32 = 60 per trace, and 444 after them, 82 of these for
// each segment. A field changed there must be changed here too.
constexpr std::uint64_t kFirstPartSize = 358;
constexpr std::uint64_t kTraceBlockSize = 60;
constexpr std::uint64_t kSecondPartSize = 444;

// Header fields appended in little-endian order; texts are zero-padded to
// their field's width.
class HeaderBytes {
 public:
  void Text(std::size_t width, const std::string& text) {
    const std::size_t start = bytes_.size();
    bytes_.resize(start + width, 0);
    // A text longer than its field is cut at the width and then has no terminating zero.
    std::memcpy(bytes_.data() + start, text.data(), std::min(width, text.size()));
  }
  void Int16(std::int16_t v) { Unsigned(static_cast<std::uint16_t>(v), 2); }
  void Int32(std::int32_t v) { Unsigned(static_cast<std::uint32_t>(v), 4); }
  void Double(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    Unsigned(bits, 8);
  }
  void Doubles(int n, double v) {
    for (int i = 0; i < n; ++i) Double(v);
  }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  void Unsigned(std::uint64_t v, int n) {
    // Shifting takes the low byte first whatever the byte order of the host: 0x0102 gives 02, 01.
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  std::vector<unsigned char> bytes_;
};

// The header of Write Timecourse to TixFile: volts and seconds, the sample
// interval in ms.
TixHeader TimecourseHeader(const Params& s, const std::vector<std::int32_t>& sampleCounts, double largest) {
  TixHeader h;
  h.Flag = 1;
  h.SampleCounts = sampleCounts;
  h.VHold = s.VHold / 1000.0;
  // The sample interval stays in ms, unlike every other time of the header.
  h.SampleInterval = s.dt;
  // The largest current, in pA, spans 8000 units: 16 pA gives 0.002 pA or 2e-15 A per unit.
  h.Gain = largest / 8000.0 * 1e-12;
  const double V[3] = {s.VHold, s.V1, s.V2}, T[3] = {s.t0, s.t1, s.t2}, dV[3] = {0.0, s.DV1, s.DV2},
               dT[3] = {0.0, s.dt1, s.dt2};
  // Durations lose their sign, so -20 ms becomes 0.02 s, while the increments keep theirs.
  for (int k = 0; k < 3; ++k)
    h.Segments[k] = {V[k] / 1000.0, std::fabs(T[k]) / 1000.0, dV[k] / 1000.0, dT[k] / 1000.0};
  return h;
}
}  // namespace

std::uint64_t TixHeaderSize(int nTraces) {
  return kFirstPartSize + kTraceBlockSize * static_cast<std::uint64_t>(nTraces) + kSecondPartSize;
}

std::vector<unsigned char> TixHeaderBytes(const TixHeader& header) {
  const auto n = static_cast<std::int32_t>(header.SampleCounts.size());
  HeaderBytes h;
  h.Text(64, "2.0");
  h.Text(12, "A");
  h.Double(0.0);
  h.Int16(header.Flag);
  h.Double(0.0);
  h.Text(256, "");
  h.Int32(n);
  h.Int32(1);
  for (std::int32_t count : header.SampleCounts) {
    h.Int32(count);
    h.Int32(count);
    h.Int16(0);
    h.Doubles(2, 0.0);
    h.Int16(0);
    h.Doubles(4, 0.0);
  }
  h.Double(header.VHold);
  h.Doubles(2, 0.0);
  h.Double(header.SampleInterval);
  h.Double(header.Gain);
  h.Text(100, "");
  h.Int32(0);
  h.Int32(n);
  h.Int32(1);
  h.Int16(0);
  h.Double(header.VHold);
  h.Int16(3);
  for (const TixSegment& segment : header.Segments) {
    h.Double(segment.V);
    h.Double(segment.Duration);
    h.Double(segment.DV);
    h.Double(segment.DDuration);
    h.Doubles(2, 1.0);
    h.Int16(0);
    h.Doubles(4, 1.0);
  }
  h.Int16(0);
  h.Doubles(4, 1.0);
  assert(h.Bytes().size() == TixHeaderSize(n));
  return h.Bytes();
}

bool WriteTixSamples(CFile* out, std::uint64_t* position, const std::vector<std::int16_t>& samples) {
  std::vector<unsigned char> bytes;
  bytes.reserve(2 * samples.size());
  for (std::int16_t sample : samples) {
    const auto bits = static_cast<std::uint16_t>(sample);
    bytes.push_back(static_cast<unsigned char>(bits & 0xff));
    bytes.push_back(static_cast<unsigned char>(bits >> 8));
  }
  return WriteBytesOnFileAt(out, position, bytes.size(), bytes.data());
}

std::int16_t TixSample(double current, double largest) {
  // The negated comparison also catches a largest that is not a number.
  if (!(largest > 0.0) || !std::isfinite(current)) return 0;
  // Rounds toward zero: -3 pA of a largest 16 pA gives -1500.
  const double scaled = std::trunc(current / largest * 8000.0);
  // The clamp comes before the cast, so a current above largest still fits an int16.
  return static_cast<std::int16_t>(std::fmax(-8000.0, std::fmin(8000.0, scaled)));
}

bool WriteTixFile(CFile* out, const Params& settings, const std::vector<std::int32_t>& sampleCounts, double largest,
                  TixTemporaryFile& currents) {
  const std::vector<unsigned char> header = TixHeaderBytes(TimecourseHeader(settings, sampleCounts, largest));
  std::uint64_t position = 0;
  if (!WriteBytesOnFileAt(out, &position, header.size(), header.data())) return false;
  constexpr std::size_t kBlockSamples = 4096;
  std::vector<std::int16_t> block;
  block.reserve(kBlockSamples);
  auto flush = [&] {
    const bool written = WriteTixSamples(out, &position, block);
    block.clear();
    return written;
  };
  for (std::int32_t count : sampleCounts) {
    for (std::int32_t i = 0; i < count; ++i) {
      double current = 0.0;
      // The counts decide how many currents are read; those of one trace follow the previous
      // trace's without a separator.
      if (!currents.Next(&current)) return false;
      block.push_back(TixSample(current, largest));
      if (block.size() == kBlockSamples && !flush()) return false;
    }
  }
  // Writes the remainder of the last block: 10000 samples go out as 4096, 4096 and 1808.
  return flush() && !out->HasFailed();
}
