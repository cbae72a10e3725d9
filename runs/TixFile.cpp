#include "runs/TixFile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "core/util/FileFields.h"

namespace {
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
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  std::vector<unsigned char> bytes_;
};

// One segment of the protocol in volts and seconds: its voltage, duration
// and their increments from trace to trace.
void Segment(HeaderBytes& h, double V, double duration, double dV, double dDuration) {
  h.Double(V / 1000.0);
  h.Double(std::fabs(duration) / 1000.0);
  h.Double(dV / 1000.0);
  h.Double(dDuration / 1000.0);
  h.Doubles(2, 1.0);
  h.Int16(0);
  h.Doubles(4, 1.0);
}

HeaderBytes Header(const Params& s, const std::vector<std::int32_t>& sampleCounts, double largest) {
  const auto n = static_cast<std::int32_t>(sampleCounts.size());
  HeaderBytes h;
  h.Text(64, "2.0");
  h.Text(12, "A");
  h.Double(0.0);
  h.Int16(1);
  h.Double(0.0);
  h.Text(256, "");
  h.Int32(n);
  h.Int32(1);
  for (std::int32_t count : sampleCounts) {
    h.Int32(count);
    h.Int32(count);
    h.Int16(0);
    h.Doubles(2, 0.0);
    h.Int16(0);
    h.Doubles(4, 0.0);
  }
  h.Double(s.VHold / 1000.0);
  h.Doubles(2, 0.0);
  // The sample interval stays in ms, unlike every other time of the header.
  h.Double(s.dt);
  h.Double(largest / 8000.0 * 1e-12);
  h.Text(100, "");
  h.Int32(0);
  h.Int32(n);
  h.Int32(1);
  h.Int16(0);
  h.Double(s.VHold / 1000.0);
  h.Int16(3);
  Segment(h, s.VHold, s.t0, 0.0, 0.0);
  Segment(h, s.V1, s.t1, s.DV1, s.dt1);
  Segment(h, s.V2, s.t2, s.DV2, s.dt2);
  h.Int16(0);
  h.Doubles(4, 1.0);
  return h;
}
}  // namespace

std::uint64_t TixHeaderSize(int nTraces) {
  return kFirstPartSize + kTraceBlockSize * static_cast<std::uint64_t>(nTraces) + kSecondPartSize;
}

std::int16_t TixSample(double current, double largest) {
  if (!(largest > 0.0) || !std::isfinite(current)) return 0;
  const double scaled = std::trunc(current / largest * 8000.0);
  return static_cast<std::int16_t>(std::fmax(-8000.0, std::fmin(8000.0, scaled)));
}

bool WriteTixFile(CFile* out, const Params& settings, const std::vector<std::int32_t>& sampleCounts, double largest,
                  TixTemporaryFile& currents) {
  const HeaderBytes header = Header(settings, sampleCounts, largest);
  assert(header.Bytes().size() == TixHeaderSize(static_cast<int>(sampleCounts.size())));
  std::uint64_t position = 0;
  if (!WriteBytesOnFileAt(out, &position, header.Bytes().size(), header.Bytes().data())) return false;
  std::vector<unsigned char> block;
  constexpr std::size_t kBlockSamples = 4096;
  block.reserve(2 * kBlockSamples);
  auto flush = [&] {
    const bool written = WriteBytesOnFileAt(out, &position, block.size(), block.data());
    block.clear();
    return written;
  };
  for (std::int32_t count : sampleCounts) {
    for (std::int32_t i = 0; i < count; ++i) {
      double current = 0.0;
      if (!currents.Next(&current)) return false;
      const auto sample = static_cast<std::uint16_t>(TixSample(current, largest));
      block.push_back(static_cast<unsigned char>(sample & 0xff));
      block.push_back(static_cast<unsigned char>(sample >> 8));
      if (block.size() == 2 * kBlockSamples && !flush()) return false;
    }
  }
  return flush() && !out->HasFailed();
}
