/*
 * Checks that idealised current levels become a list of events, one for each run of equal samples,
 * and that the list survives being written to a file and read back. The file is a 256-byte header
 * followed by one record per event, and some tests compare its bytes at fixed offsets. Message
 * boxes are recorded by the scripted services, so their texts and number show how far a call got.
 * Tests that write and then read a path close the writing CFile first by ending its block.
 */
#include "data/EventList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/Trace.h"
#include "platform/CFile.h"
#include "platform/testing/ScriptedServices.h"

namespace {

std::string TempPath(const char* name) { return testing::TempDir() + name; }

std::vector<unsigned char> FileBytes(const std::string& path) {
  // EXPECT is used because ASSERT macros work only in functions that return void.
  CFile f;
  EXPECT_TRUE(f.Open(path, CFile::modeRead));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(f.GetLength()));
  f.Read(bytes.data(), bytes.size());
  return bytes;
}

template <typename T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value;
  // Fields can sit at offsets that do not suit their type, such as a 32-bit one at 258, so the
  // bytes are copied and not read through a cast pointer. The caller must keep offset plus size
  // within the vector.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

bool HasBox(const ScriptedServices& s, const std::string& text) {
  // Only the text is compared, and it must match in full; captions are ignored.
  for (const auto& box : s.boxes)
    if (box.text == text) return true;
  return false;
}

}  // namespace

TEST(EventListTest, OneLevelGivesOneEpisodicEventWithBaseline) {
  ScopedScriptedServices services;
  Trace trace;
  trace.SetSize(7);
  for (int i = 0; i < 7; ++i) trace.Levels.Data[i] = 3;
  trace.Gain = 1e-13;
  trace.SampleTime = 1e-4;
  // Without this flag WriteEvlFile writes nothing and returns false.
  trace.Idealised = true;
  const std::string path = TempPath("trellisoria_one_level.evl");
  {
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate));
    ASSERT_TRUE(trace.WriteEvlFile(&f));
  }
  const auto bytes = FileBytes(path);
  // Seven equal samples form a single event at level 0, whose record takes 26 bytes because it
  // includes the baseline.
  ASSERT_EQ(bytes.size(), 256u + 26u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "EVNTLIST");
  EXPECT_EQ(At<std::int16_t>(bytes, 8), 1);
  EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 22), "data1234.dat");
  // The length is given because the text contains zero bytes, at which a plain literal would end.
  EXPECT_EQ(std::string(bytes.begin() + 22, bytes.begin() + 30), std::string("pA\0\0\0\0\0\0", 8));
  // The sample time of 1e-4 s is stored as 100 microseconds.
  EXPECT_EQ(At<float>(bytes, 158), 100.0f);
  EXPECT_EQ(At<float>(bytes, 164), 5000.0f);
  EXPECT_EQ(At<std::int16_t>(bytes, 168), 7);
  EXPECT_EQ(At<float>(bytes, 176), 5000.0f);
  EXPECT_EQ(At<float>(bytes, 180), 100.0f);
  EXPECT_EQ(At<std::int16_t>(bytes, 186), 1);
  EXPECT_EQ(At<std::int16_t>(bytes, 256), 1);       // EventEpi
  EXPECT_EQ(At<std::int32_t>(bytes, 258), 0);       // LevelStart
  EXPECT_FLOAT_EQ(At<float>(bytes, 262), 0.3f);     // 3 x 1e-13 A in pA
  EXPECT_EQ(At<std::int32_t>(bytes, 266), 7);       // LevelLength
  EXPECT_EQ(At<float>(bytes, 270), 0.1f);
  EXPECT_EQ(At<std::int16_t>(bytes, 274), 0);       // level index
  EXPECT_EQ(At<float>(bytes, 278), 0.0f);           // BaseLine
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].caption, "levels");
}

