/*
 * Parses the bytes of a recording into plain structs so that tests can check a written file
 * without the program's own code. Read walks through the file once, front to back: the header, the
 * series with their sweeps and stimulation, then the closing fields. The parsing methods share the
 * position at_, which advances only in Chars, so the order of the calls is the file layout itself.
 * A short file or an unexpected value ends the parse with an exception.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// A reader of the recording's data file, written from the file layout for
// the versions above 1 (no gap-free records): it takes every field in
// order, throws on a short file, and tells whether bytes are left over.
struct VantrelSweep {
  std::uint16_t time[9] = {};
  int number = 0, number2 = 0, word = 0, leakFlag = 0;
  std::string text;
  int points = 0, bytesPerPoint = 0;
  std::vector<std::int16_t> samples, leakSamples;
  // Bytes of the record: the fixed part and the samples.
  std::size_t size = 0;
};

struct VantrelSeries {
  int gapFree = 0, channels = 0;
  std::vector<VantrelSweep> sweeps;
  int stimulationPresent = 0;
  std::string stimulationName;
  int numberSweeps = 0, numberLeaks = 0, segments = 0;
  std::uint16_t time[9] = {};
  double numbers[10] = {};
  unsigned char bytes[32] = {};
  double scale[16] = {};
  int word1 = 0, recorded = 0, word2 = 0;
  std::string comment;
  int table[19] = {};
};

struct VantrelFile {
  std::string tag;
  int version = 0, constant = 0;
  std::vector<VantrelSeries> series;
  std::uint16_t time[9] = {};
  std::string text1, text2;
  int word = 0;
  int table[100] = {};
  std::size_t leftOver = 0;
};

class VantrelReader {
 public:
  explicit VantrelReader(const std::string& bytes) : bytes_(bytes) {}

  VantrelFile Read() {
    VantrelFile f;
    f.tag = Chars(7);
    f.version = Int();
    f.constant = Int();
    const int count = Int();
    for (int s = 0; s < count; ++s) f.series.push_back(Series());
    Time(f.time);
    f.text1 = Text();
    f.text2 = Text();
    f.word = Int();
    for (int& t : f.table) t = Int();
    // Anything but 0 means that the writer put out more than the layout holds.
    f.leftOver = bytes_.size() - at_;
    return f;
  }

 private:
  VantrelSeries Series() {
    VantrelSeries s;
    s.gapFree = Int();
    // Gap-free series are laid out differently, so going on would misread everything after this
    // word.
    if (s.gapFree == 1) throw std::runtime_error("gap-free records are not read");
    s.channels = Int();
    const int sweeps = Int();
    for (int w = 0; w < sweeps; ++w) s.sweeps.push_back(Sweep());
    s.stimulationPresent = Int();
    if (s.stimulationPresent) Stimulation(s);
    Time(s.time);
    for (double& n : s.numbers) n = Double();
    for (unsigned char& b : s.bytes) b = static_cast<unsigned char>(Chars(1)[0]);
    for (double& c : s.scale) c = Double();
    s.word1 = Int();
    s.recorded = Int();
    s.comment = Text();
    s.word2 = Int();
    for (int& t : s.table) t = Int();
    return s;
  }

  VantrelSweep Sweep() {
    const std::size_t start = at_;
    VantrelSweep w;
    Time(w.time);
    w.number = Int();
    w.number2 = Int();
    w.word = Int();
    w.leakFlag = Int();
    w.text = Text();
    w.points = Int();
    w.bytesPerPoint = Int();
    // These fields are expected to be 0 and are not stored. Checking them also catches a shifted
    // position early, instead of returning wrong samples.
    for (int k = 0; k < 7; ++k) Expect(Double() == 0.0, "a sweep number is not 0");
    for (int k = 0; k < 2; ++k) Expect(Int() == 0, "a sweep word is not 0");
    Expect(Double() == 0.0, "a sweep number is not 0");
    for (int k = 0; k < 18; ++k) Expect(Int() == 0, "a sweep table entry is not 0");
    w.samples = Samples(w.points);
    // Leak samples follow the sweep's own samples only when the flag is set, and there are as many
    // of them.
    if (w.leakFlag) w.leakSamples = Samples(w.points);
    w.size = at_ - start;
    return w;
  }

  // The stimulation record of the stimulation file, version 3.
  void Stimulation(VantrelSeries& s) {
    s.segments = Int();
    for (int k = 0; k < s.segments; ++k) {
      // Skips the class, the holding word and six doubles. The sample count is read because the
      // segment's length depends on it: 16 bytes of spare words and 8 for each sample.
      Skip(8 + 6 * 8);
      const int wave = Int();
      Skip(16 + 8 * static_cast<std::size_t>(wave > 0 ? wave : 0));
    }
    s.stimulationName = Text();
    Skip(3 * 8);
    s.numberSweeps = Int();
    Skip(4 + 8);
    Text();
    Skip(8);
    s.numberLeaks = Int();
    // The 200 bytes left of the record: leak size and holding, two words, the leak delay, 13
    // settings, 16 table entries of 6 bytes, a double and three words.
    Skip(8 + 8 + 4 + 4 + 8 + 13 * 4 + 16 * 6 + 8 + 3 * 4);
  }

  std::vector<std::int16_t> Samples(int count) {
    std::vector<std::int16_t> out;
    for (int k = 0; k < count; ++k) {
      const std::string b = Chars(2);
      // The bytes are made unsigned before they are joined, otherwise a low byte above 0x7F would
      // spread its sign over the high one. FE FF gives 0xFFFE, which is -2 as a 16-bit sample.
      out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8));
    }
    return out;
  }

  void Time(std::uint16_t* words) {
    for (int k = 0; k < 9; ++k) {
      const std::string b = Chars(2);
      words[k] = static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
    }
  }

  std::string Chars(std::size_t n) {
    // The position never passes the end, so the subtraction cannot wrap, and a huge n cannot
    // overflow as it could in at_ + n.
    if (bytes_.size() - at_ < n) throw std::runtime_error("the file ends early");
    std::string out = bytes_.substr(at_, n);
    at_ += n;
    return out;
  }
  void Skip(std::size_t n) { Chars(n); }
  int Int() {
    const std::string b = Chars(4);
    std::uint32_t v = 0;
    // Builds the value from the highest byte down, since the file stores the lowest first; this
    // does not depend on the host's byte order.
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[k]);
    return static_cast<int>(v);
  }
  double Double() {
    const std::string b = Chars(8);
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[k]);
    return std::bit_cast<double>(v);
  }
  std::string Text() {
    const int n = Int();
    // A length of 0 or below gives an empty text and takes no further bytes.
    return n > 0 ? Chars(static_cast<std::size_t>(n)) : std::string();
  }
  static void Expect(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
  }

  // Only a reference, so the bytes must outlive the reader. A temporary string works when Read is
  // called in the same expression.
  const std::string& bytes_;
  std::size_t at_ = 0;
};
