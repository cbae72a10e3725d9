/*
 * Checks that ReadWaveSamples parses a text file into an array of doubles and allocates no more
 * than the result needs. Both tests write a temporary file, read it through CFile and remove it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocols/WaveFile.h"
#include "tests/protocols/AllocationProbe.h"

namespace {

// Spaces, tabs and a carriage return around the number are accepted. A blank line, a word, nan or
// a second number on the line ends the reading, and that line gives no sample: "1, then 2 3"
// yields just the 1.
TEST(ReadWaveSamples, TakesOneNumberPerLineUpToTheFirstLineThatIsNone) {
  struct Case {
    const char* text;
    std::vector<double> samples;
  };
  const Case cases[] = {
      {"2.5\n 7\n", {2.5, 7.0}},
      {"2.5\n -7\n", {2.5, -7.0}},
      {"1\r\n2\r\n\t3 \r\n", {1.0, 2.0, 3.0}},
      {"1e3\n+4\n.5\n-0.25", {1000.0, 4.0, 0.5, -0.25}},
      {"1\n2\nabc\n3\n", {1.0, 2.0}},
      {"1\n\n2\n", {1.0}},
      {"1\n2 3\n", {1.0}},
      {"nan\n1\n", {}},
      {"", {}},
  };
  const std::string path = (std::filesystem::temp_directory_path() / "ReadWaveSamplesTest.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    {
      // Binary mode keeps each \r\n as written, and the block closes the stream so the text is on
      // disk before it is read.
      std::ofstream out(path, std::ios::binary);
      out << c.text;
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    const WaveSamples samples = ReadWaveSamples(&file);
    ASSERT_EQ(samples.Count, static_cast<int>(c.samples.size()));
    // No samples means a null pointer, not an empty array.
    EXPECT_EQ(samples.Points == nullptr, c.samples.empty());
    for (int k = 0; k < samples.Count; ++k) EXPECT_EQ(samples.Points[k], c.samples[static_cast<std::size_t>(k)]) << k;
  }
  std::remove(path.c_str());
}

TEST(ReadWaveSamples, ReadsIntoStorageOfTheExactCount) {
  // 100,000 lines of two bytes: one double each, and nothing that grows.
  constexpr int kLines = 100000;
  const std::string path = (std::filesystem::temp_directory_path() / "ReadWaveSamplesSize.txt").string();
  {
    std::ofstream out(path, std::ios::binary);
    for (int k = 0; k < kLines; ++k) out << k % 10 << '\n';
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  WaveSamples samples;
  std::size_t total = 0, largest = 0;
  {
    // The probe lives only around the read, so the file setup is not counted.
    AllocationProbe probe;
    samples = ReadWaveSamples(&file);
    total = probe.Total();
    largest = probe.Largest();
  }
  ASSERT_EQ(samples.Count, kLines);
  EXPECT_EQ(samples.Points[kLines - 1], (kLines - 1) % 10);
  EXPECT_EQ(largest, kLines * sizeof(double));
  // The array takes 800,000 bytes, leaving 4096 for everything else; a buffer grown by repeated
  // reallocation would exceed that.
  EXPECT_LT(total, kLines * sizeof(double) + 4096);
  std::remove(path.c_str());
}

}  // namespace