TEST(EventListTest, RoundTripWithTheSmallerCurrentAsLevelZero) {
  ScopedScriptedServices services;
  // The runs have lengths 2, 3, 1 and 1, which makes four events. Level 0 is the current nearest
  // to zero, although -500 is the lower number.
  const std::int16_t levels[] = {0, 0, -500, -500, -500, 0, -500};
  EventList list;
  ASSERT_TRUE(list.MakeFromLevels(levels, 7, 1e-13, 1e-4));
  ASSERT_EQ(list.NEvents, 4);
  EXPECT_EQ(list.Events[0].EventCurrentLevel, 0);
  EXPECT_EQ(list.Events[1].EventCurrentLevel, 1);
  const std::string path = TempPath("trellisoria_round_trip.evl");
  {
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate));
    ASSERT_TRUE(list.WriteOnFile(&f));
  }
  // Records at level 0 carry the baseline (26 bytes), the others not (22).
  EXPECT_EQ(FileBytes(path).size(), 256u + 26 + 22 + 26 + 22);
  // Making the list put up boxes of its own, which must not enter the count below.
  services->boxes.clear();
  EventList back;
  CFile f;
  ASSERT_TRUE(f.Open(path, CFile::modeRead));
  ASSERT_TRUE(back.ReadFromFile(&f));
  // The loop below indexes four events, so a wrong count must stop the test first.
  ASSERT_EQ(back.NEvents, 4);
  EXPECT_TRUE(back.Episodic);
  const int starts[] = {0, 2, 5, 6}, lengths[] = {2, 3, 1, 1}, index[] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.Events[i].LevelStart, starts[i]);
    EXPECT_EQ(back.Events[i].LevelLength, lengths[i]);
    EXPECT_EQ(back.Events[i].EventCurrentLevel, index[i]);
    // -500 steps of 1e-13 A are -50 pA.
    EXPECT_FLOAT_EQ(back.Events[i].Amplitude, index[i] ? -50.0f : 0.0f);
  }
  // The header boxes twice (tag, three texts, ten numbers), the count once.
  ASSERT_EQ(services->boxes.size(), 2u * 14 + 1);
  EXPECT_EQ(services->boxes[0].text, "EVNTLIST");
  EXPECT_EQ(services->boxes[1].text, "data1234.dat");
  EXPECT_EQ(services->boxes[4].caption, "TimePerPointInMicroSecs");
  // The first header pass fills boxes 0 to 13, so the event count is number 14.
  EXPECT_EQ(services->boxes[14].caption, " events");
  EXPECT_FALSE(HasBox(*services, "error detect"));
}

TEST(EventListTest, LevelLimitAndShortOrForeignFiles) {
  ScopedScriptedServices services;
  std::vector<std::int16_t> levels(10000);
  // The values run from -5000 to 4999 without repeats, so n samples give n levels, and 9999 is the
  // largest number accepted.
  for (int i = 0; i < 10000; ++i) levels[i] = static_cast<std::int16_t>(i - 5000);
  EventList accepted;
  EXPECT_TRUE(accepted.MakeFromLevels(levels.data(), 9999, 1e-13, 1e-4));
  EXPECT_EQ(accepted.Header.NumLevels, 9999);
  EXPECT_FALSE(HasBox(*services, "too many levels"));
  EventList refused;
  EXPECT_FALSE(refused.MakeFromLevels(levels.data(), 10000, 1e-13, 1e-4));
  EXPECT_TRUE(HasBox(*services, "too many levels"));

  const std::string path = TempPath("trellisoria_short.evl");
  {
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate));
    // One byte short of a header. The tag is correct, so the length alone makes the read fail, and
    // it does so without a box.
    std::vector<char> bytes(255, 0);
    std::memcpy(bytes.data(), "EVNTLIST", 8);
    f.Write(bytes.data(), bytes.size());
  }
  services->boxes.clear();
  CFile shortFile;
  ASSERT_TRUE(shortFile.Open(path, CFile::modeRead));
  EventList list;
  EXPECT_FALSE(list.ReadFromFile(&shortFile));
  EXPECT_TRUE(services->boxes.empty());

  {
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate));
    // Long enough for a header but with the wrong tag: the read stops at the tag and quotes its
    // eight bytes in a single box.
    std::vector<char> bytes(300, 'x');
    f.Write(bytes.data(), bytes.size());
  }
  CFile foreign;
  ASSERT_TRUE(foreign.Open(path, CFile::modeRead));
  EXPECT_FALSE(list.ReadFromFile(&foreign));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "ERROR IN EVL HEADER: xxxxxxxx");
}

