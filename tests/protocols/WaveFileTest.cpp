#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocols/WaveFile.h"

namespace {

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
      std::ofstream out(path, std::ios::binary);
      out << c.text;
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    EXPECT_EQ(ReadWaveSamples(&file), c.samples);
  }
  std::remove(path.c_str());
}

}  // namespace