TEST(EventListTest, SortLevelsBothWays) {
  std::int16_t v[] = {3, -1, 3, 0, -7};
  SortLevels(v, 5, false);
  EXPECT_EQ(std::vector<std::int16_t>(v, v + 5), (std::vector<std::int16_t>{-7, -1, 0, 3, 3}));
  // The second sort starts from the ascending result; the repeated 3 must survive both.
  SortLevels(v, 5, true);
  EXPECT_EQ(std::vector<std::int16_t>(v, v + 5), (std::vector<std::int16_t>{3, 3, 0, -1, -7}));
}

TEST(EventListTest, TraceWithoutIdealisationWritesNothing) {
  ScopedScriptedServices services;
  Trace trace;
  // The trace has samples, but Idealised is never set. The refusal is silent and leaves the opened
  // file at length 0.
  trace.SetSize(3);
  CFile f;
  ASSERT_TRUE(f.Open(TempPath("trellisoria_not_idealised.evl"), CFile::modeCreate));
  EXPECT_FALSE(trace.WriteEvlFile(&f));
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(f.GetLength(), 0);
}

TEST(EventListTest, ACountOfWholeMultiplesOf65536StillReadsBackAsEpisodic) {
  ScopedScriptedServices services;
  // The low 16 bits of both counts are 0.
  for (int n : {65536, 131072}) {
    SCOPED_TRACE(n);
    // Two events: 0 for the first half, -500 for the second.
    std::vector<std::int16_t> levels(static_cast<std::size_t>(n), 0);
    std::fill(levels.begin() + n / 2, levels.end(), static_cast<std::int16_t>(-500));
    EventList list;
    ASSERT_TRUE(list.MakeFromLevels(levels.data(), n, 1e-13, 1e-4));
    // The header has only 16 bits for the episode size. A multiple of 65536 would leave 0 there,
    // so 1 is stored in its place.
    EXPECT_EQ(list.Header.EpisodeSize, 1);
    const std::string path = TempPath("trellisoria_65536.evl");
    {
      CFile f;
      ASSERT_TRUE(f.Open(path, CFile::modeCreate));
      ASSERT_TRUE(list.WriteOnFile(&f));
    }
    // Offset 168 is where the episode size lies in the file.
    EXPECT_NE(At<std::int16_t>(FileBytes(path), 168), 0);
    services->boxes.clear();
    EventList back;
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    ASSERT_TRUE(back.ReadFromFile(&f));
    EXPECT_TRUE(back.Episodic);
    ASSERT_EQ(back.NEvents, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(back.Events[i].EventEpi, 1);
      // With 131072 samples the second event starts at 65536, which fits because starts and
      // lengths are stored in 32 bits.
      EXPECT_EQ(back.Events[i].LevelStart, i * n / 2);
      EXPECT_EQ(back.Events[i].LevelLength, n / 2);
      EXPECT_EQ(back.Events[i].EventCurrentLevel, i);
    }
    EXPECT_FALSE(HasBox(*services, "error detect"));
  }
  // Other counts keep their low 16 bits.
  std::vector<std::int16_t> levels(65537, 0);
  EventList list;
  ASSERT_TRUE(list.MakeFromLevels(levels.data(), 65537, 1e-13, 1e-4));
  // 65537 is 65536 + 1, so its low 16 bits are 1 without any replacement.
  EXPECT_EQ(list.Header.EpisodeSize, 1);
  ASSERT_TRUE(list.MakeFromLevels(levels.data(), 65535, 1e-13, 1e-4));
  // 65535 has all 16 bits set, which reads as -1 in a signed field.
  EXPECT_EQ(list.Header.EpisodeSize, -1);
}
